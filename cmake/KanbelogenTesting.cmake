# GoogleTest, and how each test program is registered with CTest.
#
# A native build takes the installed GoogleTest and lists every test case as a CTest test. A
# cross build (the Windows one, run under Wine) builds GoogleTest from its sources (Debian's
# googletest package) with the cross compiler, and registers each test program as one test run
# through CMAKE_CROSSCOMPILING_EMULATOR: listing the cases would start every program under the
# emulator once at build time and once more for each case.
if(CMAKE_CROSSCOMPILING)
  set(KANBELOGEN_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH
    "GoogleTest's sources, built with the cross compiler")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${KANBELOGEN_GOOGLETEST_SOURCE}" "${PROJECT_BINARY_DIR}/googletest"
    EXCLUDE_FROM_ALL SYSTEM)
  foreach(target IN ITEMS gtest gtest_main gmock gmock_main)
    # GoogleTest's own code is not held to our warnings.
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# The sanitizer run of make test leaves out the tests labelled slow; it need not build them.
option(KANBELOGEN_SLOW_TESTS "Build the test programs of the tests labelled slow (off: the sanitizer run)" ON)

# kanbelogen_add_test(NAME SOURCES file... LIBS target... [ARGUMENTS argument...] [QT] [SLOW]
#                     [REAL_TIME] [TERMINAL])
# Builds one GoogleTest binary beside the code it tests and registers its tests with CTest, each
# run with ARGUMENTS after its own.
# QT marks a test that creates widgets: it runs on the offscreen platform, never on a display.
# SLOW labels tests that drive outside toolchains or simulate for seconds: the sanitizer run
# leaves them out, and with KANBELOGEN_SLOW_TESTS off they are not built by default nor
# registered. REAL_TIME marks tests whose simulated chip must keep pace with the wall clock,
# because a program on the other side counts on its timeouts: they run with no other test beside
# them. TERMINAL runs a cross build's test on a pseudo-terminal, where Wine gives it a console.
function(kanbelogen_add_test name)
  cmake_parse_arguments(ARG "QT;SLOW;REAL_TIME;TERMINAL" "" "SOURCES;LIBS;ARGUMENTS" ${ARGN})
  if(ARG_SLOW AND NOT KANBELOGEN_SLOW_TESTS)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  else()
    add_executable(${name} ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_QT)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # Only properties with a value: an empty one would shift the pairs after it when the
  # discovered tests are written out.
  set(properties TIMEOUT 300)
  if(ARG_QT)
    list(APPEND properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  if(ARG_SLOW)
    list(APPEND properties LABELS slow)
  endif()
  if(ARG_REAL_TIME)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(ARG_SLOW AND NOT KANBELOGEN_SLOW_TESTS)
    return()
  endif()
  if(CMAKE_CROSSCOMPILING)
    if(ARG_TERMINAL AND COMMAND kanbelogen_emulator_terminal_command)
      kanbelogen_emulator_terminal_command(command ${name} ${ARG_ARGUMENTS})
      add_test(NAME ${name} COMMAND ${command})
    else()
      add_test(NAME ${name} COMMAND ${name} ${ARG_ARGUMENTS})
    endif()
    set_tests_properties(${name} PROPERTIES ${properties})
    kanbelogen_cross_test_properties(${name})
    return()
  endif()
  gtest_discover_tests(${name}
    EXTRA_ARGS ${ARG_ARGUMENTS}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# kanbelogen_cross_test_properties(TEST...)
# What every test of a cross build needs from its emulator (for Wine: the prefix it sets up).
function(kanbelogen_cross_test_properties)
  if(COMMAND kanbelogen_emulator_test_properties)
    kanbelogen_emulator_test_properties(${ARGN})
  endif()
endfunction()
