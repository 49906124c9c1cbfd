# The installation: `cmake --install build [--prefix P]` (DESTDIR honoured) puts the programs in
# bin/, everything else of the runtime folder (update.xml, zovirav.xml, app.ini, fluturas.xml,
# Data/, translations/) in share/zovirav/, where the programs read their defaults, and the
# desktop entry and the icon in the freedesktop places, the clerk's guide, the copyright file and
# the manual page in the documentation places. CPack makes the Debian package of it, its programs
# stripped of their debug information:
#     cpack --config build/CPackConfig.cmake -B build/package

get_property(zovirav_program_names GLOBAL PROPERTY ZOVIRAV_PROGRAM_NAMES)
set(zovirav_program_patterns)
foreach(p IN LISTS zovirav_program_names)
  list(APPEND zovirav_program_patterns PATTERN ${p} EXCLUDE)
endforeach()
# The runtime folder's zovirav.xml names the checkout's cluster; the installed one names the
# server's own port.
list(APPEND zovirav_program_patterns PATTERN zovirav.xml EXCLUDE)
# The build folder's copy of the clerk's guide: the installation's is in the documentation folder.
list(APPEND zovirav_program_patterns PATTERN doc EXCLUDE)
install(DIRECTORY ${ZOVIRAV_RUNTIME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zovirav
        USE_SOURCE_PERMISSIONS ${zovirav_program_patterns})
file(READ ${CMAKE_SOURCE_DIR}/data/zovirav.xml zovirav_settings)
set(zovirav_checkout_port [[
    <!-- The checkout's PostgreSQL cluster (scripts/run.sh); the server-settings dialog changes them. -->
    <gazda valoare="127.0.0.1"/>
    <port valoare="54329"/>]])
string(FIND "${zovirav_settings}" "${zovirav_checkout_port}" zovirav_port_at)
if(zovirav_port_at LESS 0)
  message(FATAL_ERROR "data/zovirav.xml: the server lines the installation changes are not found")
endif()
string(REPLACE "${zovirav_checkout_port}" [[
    <!-- The database server on this computer, on PostgreSQL's own port; the server-settings dialog changes them. -->
    <gazda valoare="127.0.0.1"/>
    <port valoare="5432"/>]] zovirav_settings "${zovirav_settings}")
file(WRITE ${CMAKE_BINARY_DIR}/installation/zovirav.xml "${zovirav_settings}")
install(FILES ${CMAKE_BINARY_DIR}/installation/zovirav.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/zovirav)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/zovirav.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/zovirav.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/zovirav.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
# The clerk's guide (the program's Help opens it there), the copyright file and the manual page,
# compressed as Debian keeps manual pages.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/user/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(ARCHIVE_CREATE OUTPUT ${CMAKE_BINARY_DIR}/installation/zovirav.1.gz PATHS ${CMAKE_SOURCE_DIR}/data/desktop/zovirav.1
     FORMAT raw COMPRESSION GZip)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/desktop/zovirav.1
             ${CMAKE_SOURCE_DIR}/data/zovirav.xml)
install(FILES ${CMAKE_BINARY_DIR}/installation/zovirav.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zovirav)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "zovirav <zovirav@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Salarizare pentru angajatorii din Romania")
set(CPACK_PACKAGE_DESCRIPTION
    "Programul de salarizare zovirav: personal, pontaj, state de plata, fluturasi, D112 si declaratii, pe PostgreSQL.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The run-time libraries by their Debian 12 names; the database server is a separate choice.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6network6 (>= 6.4), libqt6xml6 (>= 6.4), qt6-qpa-plugins, libopengl0, libglx0, libpq5, libxml2, libxlsxwriter4, libshp2, libzint2.11, libbz2-1.0, libmdb3, libqpdf29, libsecret-1-0, libglib2.0-0, postgresql-client, xorriso")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-15, postgresql-plperl-15")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
# The programs without their debug information (the build folder keeps it).
set(CPACK_STRIP_FILES ON)
include(CPack)
