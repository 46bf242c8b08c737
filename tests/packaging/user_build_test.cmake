# Configures the user build (tests off, as README's run command does) in a scratch folder with
# GTest and Google Benchmark hidden, and checks through CMake's file API that what it builds is
# the program, its two modules and the two build-time tools that make its font table and icons.
#
# Usage: cmake -DSOURCE_DIR=TOP -DSCRATCH_DIR=DIR -P user_build_test.cmake
file(REMOVE_RECURSE ${SCRATCH_DIR})
file(WRITE ${SCRATCH_DIR}/.cmake/api/v1/query/codemodel-v2 "")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH_DIR} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the user build does not configure without GTest and Google Benchmark:\n${output}")
endif()

set(reply ${SCRATCH_DIR}/.cmake/api/v1/reply)
file(GLOB index ${reply}/index-*.json)
file(READ ${index} index_json)
string(JSON codemodel_file GET ${index_json} reply codemodel-v2 jsonFile)
file(READ ${reply}/${codemodel_file} codemodel)
string(JSON targets GET ${codemodel} configurations 0 targets)
string(JSON count LENGTH ${targets})
math(EXPR last "${count} - 1")
set(built "")
foreach(i RANGE ${last})
  string(JSON name GET ${targets} ${i} name)
  string(JSON target_file GET ${targets} ${i} jsonFile)
  file(READ ${reply}/${target_file} target)
  string(JSON type GET ${target} type)
  # The static libraries are parts of the program; what is linked on its own is what it builds.
  if(type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$")
    list(APPEND built ${name})
  endif()
endforeach()
list(SORT built)
set(expected bdf_glyph_table logo_icons torvalex torvalex_pdf torvalex_window)
if(NOT built STREQUAL expected)
  message(FATAL_ERROR "the user build makes [${built}], expected [${expected}]")
endif()
file(REMOVE_RECURSE ${SCRATCH_DIR})
