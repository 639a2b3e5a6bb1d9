# Checks the CMake presets: CMake reads them, only this host's presets are offered (the Windows
# build made on Linux, windows-cross, among them), the release preset configures a hardened,
# optimised Ninja build without assertions (-DNDEBUG) in which warnings stay warnings, and the
# developers' preset makes warnings errors.
# Inputs: SOURCE_DIR, SCRATCH.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/test_support.cmake")

execute_process(COMMAND "${CMAKE_COMMAND}" --list-presets=all
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  packaging_fail("CMake does not accept CMakePresets.json:\n${err}")
endif()
string(REGEX MATCHALL "\n  \"[^\"]+\"" offered "${listing}")
string(REGEX REPLACE "\n  \"([^\"]+)\"" "\\1" offered "${offered}")
list(REMOVE_DUPLICATES offered)
foreach(name IN ITEMS dev release deb windows-cross)
  if(NOT name IN_LIST offered)
    packaging_fail("preset ${name} is not offered on this host:\n${listing}")
  endif()
endforeach()
foreach(name IN LISTS offered)
  if(name MATCHES "windows|macos" AND NOT name STREQUAL "windows-cross")
    packaging_fail("preset ${name} of another host is offered here:\n${listing}")
  endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --preset release -B "${SCRATCH}"
    -DKANBELOGEN_BUILD_TESTS=OFF
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  packaging_fail("the release preset does not configure:\n${out}${err}")
endif()
file(STRINGS "${SCRATCH}/CMakeCache.txt" cache REGEX "^(CMAKE_BUILD_TYPE|CMAKE_GENERATOR|CMAKE_CXX_FLAGS|CMAKE_CXX_FLAGS_RELEASE|CMAKE_COMPILE_WARNING_AS_ERROR|KANBELOGEN_HARDEN):")
set(flags "")
foreach(line IN LISTS cache)
  if(line MATCHES "^CMAKE_BUILD_TYPE:[^=]*=(.*)$" AND NOT CMAKE_MATCH_1 STREQUAL "Release")
    packaging_fail("the release preset builds as \"${CMAKE_MATCH_1}\"")
  elseif(line MATCHES "^CMAKE_GENERATOR:[^=]*=(.*)$" AND NOT CMAKE_MATCH_1 STREQUAL "Ninja")
    packaging_fail("the release preset generates for \"${CMAKE_MATCH_1}\", expected Ninja")
  elseif(line MATCHES "^CMAKE_COMPILE_WARNING_AS_ERROR:[^=]*=(.*)$" AND CMAKE_MATCH_1)
    packaging_fail("the release preset makes warnings errors, which would stop a packager's "
      "build on a newer compiler")
  elseif(line MATCHES "^CMAKE_CXX_FLAGS(_RELEASE)?:[^=]*=(.*)$")
    string(APPEND flags " ${CMAKE_MATCH_2}")
  endif()
endforeach()
if(NOT cache MATCHES "(^|;)KANBELOGEN_HARDEN:BOOL=ON(;|$)")
  packaging_fail("the release preset does not harden the programs: ${cache}")
endif()
if(NOT cache MATCHES "CMAKE_BUILD_TYPE:")
  packaging_fail("the release preset sets no build type")
endif()
if(NOT flags MATCHES " -O[23s]( |$)" OR NOT flags MATCHES " -DNDEBUG( |$)")
  packaging_fail("the release build's compiler flags \"${flags}\" lack optimisation or -DNDEBUG")
endif()
file(REMOVE_RECURSE "${SCRATCH}")

# The developers' preset makes warnings errors; the core alone is enough to see the setting.
execute_process(COMMAND "${CMAKE_COMMAND}" --preset dev -B "${SCRATCH}"
    -DKANBELOGEN_BUILD_TESTS=OFF -DKANBELOGEN_BUILD_BENCH=OFF -DKANBELOGEN_BUILD_UI=OFF
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  packaging_fail("the dev preset does not configure:\n${out}${err}")
endif()
file(STRINGS "${SCRATCH}/CMakeCache.txt" werror REGEX "^CMAKE_COMPILE_WARNING_AS_ERROR:")
if(NOT werror MATCHES "=(ON|TRUE|1)$")
  packaging_fail("the dev preset does not make warnings errors (${werror})")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
