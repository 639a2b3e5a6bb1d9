# Makes the files that carry the release notes, from the one file that holds them
# (release_notes.txt; its head tells the format):
# - the Debian changelog, compressed as Debian wants it (gzip -9n: no name, no time stamp);
# - the AppStream metainfo: its template with @KANBELOGEN_RELEASES@ replaced by <release>
#   elements, one for each release.
# Stops with "FILE:LINE: what is wrong" when the notes break their format.
# Inputs: NOTES, PACKAGE, DEBIAN_REVISION, DISTRIBUTION, MAINTAINER, GZIP, CHANGELOG (the .gz to
#         write; the text beside it without .gz), METAINFO_TEMPLATE, METAINFO (the metainfo to
#         write).
cmake_minimum_required(VERSION 3.25)

function(notes_fail line_number text)
  message(FATAL_ERROR "${NOTES}:${line_number}: ${text}")
endfunction()

# Sets <var> to the English day of the week of a valid Gregorian date (Sakamoto's method).
function(day_of_week var year month day)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${var} "${name}" PARENT_SCOPE)
endfunction()

# Fails unless year-month-day is a date of the calendar.
function(check_date line_number year month day)
  math(EXPR month "${month}")
  math(EXPR day "${day}")
  if(month LESS 1 OR month GREATER 12)
    notes_fail(${line_number} "no month ${month} in the date ${year}-${month}-${day}")
  endif()
  set(lengths 31 28 31 30 31 30 31 31 30 31 30 31)
  math(EXPR index "${month} - 1")
  list(GET lengths ${index} length)
  math(EXPR by4 "${year} % 4")
  math(EXPR by100 "${year} % 100")
  math(EXPR by400 "${year} % 400")
  if(month EQUAL 2 AND ((by4 EQUAL 0 AND NOT by100 EQUAL 0) OR by400 EQUAL 0))
    set(length 29)
  endif()
  if(day LESS 1 OR day GREATER length)
    notes_fail(${line_number} "no day ${day} in the month ${year}-${month}")
  endif()
endfunction()

