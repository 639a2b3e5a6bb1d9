# Builds the Debian package with CPack from the finished build, for the packaging tests that
# read it: afterwards OUT holds exactly one .deb.
# Inputs: CPACK (the cpack of the CMake that configured the build), CPACK_CONFIG, OUT.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/test_support.cmake")

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
packaging_run(ignored "${CPACK}" -G DEB --config "${CPACK_CONFIG}" -B "${OUT}")
file(GLOB debs "${OUT}/*.deb")
list(LENGTH debs deb_count)
if(NOT deb_count EQUAL 1)
  packaging_fail("cpack made ${deb_count} .deb files, expected one: ${debs}")
endif()
