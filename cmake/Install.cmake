# The installation: `cmake --install build [--prefix P]` (DESTDIR honoured) puts the programs in
# bin/, everything else of the runtime folder (update.xml, zovirav.xml, app.ini, fluturas.xml,
# Data/, translations/) in share/zovirav/, where the programs read their defaults, and the
# desktop entry and the icon in the freedesktop places. CPack makes the Debian package of it:
#     cpack --config build/CPackConfig.cmake -B build/package

get_property(zovirav_program_names GLOBAL PROPERTY ZOVIRAV_PROGRAM_NAMES)
set(zovirav_program_patterns)
foreach(p IN LISTS zovirav_program_names)
  list(APPEND zovirav_program_patterns PATTERN ${p} EXCLUDE)
endforeach()
install(DIRECTORY ${ZOVIRAV_RUNTIME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zovirav
        USE_SOURCE_PERMISSIONS ${zovirav_program_patterns})
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/zovirav.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/zovirav.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/zovirav.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${CMAKE_SOURCE_DIR}/docs/user/luna.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
include(CPack)
