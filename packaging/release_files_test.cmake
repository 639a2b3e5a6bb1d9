# Checks the making of the release files from release notes (release_files.cmake):
# - a set of notes gives exactly the expected Debian changelog and metainfo releases: notes wrapped
#   at 79 columns, continued lines joined, "&", "<", ";" and brackets kept and escaped for XML;
# - dpkg-parsechangelog reads the changelog with every release;
# - each trailer's day of the week is the one GNU date gives for that date (leap days, the turn of
#   a year and of a century among them);
# - notes that break the format stop with the line and the fault.
# Inputs: SCRATCH, SCRIPT (release_files.cmake).
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/test_support.cmake")

packaging_require_program(gzip gzip gzip)
packaging_require_program(date date coreutils)
packaging_require_program(parse_changelog dpkg-parsechangelog dpkg-dev)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(WRITE "${SCRATCH}/metainfo.xml.in" "<releases>\n@KANBELOGEN_RELEASES@\n</releases>\n")

# Runs the script on notes text; sets <status_var> to its exit status and <error_var> to what it
# printed on error.
function(make_release_files status_var error_var notes)
  file(WRITE "${SCRATCH}/notes.txt" "${notes}")
  file(REMOVE "${SCRATCH}/out/changelog.Debian.gz" "${SCRATCH}/out/metainfo.xml")
  execute_process(COMMAND ${CMAKE_COMMAND} -DNOTES=${SCRATCH}/notes.txt -DPACKAGE=kanbelogen
      -DDEBIAN_REVISION=1 -DDISTRIBUTION=unstable "-DMAINTAINER=A Maintainer <a@example.org>"
      -DGZIP=${gzip} -DCHANGELOG=${SCRATCH}/out/changelog.Debian.gz
      -DMETAINFO_TEMPLATE=${SCRATCH}/metainfo.xml.in -DMETAINFO=${SCRATCH}/out/metainfo.xml
      -P "${SCRIPT}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${status_var} "${status}" PARENT_SCOPE)
  set(${error_var} "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_text what actual expected)
  if(NOT actual STREQUAL expected)
    packaging_fail("${what} differs.\n--- expected:\n${expected}--- made:\n${actual}")
  endif()
endfunction()

# --- One set of notes, whole ------------------------------------------------------------------

make_release_files(status errors [=[
# A comment, then a blank line.

2.0.0 2028-02-29
- Fixes & <more>: [bracketed; with a semicolon] kept.
- A long note that goes on over the width of a changelog line, so that it wraps at word ends
  and continues on the line below.

1.0.0 2026-12-31
- First release.
]=])
if(NOT status EQUAL 0)
  packaging_fail("valid notes were refused:\n${errors}")
endif()
packaging_run(changelog "${gzip}" -d -c "${SCRATCH}/out/changelog.Debian.gz")
expect_text("The Debian changelog" "${changelog}" [=[
kanbelogen (2.0.0-1) unstable; urgency=medium

  * Fixes & <more>: [bracketed; with a semicolon] kept.
  * A long note that goes on over the width of a changelog line, so that it
    wraps at word ends and continues on the line below.

 -- A Maintainer <a@example.org>  Tue, 29 Feb 2028 12:00:00 +0000

kanbelogen (1.0.0-1) unstable; urgency=medium

  * First release.

 -- A Maintainer <a@example.org>  Thu, 31 Dec 2026 12:00:00 +0000
]=])
file(READ "${SCRATCH}/out/metainfo.xml" metainfo)
expect_text("The metainfo's releases" "${metainfo}" [=[
<releases>
    <release version="2.0.0" date="2028-02-29">
      <description>
        <ul>
          <li>Fixes &amp; &lt;more&gt;: [bracketed; with a semicolon] kept.</li>
          <li>A long note that goes on over the width of a changelog line, so that it wraps at word ends and continues on the line below.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.0" date="2026-12-31">
      <description>
        <ul>
          <li>First release.</li>
        </ul>
      </description>
    </release>
</releases>
]=])
packaging_run(entries "${parse_changelog}" -l "${SCRATCH}/out/changelog.Debian" --all
  --format rfc822)
string(REGEX MATCHALL "(^|\n)Version: [^\n]+" versions "${entries}")
string(REPLACE "\n" "" versions "${versions}")
expect_text("The versions dpkg-parsechangelog reads" "${versions}" "Version: 2.0.0-1;Version: 1.0.0-1")

# --- Days of the week -------------------------------------------------------------------------

set(dates 2100-03-01 2028-02-29 2026-12-31 2025-01-01 2024-03-01 2000-02-29 2000-01-01
  1999-12-31)
set(notes "")
set(major 9)
foreach(day IN LISTS dates)
  string(APPEND notes "${major}.0.0 ${day}\n- A release.\n")
  math(EXPR major "${major} - 1")
endforeach()
make_release_files(status errors "${notes}")
if(NOT status EQUAL 0)
  packaging_fail("valid notes were refused:\n${errors}")
endif()
packaging_run(changelog "${gzip}" -d -c "${SCRATCH}/out/changelog.Debian.gz")
string(REGEX MATCHALL "\n -- [^\n]*  ([A-Z][a-z][a-z]), ([0-9]+ [A-Z][a-z][a-z] [0-9]+)"
  trailers "${changelog}")
list(LENGTH trailers trailer_count)
list(LENGTH dates date_count)
if(NOT trailer_count EQUAL date_count)
  packaging_fail("${date_count} releases gave ${trailer_count} trailers:\n${changelog}")
endif()
foreach(day trailer IN ZIP_LISTS dates trailers)
  packaging_run(weekday "${date}" -u -d "${day}" +%a)
  string(STRIP "${weekday}" weekday)
  if(NOT trailer MATCHES "  ${weekday}, ")
    packaging_fail("${day} is a ${weekday}, but the changelog says:${trailer}")
  endif()
endforeach()

# --- Notes that break the format --------------------------------------------------------------

# Each case: the notes, then the start of the message after "notes.txt:".
set(bad_notes
  "- A note.\n"
  "1: a note before the first release line"
  "1.0.0 2026-02-30\n- A note.\n"
  "1: no day 30 in the month 2026-2"
  "1.0.0 2027-02-29\n- A note.\n"
  "1: no day 29 in the month 2027-2"
  "1.0.0 2026-13-01\n- A note.\n"
  "1: no month 13"
  "1.0.0 2026-12-31\n"
  "1: release 1.0.0 has no notes"
  "1.0.0 2026-12-31\n- A note.\n2.0.0 2027-01-01\n- Another.\n"
  "3: release 2.0.0 is not older than 1.0.0"
  "2.0.0 2026-12-31\n- A note.\n1.0.0 2027-01-01\n- Another.\n"
  "3: release 1.0.0 is dated after"
  "1.0.0 2026-12-31\nA note without its dash.\n"
  "2: neither a release"
  "1.0.0 2026-12-31\n\n  A line that goes on no note.\n"
  "3: neither a release"
  "# Only a comment.\n"
  "1: no release")
list(LENGTH bad_notes count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
  math(EXPR message_index "${index} + 1")
  list(GET bad_notes ${index} notes)
  list(GET bad_notes ${message_index} message)
  make_release_files(status errors "${notes}")
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  string(FIND "${errors}" "notes.txt:${message}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    packaging_fail("the notes\n${notes}should stop with \"notes.txt:${message}\", "
      "but gave (${status}): ${errors}")
  endif()
endforeach()
message(STATUS "release notes make the changelog and the metainfo's releases")
