# Writes the package's copyright file in Debian's machine-readable format from LICENSE, so that
# the licence text and the copyright line have one source.
# Inputs: LICENSE_FILE, LICENSE_NAME, UPSTREAM_NAME, CONTACT, SOURCE_URL, OUTPUT.
cmake_minimum_required(VERSION 3.25)

file(READ "${LICENSE_FILE}" licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
if(NOT licence MATCHES "(^|\n)Copyright (\\([cC]\\) )?([^\n]+)\n+(.*[^\n])\n*$")
  message(FATAL_ERROR "${LICENSE_FILE}: no \"Copyright\" line followed by the licence's terms")
endif()
set(holders "${CMAKE_MATCH_3}")
set(terms "${CMAKE_MATCH_4}")

# A field's further lines start with a space; an empty line within it is a lone ".".
while(terms MATCHES "\n\n")
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
endwhile()
string(REGEX REPLACE "\n" "\n " terms "${terms}")

file(WRITE "${OUTPUT}"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${UPSTREAM_NAME}\n"
  "Upstream-Contact: ${CONTACT}\n"
  "Source: ${SOURCE_URL}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holders}\n"
  "License: ${LICENSE_NAME}\n"
  " ${terms}\n")
