find_package(GTest REQUIRED)
include(GoogleTest)

# kanbelogen_add_test(NAME SOURCES file... LIBS target... [QT] [SLOW] [REAL_TIME])
# Builds one GoogleTest binary beside the code it tests and registers its tests with CTest.
# QT marks a test that creates widgets: it runs on the offscreen platform, never on a display.
# SLOW labels tests that drive outside toolchains or simulate for seconds: the sanitizer run
# leaves them out. REAL_TIME marks tests whose simulated chip must keep pace with the wall clock,
# because a program on the other side counts on its timeouts: they run with no other test beside
# them.
function(kanbelogen_add_test name)
  cmake_parse_arguments(ARG "QT;SLOW;REAL_TIME" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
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
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()
