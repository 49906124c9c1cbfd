# Helpers shared by the project's folders.

# zovirav_library(<name> <sources...> [LINK <libs...>] [PCH <headers...>])
function(zovirav_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;PCH" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# zovirav_test(<file.cpp> LAYER <layer> [LINK <libs...>] [LABELS <labels...>] [LOCK <resource>])
# One executable per test file, its tests registered as "<layer>.<Suite>.<Test>".
# db tests read the test cluster from ZOVIRAV_TEST_PG*; ui and render tests run offscreen.
function(zovirav_test file)
  cmake_parse_arguments(ARG "" "LAYER;LOCK" "LINK;LABELS" ${ARGN})
  get_filename_component(base ${file} NAME_WE)
  set(target ${ARG_LAYER}_${base})
  add_executable(${target} ${file})
  target_link_libraries(${target} PRIVATE zv_testsupport ${ARG_LINK} GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set(props LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${target} TEST_PREFIX "${ARG_LAYER}." DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# zovirav_program(<name> <sources...>): an executable of the installation, built into the runtime folder.
function(zovirav_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZOVIRAV_RUNTIME_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# zovirav_runtime_file(<target> <source> [<name in the runtime folder>]): copies a runtime file
# next to the programs whenever it changes.
function(zovirav_runtime_file target source)
  if(ARGC GREATER 2)
    set(dest ${ZOVIRAV_RUNTIME_DIR}/${ARGV2})
  else()
    get_filename_component(n ${source} NAME)
    set(dest ${ZOVIRAV_RUNTIME_DIR}/${n})
  endif()
  add_custom_command(OUTPUT ${dest} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${dest}
                     DEPENDS ${source} VERBATIM)
  string(MAKE_C_IDENTIFIER "${target}_${dest}" stamp)
  add_custom_target(${stamp} ALL DEPENDS ${dest})
endfunction()
