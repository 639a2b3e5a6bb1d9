# Shared steps of the packaging tests, which run as `cmake -P` scripts.

# Stops the test with a failure that names what went wrong.
function(packaging_fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Sets <var> to the full path of <program>, or fails naming the Debian package that provides it.
function(packaging_require_program var program package)
  find_program(found NAMES ${program} NO_CACHE)
  if(NOT found)
    packaging_fail("${program} is not installed (Debian package ${package})")
  endif()
  set(${var} "${found}" PARENT_SCOPE)
endfunction()

# Runs a command in the C locale and sets <var> to what it printed on standard output; fails,
# showing the command and its error output, when it exits with a non-zero status.
function(packaging_run var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${ARGN}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    packaging_fail("`${command}` failed (${status}):\n${out}${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# Sets <var> to the value of <key> in the [Desktop Entry] group of a desktop file's text, or to
# the empty text when the key is absent.
function(packaging_desktop_value var text key)
  string(REGEX REPLACE "[][]" "\\\\\\0" pattern "${key}")
  string(REGEX MATCH "(^|\n)${pattern}=([^\n]*)" line "${text}")
  set(${var} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# Sets <var> to the one .deb in folder, which make_package.cmake made.
function(packaging_the_deb var folder)
  file(GLOB debs "${folder}/*.deb")
  list(LENGTH debs deb_count)
  if(NOT deb_count EQUAL 1)
    packaging_fail("expected one .deb in ${folder}, found ${deb_count}: ${debs}")
  endif()
  set(${var} "${debs}" PARENT_SCOPE)
endfunction()
