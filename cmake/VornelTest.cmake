find_package(GTest REQUIRED)
include(GoogleTest)

set(VORNEL_TEST_ENV
    "QT_QPA_PLATFORM=offscreen"
    "SDL_AUDIODRIVER=dummy"
    "VORNEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "VORNEL_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures"
    "VORNEL_BIN_DIR=${VORNEL_BIN_DIR}"
    "VORNEL_VK_API=http://127.0.0.1:9/"
    "VORNEL_VK_OAUTH=http://127.0.0.1:9/")

# vornel_test(<name> SOURCES ... LIBS ...): a GoogleTest program under build/tests, each case a CTest test.
function(vornel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;RUNNER;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The environment rides in front of the program, so test discovery sees it too (a plain
  # ENVIRONMENT property loses all but its first entry in pre-test discovery).
  # RUNNER: a program the test runs under (an X server); ENV: entries that override the common ones.
  set(emulator ${T_RUNNER} ${CMAKE_COMMAND} -E env ${VORNEL_TEST_ENV} ${T_ENV})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# vornel_find_tool(<var> <program> <Debian package>): find_program for a tool whole-program tests run
# under (xvfb-run, dbus-run-session, xdotool). A missing tool never registers fewer tests: <var> then
# runs a stand-in that names the package and fails, so every test needing the tool fails.
function(vornel_find_tool var program package)
  find_program(${var} ${program})
  if(NOT ${var})
    message(WARNING "${program} is missing: the tests that need it will fail (Debian package ${package}, "
                    "installed by scripts/deps)")
    # A plain variable: the cache keeps NOTFOUND, so the next configure looks for the tool again.
    set(${var} "${CMAKE_SOURCE_DIR}/tests/support/missing_tool.sh;${program};${package}" PARENT_SCOPE)
  endif()
endfunction()
