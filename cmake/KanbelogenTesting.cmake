find_package(GTest REQUIRED)
include(GoogleTest)

# kanbelogen_add_test(NAME SOURCES file... LIBS target... [QT])
# Builds one GoogleTest binary beside the code it tests and registers its tests with CTest.
# QT marks a test that creates widgets: it runs on the offscreen platform, never on a display.
function(kanbelogen_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_QT)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(env "")
  if(ARG_QT)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
