# Runs the Windows kanbelogen.exe under Wine and this machine's kanbelogen on the same robot
# folders and compares what they print, byte for byte, as a `cmake -P` script.
#
# The folders lie in SCRATCH under Japanese names with a blank: "ロボット フォルダ" holds the
# example folder as the robot's tools write it (Shift-JIS, CR LF), "ロボット UTF-8" the same files
# in UTF-8. Both programs run in SCRATCH with the same arguments and standard input, relative
# paths in them, and must end with the same status and print the same standard output and
# standard error (but for check's line that names the core it read, the IDE's on Windows): convert (wired, wireless, a whole sketch in flash, standard input), check and
# timing of every motion, and the failures of a missing file and a usage error. Last,
# kanbelogen.exe runs on a terminal, where Wine gives it a console, and the console shows the
# conversion's Japanese title.
#
# Inputs: WINDOWS_PROGRAM, NATIVE_PROGRAM, EMULATOR (the command that runs a Windows program, its
# words separated by "|"), EXAMPLES, SCRATCH, ICONV, SCRIPT.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" emulator "${EMULATOR}")
set(failures "")

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/out")
set(shift_jis "ロボット フォルダ")
set(utf8 "ロボット UTF-8")
file(MAKE_DIRECTORY "${SCRATCH}/${shift_jis}" "${SCRATCH}/${utf8}")
file(GLOB example_files RELATIVE "${EXAMPLES}" "${EXAMPLES}/*.msf" "${EXAMPLES}/*.ini")
list(SORT example_files)
set(motions "")
foreach(name IN LISTS example_files)
  file(COPY "${EXAMPLES}/${name}" DESTINATION "${SCRATCH}/${shift_jis}")
  execute_process(COMMAND "${ICONV}" -f CP932 -t UTF-8 "${EXAMPLES}/${name}"
    OUTPUT_FILE "${SCRATCH}/${utf8}/${name}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("iconv could not write ${name} in UTF-8")
  endif()
  if(name MATCHES "\\.msf$")
    list(APPEND motions "${name}")
  endif()
endforeach()
if(NOT "手を振る.msf" IN_LIST motions)
  fail("the example folder ${EXAMPLES} lacks 手を振る.msf, whose Japanese name this test needs")
endif()
file(READ "${SCRATCH}/${utf8}/walk.msf" utf8_walk HEX)
file(READ "${SCRATCH}/${shift_jis}/walk.msf" shift_jis_walk HEX)
if(utf8_walk STREQUAL shift_jis_walk)
  fail("walk.msf reads the same in both folders: it holds no Japanese to tell them apart")
endif()

set(count 0)
# Runs both programs with the arguments after the input file ("-" for none) and compares them.
function(compare input)
  math(EXPR number "${count} + 1")
  set(count ${number} PARENT_SCOPE)
  set(out "${SCRATCH}/out/${number}")
  set(stdin_option "")
  if(NOT input STREQUAL "-")
    set(stdin_option INPUT_FILE "${SCRATCH}/${input}")
  endif()
  execute_process(COMMAND "${NATIVE_PROGRAM}" ${ARGN} WORKING_DIRECTORY "${SCRATCH}"
    ${stdin_option} OUTPUT_FILE "${out}.linux.out" ERROR_FILE "${out}.linux.err"
    RESULT_VARIABLE linux_status)
  execute_process(COMMAND ${emulator} "${WINDOWS_PROGRAM}" ${ARGN} WORKING_DIRECTORY "${SCRATCH}"
    ${stdin_option} OUTPUT_FILE "${out}.windows.out" ERROR_FILE "${out}.windows.err"
    RESULT_VARIABLE windows_status)
  # kanbelogen tells every failure on standard error. A failure with nothing written at all is
  # Wine failing to start the program (seen once on a heavily loaded machine): run it once more.
  file(SIZE "${out}.windows.out" windows_out_size)
  file(SIZE "${out}.windows.err" windows_err_size)
  if(NOT windows_status STREQUAL linux_status AND windows_out_size EQUAL 0
     AND windows_err_size EQUAL 0)
    message(STATUS "Wine gave status ${windows_status} and no output; running again")
    execute_process(COMMAND ${emulator} "${WINDOWS_PROGRAM}" ${ARGN}
      WORKING_DIRECTORY "${SCRATCH}" ${stdin_option} OUTPUT_FILE "${out}.windows.out"
      ERROR_FILE "${out}.windows.err" RESULT_VARIABLE windows_status)
  endif()
  string(JOIN " " shown ${ARGN})
  if(NOT input STREQUAL "-")
    string(APPEND shown " < ${input}")
  endif()
  set(differences "")
  if(NOT linux_status STREQUAL windows_status)
    string(APPEND differences "  exit status: Linux ${linux_status}, Windows ${windows_status}\n")
  endif()
  foreach(stream out err)
    file(READ "${out}.linux.${stream}" linux_text)
    file(READ "${out}.windows.${stream}" windows_text)
    # check names the core it read, which differs by its folder alone: the IDE's on Windows.
    if(stream STREQUAL "err" AND linux_text MATCHES "^コア: ")
      if(NOT windows_text MATCHES "^コア: [^\n]*/Arduino15/packages/arduino/hardware/avr/")
        string(APPEND differences "  the Windows build did not name the IDE's core:\n${windows_text}\n")
      endif()
      string(REGEX REPLACE "^コア: [^\n]*\n" "" linux_text "${linux_text}")
      string(REGEX REPLACE "^コア: [^\n]*\n" "" windows_text "${windows_text}")
    endif()
    if(NOT linux_text STREQUAL windows_text)
      string(APPEND differences "  standard ${stream} (${out}.*.${stream}):\n"
        "    Linux:\n${linux_text}\n    Windows:\n${windows_text}\n")
    endif()
  endforeach()
  if(differences)
    set(failures "${failures}kanbelogen ${shown}\n${differences}" PARENT_SCOPE)
  else()
    message(STATUS "same: kanbelogen ${shown} (status ${linux_status})")
  endif()
endfunction()

foreach(folder IN ITEMS "${shift_jis}" "${utf8}")
  foreach(motion IN LISTS motions)
    compare(- convert "${folder}/${motion}")
    compare(- convert --wireless "${folder}/${motion}")
    compare(- convert --sketch --baud 115200 --flash --prefix robot_ "${folder}/${motion}")
    compare(- timing "${folder}/${motion}")
    compare("${folder}/${motion}" convert --robot "${folder}" -)
  endforeach()
  compare(- check "${folder}")
  compare(- check --board nano --flash "${folder}")
  compare(- convert "${folder}/ない.msf")
endforeach()
compare(- convert --baud 0 "${shift_jis}/walk.msf")

if(failures)
  fail("kanbelogen.exe and this machine's kanbelogen differ:\n${failures}")
endif()
if(count LESS 40)
  fail("only ${count} comparisons ran")
endif()

# On a console the program shows characters, not the UTF-8 bytes in the console's code page.
set(words "")
foreach(word IN LISTS emulator ITEMS "${WINDOWS_PROGRAM}" convert "${shift_jis}/手を振る.msf")
  string(REPLACE "'" "'\\''" word "${word}")
  string(APPEND words "'${word}' ")
endforeach()
execute_process(COMMAND "${SCRIPT}" --quiet --return --command "${words}" /dev/null
  WORKING_DIRECTORY "${SCRATCH}" OUTPUT_VARIABLE shown RESULT_VARIABLE status)
# The console draws with escape sequences, and moves the cursor over blanks instead of writing
# them.
string(ASCII 27 escape)
string(REGEX REPLACE "${escape}\\[[0-9;?]*[A-Za-z]" "" shown "${shown}")
string(REGEX REPLACE "[\r ]" "" shown "${shown}")
if(NOT status EQUAL 0 OR NOT shown MATCHES "\n//手を振る\n")
  fail("on a console, kanbelogen.exe convert ${shift_jis}/手を振る.msf ended with ${status} and "
    "showed (escape sequences and blanks taken out):\n${shown}")
endif()
message(STATUS "${count} command lines print the same on both; the console shows //手を振る")
