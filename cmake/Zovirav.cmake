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
  zovirav_installation_part(${name})
endfunction()

# zovirav_installation_part(<target>): a target the installation needs (a program, a runtime
# file); the target `programs` builds them all and nothing else (no tests, no benchmarks).
function(zovirav_installation_part target)
  set_property(GLOBAL APPEND PROPERTY ZOVIRAV_INSTALLATION_PARTS ${target})
endfunction()

# The target `programs`: the installation's parts (scripts/run.sh builds it). Run once every
# folder has been added.
function(zovirav_programs_target)
  get_property(parts GLOBAL PROPERTY ZOVIRAV_INSTALLATION_PARTS)
  add_custom_target(programs)
  add_dependencies(programs ${parts})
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
  zovirav_installation_part(${stamp})
endfunction()

# The build graph links only downwards: no target outside shell/ (and its tests) links a library
# of the shell. Run once every folder has been added; a link that breaks the rule fails the
# configure step.
function(zovirav_targets_of dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zovirav_targets_of(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zovirav_check_no_upward_links)
  set(shell_dir ${PROJECT_SOURCE_DIR}/shell)
  set(shell_tests ${PROJECT_SOURCE_DIR}/tests/shell)
  zovirav_targets_of(${PROJECT_SOURCE_DIR} targets)
  set(shell_libraries)
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "LIBRARY$" AND (dir STREQUAL shell_dir OR dir MATCHES "^${shell_dir}/"))
      list(APPEND shell_libraries ${t})
    endif()
  endforeach()
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    if(dir STREQUAL shell_dir OR dir MATCHES "^${shell_dir}/" OR dir STREQUAL shell_tests OR dir MATCHES "^${shell_tests}/")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    set(links)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(l ${t} ${prop})
      if(l)
        list(APPEND links ${l})
      endif()
    endforeach()
    foreach(l IN LISTS links)
      if(l IN_LIST shell_libraries)
        message(FATAL_ERROR "${t} (${dir}) links the shell library ${l}: only the shell and its tests may")
      endif()
    endforeach()
  endforeach()
endfunction()