# Sets <var> to text wrapped at 79 columns: the first line after first_prefix, the others after
# next_prefix.
function(wrap_text var text first_prefix next_prefix)
  set(wrapped "")
  set(line "${first_prefix}")
  set(line_has_word OFF)
  string(REGEX REPLACE "  +" " " text "${text}")
  while(NOT text STREQUAL "")
    string(FIND "${text}" " " space)
    if(space EQUAL -1)
      set(word "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${space} word)
      math(EXPR after "${space} + 1")
      string(SUBSTRING "${text}" ${after} -1 text)
    endif()
    string(LENGTH "${line} ${word}" width)
    if(line_has_word AND width GREATER 79)
      string(APPEND wrapped "${line}\n")
      set(line "${next_prefix}${word}")
    elseif(line_has_word)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
    endif()
    set(line_has_word ON)
  endwhile()
  set(${var} "${wrapped}${line}\n" PARENT_SCOPE)
endfunction()

function(xml_escape var text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# --- Reading the notes ----------------------------------------------------------------------
# Each release becomes release_<n>_version, _date, _line and _notes (the number of notes), each
# note release_<n>_note_<m>; release_count counts them. Lines are taken one at a time, never as
# a CMake list, so that no ";" or "[" in a note can split or join them.

file(READ "${NOTES}" text)
string(REPLACE "\r\n" "\n" text "${text}")
set(release_count 0)
set(line_number 0)
set(in_note OFF)
while(NOT text STREQUAL "")
  math(EXPR line_number "${line_number} + 1")
  string(FIND "${text}" "\n" end)
  if(end EQUAL -1)
    set(line "${text}")
    set(text "")
  else()
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR after "${end} + 1")
    string(SUBSTRING "${text}" ${after} -1 text)
  endif()

  if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
    set(in_note OFF)
  elseif(line MATCHES "^([0-9]+(\\.[0-9]+)*) ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    set(version "${CMAKE_MATCH_1}")
    set(year "${CMAKE_MATCH_3}")
    set(month "${CMAKE_MATCH_4}")
    set(day "${CMAKE_MATCH_5}")
    check_date(${line_number} ${year} ${month} ${day})
    if(release_count GREATER 0)
      set(newer ${release_count})
      if(NOT release_${newer}_version VERSION_GREATER version)
        notes_fail(${line_number} "release ${version} is not older than ${release_${newer}_version} "
          "above it: the newest release comes first")
      endif()
      if(release_${newer}_date STRLESS "${year}-${month}-${day}")
        notes_fail(${line_number} "release ${version} is dated after the newer release above it")
      endif()
      if(release_${newer}_notes EQUAL 0)
        notes_fail(${release_${newer}_line} "release ${release_${newer}_version} has no notes")
      endif()
    endif()
    math(EXPR release_count "${release_count} + 1")
    set(release_${release_count}_version "${version}")
    set(release_${release_count}_date "${year}-${month}-${day}")
    set(release_${release_count}_line ${line_number})
    set(release_${release_count}_notes 0)
    set(in_note OFF)
  elseif(line MATCHES "^- (.*[^ ])[ ]*$")
    if(release_count EQUAL 0)
      notes_fail(${line_number} "a note before the first release line (\"VERSION YYYY-MM-DD\")")
    endif()
    math(EXPR note "${release_${release_count}_notes} + 1")
    set(release_${release_count}_notes ${note})
    set(release_${release_count}_note_${note} "${CMAKE_MATCH_1}")
    set(in_note ON)
  elseif(line MATCHES "^  +([^ ].*)$" AND in_note)
    string(STRIP "${CMAKE_MATCH_1}" more)
    set(note ${release_${release_count}_notes})
    string(APPEND release_${release_count}_note_${note} " ${more}")
  else()
    notes_fail(${line_number} "neither a release (\"VERSION YYYY-MM-DD\"), a note (\"- \") "
      "nor a note's next line (two spaces): \"${line}\"")
  endif()
endwhile()
if(release_count EQUAL 0)
  notes_fail(${line_number} "no release")
endif()
if(release_${release_count}_notes EQUAL 0)
  notes_fail(${release_${release_count}_line}
    "release ${release_${release_count}_version} has no notes")
endif()

# --- The Debian changelog -------------------------------------------------------------------

set(changelog "")
foreach(release RANGE 1 ${release_count})
  if(release GREATER 1)
    string(APPEND changelog "\n")
  endif()
  string(APPEND changelog "${PACKAGE} (${release_${release}_version}-${DEBIAN_REVISION}) "
    "${DISTRIBUTION}; urgency=medium\n\n")
  foreach(note RANGE 1 ${release_${release}_notes})
    wrap_text(item "${release_${release}_note_${note}}" "  * " "    ")
    string(APPEND changelog "${item}")
  endforeach()
  string(REPLACE "-" ";" date_parts "${release_${release}_date}")
  list(GET date_parts 0 year)
  list(GET date_parts 1 month)
  list(GET date_parts 2 day)
  math(EXPR month_index "${month} - 1")
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET month_names ${month_index} month_name)
  day_of_week(weekday ${year} ${month} ${day})
  string(APPEND changelog
    "\n -- ${MAINTAINER}  ${weekday}, ${day} ${month_name} ${year} 12:00:00 +0000\n")
endforeach()

get_filename_component(changelog_dir "${CHANGELOG}" DIRECTORY)
file(MAKE_DIRECTORY "${changelog_dir}")
string(REGEX REPLACE "\\.gz$" "" changelog_text_file "${CHANGELOG}")
file(WRITE "${changelog_text_file}" "${changelog}")
set(INPUT "${changelog_text_file}")
set(OUTPUT "${CHANGELOG}")
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/compress_for_debian.cmake")

# --- The metainfo's releases ----------------------------------------------------------------

set(KANBELOGEN_RELEASES "")
foreach(release RANGE 1 ${release_count})
  string(APPEND KANBELOGEN_RELEASES
    "    <release version=\"${release_${release}_version}\" date=\"${release_${release}_date}\">\n"
    "      <description>\n"
    "        <ul>\n")
  foreach(note RANGE 1 ${release_${release}_notes})
    xml_escape(item "${release_${release}_note_${note}}")
    string(APPEND KANBELOGEN_RELEASES "          <li>${item}</li>\n")
  endforeach()
  string(APPEND KANBELOGEN_RELEASES
    "        </ul>\n"
    "      </description>\n"
    "    </release>\n")
endforeach()
string(REGEX REPLACE "\n$" "" KANBELOGEN_RELEASES "${KANBELOGEN_RELEASES}")
configure_file("${METAINFO_TEMPLATE}" "${METAINFO}" @ONLY)
