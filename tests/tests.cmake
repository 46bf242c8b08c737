# Tests: one binary per subsystem folder, mirroring the source tree.
foreach(folder ${TVX_FOLDERS} hosts e2e)
  if(folder STREQUAL "platform")
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS tests/platform/*.cpp)
  else()
    file(GLOB test_sources CONFIGURE_DEPENDS tests/${folder}/*.cpp)
  endif()
  if(test_sources)
    string(REPLACE "/" "_" test test_${folder})
    add_executable(${test} ${test_sources})
    target_link_libraries(${test} PRIVATE tvx_hosts tvx_all GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${test} PRIVATE TVX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    if(folder STREQUAL "hosts")
      target_link_libraries(${test} PRIVATE tvx_window)
    endif()
    gtest_discover_tests(${test} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
endforeach()

file(GLOB bench_sources CONFIGURE_DEPENDS bench/*.cpp)
if(bench_sources)
  add_executable(torvalex_bench ${bench_sources})
  target_link_libraries(torvalex_bench PRIVATE tvx_hosts tvx_all benchmark::benchmark benchmark::benchmark_main)
endif()

# A staged install and the package, checked as a user's machine would take them.
add_test(NAME Packaging.InstallAndPackage
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh ${CMAKE_BINARY_DIR}
    "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_DATADIR}" "${CMAKE_INSTALL_MANDIR}" "${CMAKE_INSTALL_DOCDIR}"
    "${TVX_MODULE_DIR}" "${TVX_APPSTREAM_ID}"
    "${TVX_ICON_SIZES}" "${module_files}")
set_tests_properties(Packaging.InstallAndPackage PROPERTIES SKIP_RETURN_CODE 77)

# A user's build, configured without the test packages: it must configure and make only the
# program and its modules.
add_test(NAME Packaging.UserBuild
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSCRATCH_DIR=${CMAKE_BINARY_DIR}/user-build-test
    -P ${CMAKE_SOURCE_DIR}/tests/packaging/user_build_test.cmake)

# The names ctest lists, checked against the rules that keep them readable.
add_test(NAME Tests.CtestNamesAreShortAndNamedByCase
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/tests/ctest_names_test.cmake)
add_test(NAME Tests.NameCheckTakesTheLimitRefusesPastIt
  COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/tests/ctest_names_test.cmake
    -DSCRATCH_DIR=${CMAKE_BINARY_DIR}/name-check-test -P ${CMAKE_SOURCE_DIR}/tests/ctest_names_check_test.cmake)
