# Compiles a one-line probe, `#include INCLUDE`, exactly as a source file of the library TARGET is
# compiled (the same compiler, flags, definitions and include folders, taken from the build's
# compile_commands.json), and prints what the compiler says. Exits with a failure when the probe
# does not compile. The CTest tests that run it expect either that it compiles (a header the
# library may use) or the compiler's own "no such file" for the header (one it may not).
# Inputs: COMPILE_COMMANDS, TARGET, HEADER ("cli/x.h" or QString), ANGLED (include it as <HEADER>),
#         SCRATCH.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${COMPILE_COMMANDS}")
  message(FATAL_ERROR "${COMPILE_COMMANDS} is missing: configure with a Ninja or Makefile "
    "generator and CMAKE_EXPORT_COMPILE_COMMANDS")
endif()
file(READ "${COMPILE_COMMANDS}" commands)

# The first entry whose object file belongs to TARGET.
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(command "")
foreach(i RANGE ${last})
  string(JSON output ERROR_VARIABLE no_output GET "${commands}" ${i} output)
  if(no_output)
    string(JSON command_text GET "${commands}" ${i} command)
    set(output "${command_text}")
  endif()
  if(output MATCHES "CMakeFiles/${TARGET}\\.dir/")
    string(JSON command GET "${commands}" ${i} command)
    string(JSON directory GET "${commands}" ${i} directory)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "no source of ${TARGET} in ${COMPILE_COMMANDS}")
endif()

# The same command on the probe: no object file, no dependency file, syntax only.
separate_arguments(words UNIX_COMMAND "${command}")
set(probe_command "")
set(skip_next OFF)
foreach(word IN LISTS words)
  if(skip_next)
    set(skip_next OFF)
  elseif(word MATCHES "^-(o|c|MT|MF|MQ)$")
    set(skip_next ON)
  elseif(NOT word MATCHES "^-(MD|MMD)$")
    list(APPEND probe_command "${word}")
  endif()
endforeach()

file(MAKE_DIRECTORY "${SCRATCH}")
set(probe "${SCRATCH}/probe.cpp")
if(ANGLED)
  file(WRITE "${probe}" "#include <${HEADER}>\n")
else()
  file(WRITE "${probe}" "#include \"${HEADER}\"\n")
endif()
execute_process(COMMAND ${probe_command} -fsyntax-only "${probe}"
  WORKING_DIRECTORY "${directory}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a source of ${TARGET} cannot include it")
endif()
