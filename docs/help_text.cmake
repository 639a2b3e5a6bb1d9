# Reading the program's --help, for the tests that hold the documents to it
# (documents_test.cmake, man/manual_page_test.cmake). Needs PROGRAM, the built kanbelogen.

# Sets <var> to what `kanbelogen ARGS...` prints; fails when it does not exit with 0.
function(help_text var)
  execute_process(COMMAND "${PROGRAM}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(JOIN " " shown ${ARGN})
    message(FATAL_ERROR "`kanbelogen ${shown}` failed (${status}):\n${out}${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# Sets <var> to the options named in a help text: each word that starts with - or -- and a
# letter, standing after a line start, a space, a bracket, a bar or a comma.
function(help_options var text)
  # Brackets would also join the elements of a CMake list: they go first.
  string(REGEX REPLACE "[][|(),]" " " text "${text}")
  string(REGEX MATCHALL "(^|[\n ])--?[A-Za-z][-A-Za-z0-9]*" found "${text}")
  set(options "")
  foreach(match IN LISTS found)
    string(REGEX REPLACE "^[^-]" "" option "${match}")
    list(APPEND options "${option}")
  endforeach()
  list(REMOVE_DUPLICATES options)
  set(${var} "${options}" PARENT_SCOPE)
endfunction()

# Sets <var> to the subcommands of `kanbelogen --help`: the names that start the lines of the
# block under "サブコマンド:".
function(help_subcommands var program_help)
  if(NOT program_help MATCHES "\nサブコマンド:\n(  [a-z][^\n]*\n)+")
    message(FATAL_ERROR "`kanbelogen --help` has no \"サブコマンド:\" block:\n${program_help}")
  endif()
  string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*  " lines "${CMAKE_MATCH_0}")
  set(subcommands "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" name)
    list(APPEND subcommands "${name}")
  endforeach()
  if(subcommands STREQUAL "")
    message(FATAL_ERROR "found no subcommand in `kanbelogen --help`:\n${program_help}")
  endif()
  set(${var} "${subcommands}" PARENT_SCOPE)
endfunction()

# Reads the whole help: sets program_help, program_options and subcommands, and for each
# subcommand NAME help_of_NAME and options_of_NAME, in the caller's scope.
macro(help_read_all)
  help_text(program_help --help)
  help_options(program_options "${program_help}")
  help_subcommands(subcommands "${program_help}")
  foreach(help_name IN LISTS subcommands)
    help_text(help_of_${help_name} ${help_name} --help)
    help_options(options_of_${help_name} "${help_of_${help_name}}")
  endforeach()
endmacro()
