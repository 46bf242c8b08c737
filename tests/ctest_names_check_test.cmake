# The name check on listings made for it: a name of 59 characters is taken and one of 60
# refused, and so is a case named by its parameter's bytes or by its index.
#
# Usage: cmake -DCHECK=ctest_names_test.cmake -DSCRATCH_DIR=DIR -P ctest_names_check_test.cmake
set(at_limit "Suite.Case59xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")
set(past_limit "${at_limit}x")
set(cases
  "taken|${at_limit}"
  "taken|Roads/Road.MatchesExpected/typical_road"
  "refused|${past_limit}"
  "refused|Boxes/EveryBox.Modulus/Reflex  # GetParam() = 40-byte object <21-43>"
  "refused|Boxes/EveryBox.Modulus/0")
file(MAKE_DIRECTORY ${SCRATCH_DIR})
set(faults "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 expected)
  list(GET fields 1 name)
  file(WRITE ${SCRATCH_DIR}/listing "Test project /build\n  Test #1: Tests.Other\n  Test #2: ${name}\n\nTotal Tests: 2\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLISTING_FILE=${SCRATCH_DIR}/listing -P ${CHECK}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    set(got taken)
  else()
    set(got refused)
  endif()
  if(NOT got STREQUAL expected)
    string(APPEND faults "\n  ${got}, expected ${expected}: ${name}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH_DIR})
if(faults)
  message(FATAL_ERROR "the name check is wrong:${faults}")
endif()
