cmake_minimum_required(VERSION 3.25)
# cmake -DZOVIRAV_SOURCE=<tree> -DFIXTURE=<fixture> -DWORK=<scratch> -P layerchecks.cmake
# Configures the fixture once per case; a case passes when the configure step ends as expected
# (success, or failure with the expected text).
set(cases
  "clean|"
  "tests_own_and_earlier|"
  "upward|zv_personnel_rules .* links zv_timesheet_rules of the folder timesheet"
  "test_upward|personnel_testlib .* links zv_shell of the folder shell"
  "widgets_rules|zv_personnel_rules .* reaches Qt6::Widgets \\(zv_personnel_rules -> zv_core_forms -> Qt6::Widgets\\)"
  "widgets_print|zv_timesheet_print .* reaches Qt6::Widgets \\(zv_timesheet_print -> Qt6::PrintSupport -> Qt6::Widgets\\)"
  "widgets_source_in_rules|zv_timesheet_mixed .* reaches Qt6::Widgets"
  "widgets_core_pay|zv_core_pay .* reaches Qt6::Widgets"
  "program_linked|zv_timesheet_program .* links the program room zv_personnel_program: only shell/ and tests"
  "rules_print|zv_timesheet_rules .* links zv_personnel_print: a rules room links only rules rooms")
set(failed)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 case)
  list(LENGTH parts n)
  set(expected "")
  if(n GREATER 1)
    list(GET parts 1 expected)
  endif()
  file(REMOVE_RECURSE ${WORK}/${case})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${WORK}/${case} -DCASE=${case} -DZOVIRAV_SOURCE=${ZOVIRAV_SOURCE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${out} ${err}")
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      list(APPEND failed "${case}: expected to configure, failed: ${text}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failed "${case}: expected the configure step to fail, it passed")
  elseif(NOT text MATCHES "${expected}")
    list(APPEND failed "${case}: failed without the expected text '${expected}': ${text}")
  endif()
endforeach()
if(failed)
  string(REPLACE ";" "\n" failed "${failed}")
  message(FATAL_ERROR "${failed}")
endif()
message(STATUS "all cases as expected")
