# Keeps the manual pages in step with the program: every option that `kanbelogen --help` lists
# appears in each page, every subcommand that it lists has a subsection of its own in each page
# (".SS NAME"), and every option that `kanbelogen NAME --help` lists appears in that subsection.
# Every fault is reported, each naming the option, the subcommand and the page's source to mend.
# Inputs: PROGRAM (the built kanbelogen), PAGES (a list of SOURCE=GENERATED pairs: the page's
#         source in the tree, and the page made from it that the build installs).
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../help_text.cmake")

# Sets <var> to the roff text as a reader sees its words: \- as -, font changes dropped.
function(plain_roff var text)
  string(REPLACE "\\-" "-" text "${text}")
  string(REGEX REPLACE "\\\\f[BIRP]" "" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# True in <var> when text names option as a word of its own.
function(names_option var text option)
  if(text MATCHES "(^|[^-A-Za-z0-9])${option}([^-A-Za-z0-9]|$)")
    set(${var} ON PARENT_SCOPE)
  else()
    set(${var} OFF PARENT_SCOPE)
  endif()
endfunction()

# Sets <var> to the subsection ".SS name" of a page up to the next heading, or to the empty text.
function(subsection var page name)
  string(FIND "${page}" "\n.SS ${name}\n" start)
  if(start EQUAL -1)
    set(${var} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${page}" ${start} -1 rest)
  string(LENGTH "${rest}" end)
  foreach(heading IN ITEMS "\n.SS " "\n.SH ")
    string(FIND "${rest}" "${heading}" at)
    if(at GREATER -1 AND at LESS end)
      set(end ${at})
    endif()
  endforeach()
  string(SUBSTRING "${rest}" 0 ${end} section)
  set(${var} "${section}" PARENT_SCOPE)
endfunction()

# --- What the program lists ------------------------------------------------------------------

help_read_all()

# --- What each page describes ----------------------------------------------------------------

set(faults "")
foreach(pair IN LISTS PAGES)
  string(REGEX MATCH "^([^=]+)=(.+)$" ignored "${pair}")
  set(source "${CMAKE_MATCH_1}")
  set(generated "${CMAKE_MATCH_2}")
  file(READ "${generated}" page)
  plain_roff(page "${page}")

  foreach(option IN LISTS program_options)
    names_option(named "${page}" "${option}")
    if(NOT named)
      list(APPEND faults
        "${source} does not name ${option}, which `kanbelogen --help` lists: describe it among the program's options")
    endif()
  endforeach()

  foreach(name IN LISTS subcommands)
    subsection(section "${page}" "${name}")
    if(section STREQUAL "")
      list(APPEND faults
        "${source} has no subsection \".SS ${name}\" for the subcommand ${name}, which `kanbelogen --help` lists")
      continue()
    endif()
    foreach(option IN LISTS options_of_${name})
      names_option(named "${section}" "${option}")
      if(NOT named)
        list(APPEND faults
          "${source} does not name ${option}, which `kanbelogen ${name} --help` lists: describe it under \".SS ${name}\"")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(JOIN "\n  " shown ${faults})
  message(FATAL_ERROR "The manual pages miss ${count} thing(s) that --help lists:\n  ${shown}")
endif()
list(LENGTH subcommands subcommand_count)
message(STATUS "Both pages describe the ${subcommand_count} subcommands (${subcommands}) and "
  "every option their --help lists")
