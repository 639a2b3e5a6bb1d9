# Keeps the documents true to the program and to the tree.
#   MODE=help   every help block of the command-line reference is what the program prints, and
#               every subcommand that `kanbelogen --help` lists has one; every command line that
#               the documents show ("kanbelogen SUBCOMMAND ...", in a sh block or in `code`) names
#               a subcommand and options that its --help lists.
#   MODE=write  writes the program's help texts into the reference's help blocks (make docs).
#   MODE=links  every relative link and picture of the documents names a file of the tree.
# A help block is the text between "<!-- help: ARGUMENTS -->" and "<!-- end of help -->": a text
# block of what `kanbelogen ARGUMENTS` prints.
# Inputs: PROGRAM (the built kanbelogen; not for links), REFERENCE (docs/command-line.md),
#         DOCUMENTS (the Markdown files to read, separated by |), SOURCE_DIR.
cmake_minimum_required(VERSION 3.25)

set(faults "")
macro(fault)
  string(CONCAT fault_text ${ARGN})
  list(APPEND faults "${fault_text}")
endmacro()

# Brackets and semicolons would split or join CMake's lists: the texts are read with them
# replaced, and put back where a text is shown or written.
function(read_protected var path)
  file(READ "${path}" text)
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REPLACE "[" "@OPEN@" text "${text}")
  string(REPLACE "]" "@CLOSE@" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

function(unprotect var text)
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(REPLACE "@OPEN@" "[" text "${text}")
  string(REPLACE "@CLOSE@" "]" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/help_text.cmake")

string(REPLACE "|" ";" documents "${DOCUMENTS}")

# --- Links ------------------------------------------------------------------------------------

if(MODE STREQUAL "links")
  foreach(document IN LISTS documents)
    read_protected(text "${document}")
    get_filename_component(folder "${document}" DIRECTORY)
    file(RELATIVE_PATH shown_document "${SOURCE_DIR}" "${document}")
    string(REGEX MATCHALL "@CLOSE@\\([^)# ]+" targets "${text}")
    foreach(target IN LISTS targets)
      string(REGEX REPLACE "^@CLOSE@\\(" "" target "${target}")
      if(target MATCHES "^[a-z]+:")
        continue()
      endif()
      unprotect(target "${target}")
      if(NOT EXISTS "${folder}/${target}")
        fault("${shown_document} links to ${target}, which is not there")
      endif()
    endforeach()
  endforeach()
  if(faults)
    string(JOIN "\n  " shown ${faults})
    message(FATAL_ERROR "The documents link to files that are not there:\n  ${shown}")
  endif()
  return()
endif()

# --- What the program lists -------------------------------------------------------------------

help_read_all()

# --- The help blocks of the reference ---------------------------------------------------------

file(READ "${REFERENCE}" reference)
file(RELATIVE_PATH shown_reference "${SOURCE_DIR}" "${REFERENCE}")
set(begin_marker "<!-- help: ")
set(end_marker "<!-- end of help -->")
set(written "")
set(rest "${reference}")
set(documented "")
while(TRUE)
  string(FIND "${rest}" "${begin_marker}" at)
  if(at EQUAL -1)
    string(APPEND written "${rest}")
    break()
  endif()
  string(SUBSTRING "${rest}" 0 ${at} before)
  string(APPEND written "${before}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
  string(FIND "${rest}" " -->\n" marker_end)
  if(marker_end EQUAL -1)
    message(FATAL_ERROR "${shown_reference}: a help marker without its \" -->\"")
  endif()
  string(LENGTH "${begin_marker}" begin_length)
  math(EXPR arguments_length "${marker_end} - ${begin_length}")
  string(SUBSTRING "${rest}" ${begin_length} ${arguments_length} arguments)
  math(EXPR after_marker "${marker_end} + 5")
  string(SUBSTRING "${rest}" 0 ${after_marker} marker)
  string(APPEND written "${marker}")
  string(SUBSTRING "${rest}" ${after_marker} -1 rest)
  string(FIND "${rest}" "${end_marker}" block_end)
  if(block_end EQUAL -1)
    message(FATAL_ERROR "${shown_reference}: the help block of `${arguments}` has no "
      "\"${end_marker}\"")
  endif()
  string(SUBSTRING "${rest}" 0 ${block_end} block)
  string(SUBSTRING "${rest}" ${block_end} -1 rest)

  separate_arguments(argument_list UNIX_COMMAND "${arguments}")
  help_text(help ${argument_list})
  set(expected "```text\n${help}```\n")
  string(APPEND written "${expected}")
  list(APPEND documented "${arguments}")
  if(NOT block STREQUAL expected)
    fault("${shown_reference}: the help block of `kanbelogen ${arguments}` differs from what the program prints")
  endif()
endwhile()

if(MODE STREQUAL "write")
  if(NOT written STREQUAL reference)
    file(WRITE "${REFERENCE}" "${written}")
    message(STATUS "Wrote the help texts into ${REFERENCE}")
  else()
    message(STATUS "${REFERENCE} holds the program's help texts already")
  endif()
  return()
endif()

foreach(name IN LISTS subcommands)
  if(NOT "${name} --help" IN_LIST documented)
    fault("${shown_reference} has no help block of `kanbelogen ${name} --help`: add a section with \"${begin_marker}${name} --help -->\" and \"${end_marker}\"")
  endif()
endforeach()
if(NOT "--help" IN_LIST documented)
  fault("${shown_reference} has no help block of `kanbelogen --help`")
endif()

# --- The command lines the documents show -----------------------------------------------------

# Checks one command line, "kanbelogen ..." up to its end or a shell's redirection or comment.
function(check_command_line line where)
  string(REGEX REPLACE "[ \t]+(#|[<>|]).*$" "" line "${line}")
  string(REGEX REPLACE "^kanbelogen[ \t]*" "" line "${line}")
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(LENGTH words count)
  if(count EQUAL 0)
    return()
  endif()
  list(GET words 0 first)
  set(allowed "")
  set(topic "")
  if(first IN_LIST subcommands)
    set(allowed "${options_of_${first}}" --help)
    set(topic " ${first}")
    list(REMOVE_AT words 0)
  elseif(first STREQUAL "help")
    return()
  elseif(first MATCHES "^-")
    set(allowed "${program_options}")
  elseif(first MATCHES "^<")
    return()  # a placeholder, as in "kanbelogen <subcommand> --help"
  elseif(first MATCHES "^[a-z]+$" AND NOT EXISTS "${SOURCE_DIR}/${first}")
    set(faults_here "${faults}")
    list(APPEND faults_here
      "${where}: `kanbelogen ${line}` names ${first}, which is no subcommand of `kanbelogen --help`")
    set(faults "${faults_here}" PARENT_SCOPE)
    return()
  else()
    return()  # a folder or a motion file: the window
  endif()
  set(faults_here "${faults}")
  foreach(word IN LISTS words)
    if(NOT word MATCHES "^--?[A-Za-z]")
      continue()
    endif()
    string(REGEX REPLACE "=.*$" "" word "${word}")
    string(REPLACE "/" ";" alternatives "${word}")
    foreach(option IN LISTS alternatives)
      if(NOT option IN_LIST allowed)
        unprotect(shown "${line}")
        list(APPEND faults_here "${where}: `kanbelogen ${shown}` uses ${option}, which "
          "`kanbelogen${topic} --help` does not list")
      endif()
    endforeach()
  endforeach()
  set(faults "${faults_here}" PARENT_SCOPE)
endfunction()

foreach(document IN LISTS documents)
  read_protected(text "${document}")
  file(RELATIVE_PATH shown_document "${SOURCE_DIR}" "${document}")
  # The sh blocks' lines, with a line continued by \ joined to the next.
  string(REGEX MATCHALL "```sh\n[^`]*```" blocks "${text}")
  foreach(block IN LISTS blocks)
    string(REGEX REPLACE "\\\\\n *" " " block "${block}")
    string(REGEX MATCHALL "(^|\n)kanbelogen( [^\n]*)?" lines "${block}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      check_command_line("${line}" "${shown_document}")
    endforeach()
  endforeach()
  # Command lines in the text: `kanbelogen ...`.
  string(REGEX MATCHALL "`kanbelogen( [^`\n]*)?`" spans "${text}")
  foreach(span IN LISTS spans)
    string(REGEX REPLACE "^`|`$" "" span "${span}")
    check_command_line("${span}" "${shown_document}")
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " shown)
  unprotect(shown "${shown}")
  message(FATAL_ERROR "The documents do not follow the program's --help in ${count} place(s):\n"
    "  ${shown}\nAfter a change to a help text, `make docs` writes the new texts into "
    "${shown_reference}; describe new subcommands and options beside them.")
endif()
list(LENGTH subcommands subcommand_count)
list(LENGTH documents document_count)
message(STATUS "${shown_reference} holds the help of `kanbelogen` and its ${subcommand_count} "
  "subcommands, and the ${document_count} documents' command lines use what --help lists")
