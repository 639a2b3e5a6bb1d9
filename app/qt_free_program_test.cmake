# Checks that the command line needs no Qt, as a `cmake -P` script in one of two modes.
#
# MODE=alone: the full build's PROGRAM links no Qt library (ldd: none, directly or through
#   another library), and a copy of it in a folder of its own, where it cannot find the window
#   program, converts (wired and wireless), checks and times every example motion exactly as
#   PROGRAM does; asked for the window there, it says that it cannot find the window program.
# MODE=ui-less: a build of the same source with -DKANBELOGEN_BUILD_UI=OFF, configured in SCRATCH
#   and built for its `kanbelogen` alone, links no Qt library and prints what the full build's
#   PROGRAM prints for every example motion; charts and the window are usage errors there.
#
# Inputs: MODE, PROGRAM, EXAMPLES, SCRATCH; for ui-less also SOURCE_DIR, GENERATOR, CXX_COMPILER,
#         BUILD_TYPE, and optionally COMPILER_LAUNCHER and WARNINGS_AS_ERRORS.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Runs program with arguments; sets <prefix>_status, <prefix>_out and <prefix>_err.
function(run prefix program)
  execute_process(COMMAND "${program}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${prefix}_status "${status}" PARENT_SCOPE)
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
endfunction()

# Fails unless program loads no Qt library, directly or through another library.
function(require_no_qt program)
  find_program(ldd ldd NO_CACHE)
  if(NOT ldd)
    fail("ldd is not installed (Debian package libc-bin)")
  endif()
  execute_process(COMMAND "${ldd}" "${program}"
    RESULT_VARIABLE status OUTPUT_VARIABLE libraries ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("ldd ${program} failed (${status}): ${err}")
  endif()
  if(libraries MATCHES "libQt")
    fail("${program} loads Qt:\n${libraries}")
  endif()
  message(STATUS "${program} loads no Qt library:\n${libraries}")
endfunction()

# Fails unless program and PROGRAM give the same status and output for arguments.
function(require_same_as_full program)
  run(mine "${program}" ${ARGN})
  run(full "${PROGRAM}" ${ARGN})
  string(JOIN " " shown ${ARGN})
  if(NOT full_status EQUAL 0)
    fail("the full build's `kanbelogen ${shown}` failed (${full_status}): ${full_err}")
  endif()
  if(NOT mine_status STREQUAL full_status OR NOT mine_out STREQUAL full_out
     OR NOT mine_err STREQUAL full_err)
    fail("`${program} ${shown}` ended with ${mine_status} and printed\n${mine_out}${mine_err}\n"
      "the full build's ended with ${full_status} and printed\n${full_out}${full_err}")
  endif()
endfunction()

# Every example motion converted in both modes and timed, and the example folder checked.
function(require_examples_as_full program)
  file(GLOB motions "${EXAMPLES}/*.msf")
  list(LENGTH motions count)
  if(count LESS 2)
    fail("too few example motions in ${EXAMPLES}: ${motions}")
  endif()
  foreach(motion IN LISTS motions)
    require_same_as_full("${program}" convert "${motion}")
    require_same_as_full("${program}" convert --wireless "${motion}")
    require_same_as_full("${program}" timing "${motion}")
  endforeach()
  require_same_as_full("${program}" check "${EXAMPLES}")
  message(STATUS "${program} printed what the full build prints for ${count} motions")
endfunction()

# Fails unless the last run of <prefix> ended with status and its error output holds text.
function(require_refusal prefix status text what)
  if(NOT ${prefix}_status STREQUAL status OR NOT ${prefix}_err MATCHES "${text}")
    fail("${what} ended with ${${prefix}_status} and printed\n${${prefix}_out}${${prefix}_err}\n"
      "expected status ${status} and \"${text}\"")
  endif()
endfunction()

file(GLOB motions "${EXAMPLES}/*.msf")
list(GET motions 0 first_motion)

if(MODE STREQUAL "alone")
  require_no_qt("${PROGRAM}")
  file(REMOVE_RECURSE "${SCRATCH}")
  file(MAKE_DIRECTORY "${SCRATCH}")
  file(COPY "${PROGRAM}" DESTINATION "${SCRATCH}")
  get_filename_component(name "${PROGRAM}" NAME)
  set(alone "${SCRATCH}/${name}")
  require_examples_as_full("${alone}")
  run(window "${alone}")
  require_refusal(window 1 "ウィンドウのプログラムが見つかりません" "the window asked of a lone kanbelogen")
  file(REMOVE_RECURSE "${SCRATCH}")
elseif(MODE STREQUAL "ui-less")
  set(build "${SCRATCH}/build")
  set(options -DKANBELOGEN_BUILD_UI=OFF -DKANBELOGEN_BUILD_TESTS=OFF -DKANBELOGEN_BUILD_BENCH=OFF
    "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
  if(COMPILER_LAUNCHER)
    list(APPEND options "-DCMAKE_CXX_COMPILER_LAUNCHER=${COMPILER_LAUNCHER}")
  endif()
  if(WARNINGS_AS_ERRORS)
    list(APPEND options -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
  endif()
  # The scratch build is kept between runs, so that a second run only builds what changed.
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
      ${options}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("the build without the window does not configure:\n${out}${err}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --target kanbelogen
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("the build without the window does not build kanbelogen:\n${out}${err}")
  endif()
  set(program "${build}/app/kanbelogen")
  require_no_qt("${program}")
  require_examples_as_full("${program}")
  run(chart "${program}" timing --svg "${SCRATCH}/chart.svg" "${first_motion}")
  require_refusal(chart 2 "このプログラムはグラフを書き出せません" "timing --svg without the window")
  if(EXISTS "${SCRATCH}/chart.svg")
    fail("timing --svg without the window wrote ${SCRATCH}/chart.svg")
  endif()
  run(window "${program}")
  require_refusal(window 2 "サブコマンドを指定してください" "kanbelogen without the window")
  run(folder "${program}" "${SOURCE_DIR}/examples")
  require_refusal(folder 2 "このプログラムはウィンドウを開けません" "kanbelogen DIR without the window")
else()
  fail("MODE must be alone or ui-less, not \"${MODE}\"")
endif()
