# Runs lintian, as pedantic as it gets, on the Debian package that make_package.cmake built, and
# fails on every error and warning, and on every informational, pedantic or experimental tag that
# ALLOWED_TAGS does not list with its reason. Tags that the package's own overrides file
# overrides are shown, not counted.
# Inputs: DEB_DIR (holding the .deb), ALLOWED_TAGS (the file listing the allowed tags).
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/test_support.cmake")

packaging_require_program(lintian lintian lintian)
packaging_the_deb(deb "${DEB_DIR}")

# Each line of the allowed tags: the tag, then the reason it stays.
file(STRINGS "${ALLOWED_TAGS}" allowed_lines REGEX "^[a-z0-9]")
set(allowed "")
foreach(line IN LISTS allowed_lines)
  string(REGEX MATCH "^([a-z0-9][-a-z0-9.+]*) +(.+)$" ignored "${line}")
  list(APPEND allowed "${CMAKE_MATCH_1}")
  set(reason_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

# lintian refuses nothing by itself here (--fail-on none): the tags are judged below.
packaging_run(report "${lintian}" --fail-on none --display-info --pedantic --display-experimental
  --show-overrides --tag-display-limit 0 "${deb}")
string(REGEX MATCHALL "(^|\n)[EWIPXO]: [^\n]*" tag_lines "${report}")

set(faults "")
set(seen "")
foreach(line IN LISTS tag_lines)
  string(STRIP "${line}" line)
  if(NOT line MATCHES "^([EWIPXO]): [^ ]+: ([^ ]+)")
    continue()
  endif()
  set(kind "${CMAKE_MATCH_1}")
  set(tag "${CMAKE_MATCH_2}")
  list(APPEND seen "${tag}")
  if(kind STREQUAL "O")
    message(STATUS "overridden by the package: ${line}")
  elseif(kind MATCHES "[EW]")
    list(APPEND faults "${line}")
  elseif(tag IN_LIST allowed)
    message(STATUS "allowed: ${line}\n    because: ${reason_${tag}}")
  else()
    list(APPEND faults "${line}  (not in ${ALLOWED_TAGS})")
  endif()
endforeach()

foreach(tag IN LISTS allowed)
  if(NOT tag IN_LIST seen)
    message(STATUS "lintian no longer reports ${tag}: it may leave ${ALLOWED_TAGS}")
  endif()
endforeach()

if(faults)
  string(JOIN "\n  " shown ${faults})
  packaging_fail("lintian finds in ${deb}:\n  ${shown}\nIts whole report:\n${report}")
endif()
message(STATUS "lintian: no error, no warning, no unexplained tag in ${deb}")
