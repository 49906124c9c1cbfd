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
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${target} TEST_PREFIX "${ARG_LAYER}." DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
  # The labels once the tests are discovered, every one of them: handed on among the discovered
  # tests' properties, a list of labels is flattened and only its first is kept as a label.
  if(ARG_LABELS)
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
    file(WRITE "${labels_file}"
      "foreach(t IN LISTS ${target}_TESTS)\n  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${ARG_LABELS}\")\nendforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
  endif()
endfunction()

# zovirav_program(<name> <sources...>): an executable of the installation, built into the runtime folder.
function(zovirav_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZOVIRAV_RUNTIME_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  zovirav_installation_part(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY ZOVIRAV_PROGRAM_NAMES ${name})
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

# The build graph links only downwards. Run once every folder has been added (the root
# CMakeLists.txt calls zovirav_check_layers); a link that breaks a rule fails the configure step.
#  - A target may link only libraries of its own folder of ZOVIRAV_FOLDERS and of earlier ones;
#    tests/<folder> counts as <folder> (the shell, last, may link everything).
#  - The rules and print rooms (a target with a source under a rules/ or print/ folder outside
#    tests/) and the Qt-Core-only libraries of core (ZOVIRAV_CORE_ONLY_LIBRARIES) never reach
#    Qt6::Widgets, however many links away.
#  - A program room (a target with a source under a program/ folder outside tests/) is linked
#    only by shell/, by tests and by its own folder's program room; a rules room links no print,
#    forms or program room; the company schema's step library (zv_schemasteps) is linked only by
#    tests.
set(ZOVIRAV_CORE_ONLY_LIBRARIES zv_core_data zv_core_pay zv_core_helpers zv_core_program)
# The folders of ZOVIRAV_FOLDERS that have no rooms (scripts/check_layout.py names the same).
set(ZOVIRAV_NOT_SUBSYSTEMS platform database data core layoutprint formprinters shell)

function(zovirav_targets_of dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zovirav_targets_of(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets a target links directly (its own and its interface links), generator expressions
# such as $<LINK_ONLY:...> taken off.
function(zovirav_direct_links target out)
  set(links)
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(l ${target} ${prop})
    if(l)
      foreach(item IN LISTS l)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(item MATCHES "^\\$<" OR item STREQUAL "")
          continue()
        endif()
        list(APPEND links ${item})
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# The folder of ZOVIRAV_FOLDERS a source folder belongs to (tests/<folder> is <folder>), its
# place in the order in <index_out> (-1 outside every folder).
function(zovirav_folder_of dir folder_out index_out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  string(REGEX REPLACE "^tests/" "" rel "${rel}")
  string(REGEX REPLACE "/.*" "" top "${rel}")
  list(FIND ZOVIRAV_FOLDERS "${top}" index)
  set(${folder_out} "${top}" PARENT_SCOPE)
  set(${index_out} ${index} PARENT_SCOPE)
endfunction()

function(zovirav_check_no_upward_links)
  zovirav_targets_of(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    zovirav_folder_of(${dir} folder index)
    set(index_${t} ${index})
    set(folder_${t} ${folder})
  endforeach()
  set(errors)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY" OR index_${t} EQUAL -1)
      continue()
    endif()
    zovirav_direct_links(${t} links)
    foreach(l IN LISTS links)
      if(DEFINED index_${l} AND index_${l} GREATER index_${t})
        get_target_property(dir ${t} SOURCE_DIR)
        list(APPEND errors "${t} (${dir}) links ${l} of the folder ${folder_${l}}, which comes after ${folder_${t}}")
      endif()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "A folder links only itself and earlier folders of ZOVIRAV_FOLDERS:\n  ${text}")
  endif()
endfunction()

# True in <out> when the target has its folder or a source under a folder of <rooms> (a regex
# of room names, as "rules|print"), tests excepted.
function(zovirav_in_rooms target rooms out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(paths ${dir})
  if(sources)
    foreach(src IN LISTS sources)
      if(src MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${dir})
      get_filename_component(abs ${abs} DIRECTORY)
      list(APPEND paths ${abs})
    endforeach()
  endif()
  foreach(p IN LISTS paths)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${p})
    if(NOT rel MATCHES "^(tests|\\.\\.)(/|$)" AND "/${rel}/" MATCHES "/(${rooms})/")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(zovirav_check_no_widgets_below_forms)
  zovirav_targets_of(${PROJECT_SOURCE_DIR} targets)
  set(errors)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    zovirav_in_rooms(${t} "rules|print" checked)
    if(NOT checked AND NOT t IN_LIST ZOVIRAV_CORE_ONLY_LIBRARIES)
      continue()
    endif()
    # Breadth first over the links, imported targets (Qt's own) included, with the path kept.
    set(queue ${t})
    set(seen ${t})
    set(via_${t} ${t})
    while(queue)
      list(POP_FRONT queue current)
      if(NOT TARGET ${current})
        continue()
      endif()
      zovirav_direct_links(${current} links)
      foreach(l IN LISTS links)
        if(l IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${l})
        set(via_${l} "${via_${current}} -> ${l}")
        if(l STREQUAL "Qt6::Widgets" OR l STREQUAL "Qt::Widgets")
          get_target_property(dir ${t} SOURCE_DIR)
          list(APPEND errors "${t} (${dir}) reaches Qt6::Widgets (${via_${l}})")
          set(queue)
          break()
        endif()
        list(APPEND queue ${l})
      endforeach()
    endwhile()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    list(JOIN ZOVIRAV_CORE_ONLY_LIBRARIES ", " core_only)
    message(FATAL_ERROR "The rules and print rooms and ${core_only} link no Qt6::Widgets:\n  ${text}")
  endif()
endfunction()

# The links the rooms' table forbids: a program room linked by anything but shell/, tests and its
# own folder's program room; a rules room linking a print, forms or program room; the schema's
# step library linked outside tests.
function(zovirav_check_room_links)
  zovirav_targets_of(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH rel_${t} ${PROJECT_SOURCE_DIR} ${dir})
    zovirav_folder_of(${dir} folder_${t} index)
    # the rooms of the subsystems (core/forms and the registry core/program are core's own)
    if(folder_${t} IN_LIST ZOVIRAV_NOT_SUBSYSTEMS)
      set(program_${t} FALSE)
      set(rules_${t} FALSE)
      set(above_${t} FALSE)
    else()
      zovirav_in_rooms(${t} "program" program_${t})
      zovirav_in_rooms(${t} "rules" rules_${t})
      zovirav_in_rooms(${t} "print|forms|program" above_${t})
    endif()
  endforeach()
  set(errors)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY" OR rel_${t} MATCHES "^(tests|\\.\\.)(/|$)")
      continue()
    endif()
    zovirav_direct_links(${t} links)
    foreach(l IN LISTS links)
      if(NOT DEFINED program_${l})
        continue()
      endif()
      if(program_${l} AND NOT folder_${t} STREQUAL "shell"
         AND NOT (program_${t} AND folder_${t} STREQUAL folder_${l}))
        list(APPEND errors "${t} (${rel_${t}}) links the program room ${l}: only shell/ and tests link a program room")
      elseif(rules_${t} AND above_${l} AND NOT rules_${l})
        list(APPEND errors "${t} (${rel_${t}}) links ${l}: a rules room links only rules rooms below the forms")
      elseif(l STREQUAL "zv_schemasteps")
        list(APPEND errors "${t} (${rel_${t}}) links zv_schemasteps: only tests link the step library")
      endif()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "The rooms link as their table says:\n  ${text}")
  endif()
endfunction()

# The checks of the build graph; each lists every link that breaks its rule.
function(zovirav_check_layers)
  zovirav_check_no_upward_links()
  zovirav_check_no_widgets_below_forms()
  zovirav_check_room_links()
endfunction()

# zovirav_benchmark_run(<target> [ARGS <args...>] [EXPECT <regex>]): the test "bench.<target>"
# (labels bench and db) runs the benchmark once on the tiny size ARGS give, so that every
# benchmark keeps building and running; it fails when the benchmark fails or, with EXPECT, when
# no line of its output matches the pattern.
function(zovirav_benchmark_run target)
  cmake_parse_arguments(ARG "" "EXPECT" "ARGS" ${ARGN})
  add_test(NAME bench.${target}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/runbench.sh "${ARG_EXPECT}" $<TARGET_FILE:${target}> ${ARG_ARGS})
  set_tests_properties(bench.${target} PROPERTIES LABELS "bench;db" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
