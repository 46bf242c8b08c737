# Every ctest name is short enough to read and to filter: under 60 characters, and a
# parameterised case is named by its case (a name generator), never by the bytes or the index
# of its parameter.
#
# Usage: cmake -DBUILD_DIR=DIR -P ctest_names_test.cmake
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} -N
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest cannot list the tests:\n${listing}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(names 0)
set(faults "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ *Test +#[0-9]+: (.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  math(EXPR names "${names} + 1")
  string(LENGTH "${name}" length)
  if(length GREATER_EQUAL 60)
    string(APPEND faults "\n  ${length} characters: ${name}")
  endif()
  if(name MATCHES "GetParam|byte object|/[0-9]+$")
    string(APPEND faults "\n  named by its parameter, not by its case: ${name}")
  endif()
endforeach()
if(names EQUAL 0)
  message(FATAL_ERROR "ctest lists no tests:\n${listing}")
endif()
if(faults)
  message(FATAL_ERROR "ctest names to shorten or to name by their case:${faults}")
endif()
