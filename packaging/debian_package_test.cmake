# Checks the Debian package that CPack built from the finished build as a user's machine would
# see it:
# - its control fields: version, section, maintainer, description, and Depends naming the package
#   of every shared library the program links plus the hand-added ones, each once and each a
#   package dpkg knows;
# - its files: the two programs, desktop entry, icons, metainfo, copyright, changelog, manual
#   pages and bash completion in their places, nothing outside /usr;
# - unpacked into a scratch root: the icons are real images, appstreamcli accepts the installed
#   tree, the desktop entry's Exec resolves to the unpacked program, that program prints the
#   project's version, and it finds the unpacked window program to draw a timing chart.
# Inputs: DEB_DIR (holding the .deb), SCRATCH, APP_ID, EXECUTABLE, WINDOW_PROGRAM (below the
#         prefix), BASH_COMPLETION and ZSH_COMPLETION (the completion files below the prefix), ICON_NAME,
#         PROJECT_VERSION, HAND_DEPENDS, SECTION, SOURCE_DIR.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/test_support.cmake")

packaging_require_program(dpkg_deb dpkg-deb dpkg)
packaging_require_program(dpkg_query dpkg-query dpkg)
packaging_require_program(readelf readelf binutils)
packaging_require_program(ldd ldd libc-bin)
packaging_require_program(appstreamcli appstreamcli appstream)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
packaging_the_deb(deb "${DEB_DIR}")

# --- Control fields -------------------------------------------------------------------------

function(control_field var field)
  packaging_run(value "${dpkg_deb}" --field "${deb}" "${field}")
  string(STRIP "${value}" value)
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

control_field(version Version)
if(NOT version MATCHES "^${PROJECT_VERSION}(-[0-9]+)?$")
  packaging_fail("package version \"${version}\" is not the project's version ${PROJECT_VERSION}")
endif()
control_field(section Section)
if(NOT section STREQUAL SECTION)
  packaging_fail("package section \"${section}\", expected \"${SECTION}\"")
endif()
control_field(maintainer Maintainer)
if(NOT maintainer MATCHES "^[^<]+ <[^@>]+@[^>]+>$")
  packaging_fail("maintainer \"${maintainer}\" is not a name with an e-mail address")
endif()
control_field(description Description)
if(NOT description MATCHES "^([^\n]+)\n ([^\n]+)" OR CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  packaging_fail("description lacks a synopsis line and an extended description:\n${description}")
endif()

# Depends as a list of package names, versions and alternatives' markers dropped.
control_field(depends Depends)
string(REGEX REPLACE "\\([^)]*\\)" "" depends_names "${depends}")
string(REGEX REPLACE "[ \n]" "" depends_names "${depends_names}")
string(REPLACE "|" "," depends_names "${depends_names}")
string(REPLACE "," ";" depends_names "${depends_names}")

set(distinct_names ${depends_names})
list(REMOVE_DUPLICATES distinct_names)
if(NOT distinct_names STREQUAL depends_names)
  packaging_fail("Depends names a package twice: ${depends}")
endif()
find_program(apt_cache apt-cache NO_CACHE)
foreach(package IN LISTS depends_names)
  execute_process(COMMAND "${dpkg_query}" --show --showformat=. "${package}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0 AND apt_cache)
    execute_process(COMMAND "${apt_cache}" show "${package}"
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(NOT status EQUAL 0)
    packaging_fail("Depends names \"${package}\", which neither dpkg nor apt knows: ${depends}")
  endif()
endforeach()

string(REPLACE "," ";" hand_depends "${HAND_DEPENDS}")
foreach(package IN LISTS hand_depends)
  string(STRIP "${package}" package)
  if(NOT package IN_LIST depends_names)
    packaging_fail("Depends lacks ${package}: ${depends}")
  endif()
endforeach()

# --- Files ----------------------------------------------------------------------------------

set(binary "usr/bin/${EXECUTABLE}")
set(window_program "usr/${WINDOW_PROGRAM}")
set(desktop_entry "usr/share/applications/${APP_ID}.desktop")
set(png_icon "usr/share/icons/hicolor/64x64/apps/${ICON_NAME}.png")
set(svg_icon "usr/share/icons/hicolor/scalable/apps/${ICON_NAME}.svg")
set(metainfo "usr/share/metainfo/${APP_ID}.metainfo.xml")
set(mime_package "usr/share/mime/packages/${APP_ID}.xml")
set(documents "usr/share/doc/${EXECUTABLE}/copyright"
  "usr/share/doc/${EXECUTABLE}/changelog.Debian.gz"
  "usr/share/man/man1/${EXECUTABLE}.1.gz" "usr/share/man/ja/man1/${EXECUTABLE}.1.gz"
  "usr/${BASH_COMPLETION}" "usr/${ZSH_COMPLETION}")

packaging_run(listing "${dpkg_deb}" --contents "${deb}")
string(REGEX MATCHALL "\\./[^\n]*" paths "${listing}")
foreach(wanted IN ITEMS "${binary}" "${window_program}" "${desktop_entry}" "${png_icon}"
                       "${svg_icon}" "${metainfo}" "${mime_package}" ${documents})
  if(NOT "./${wanted}" IN_LIST paths)
    packaging_fail("the package lacks /${wanted}; it holds:\n${listing}")
  endif()
endforeach()
foreach(path IN LISTS paths)
  if(NOT path MATCHES "^\\./(usr(/.*)?)?$")
    packaging_fail("the package puts ${path} outside /usr")
  endif()
endforeach()

set(root "${SCRATCH}/root")
packaging_run(ignored "${dpkg_deb}" --extract "${deb}" "${root}")

# A PNG starts with its 8-byte signature and the IHDR chunk, whose width and height are the
# two 4-byte big-endian numbers from byte 16.
file(READ "${root}/${png_icon}" png_head LIMIT 24 HEX)
if(NOT png_head MATCHES "^89504e470d0a1a0a0000000d49484452")
  packaging_fail("/${png_icon} is not a PNG image")
endif()
string(SUBSTRING "${png_head}" 32 16 png_size)
if(NOT png_size STREQUAL "0000004000000040")
  packaging_fail("/${png_icon} is not 64 x 64 pixels (IHDR size ${png_size})")
endif()
file(READ "${root}/${svg_icon}" svg_text)
if(NOT svg_text MATCHES "<svg[ \n>]" OR NOT svg_text MATCHES "</svg>")
  packaging_fail("/${svg_icon} is not an SVG image")
endif()

packaging_run(report "${appstreamcli}" validate-tree --no-net "${root}")

# --- The shared libraries behind Depends ------------------------------------------------------

# Sets <var> to the package that holds <path>. Debian's merged /usr lets the loader find a library
# under /lib that dpkg registered under /usr/lib, or the other way round, so both are asked.
function(owning_package var path)
  file(REAL_PATH "${path}" real)
  set(candidates "${path}" "${real}")
  foreach(candidate IN ITEMS "${path}" "${real}")
    if(candidate MATCHES "^/usr(/.*)$")
      list(APPEND candidates "${CMAKE_MATCH_1}")
    else()
      list(APPEND candidates "/usr${candidate}")
    endif()
  endforeach()
  foreach(candidate IN LISTS candidates)
    execute_process(COMMAND "${dpkg_query}" --search "${candidate}"
      RESULT_VARIABLE status OUTPUT_VARIABLE owner ERROR_QUIET)
    if(status EQUAL 0 AND owner MATCHES "^([^:, ]+)")
      set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  packaging_fail("no installed package holds ${path}")
endfunction()

# Fails unless Depends names the package of every shared library that program links.
function(check_linked_packages program)
  packaging_run(dynamic "${readelf}" --dynamic "${root}/${program}")
  string(REGEX MATCHALL "Shared library: \\[[^]\n]+\\]" needed "${dynamic}")
  if(needed STREQUAL "")
    packaging_fail("/${program} links no shared library; readelf said:\n${dynamic}")
  endif()
  packaging_run(resolved "${ldd}" "${root}/${program}")
  string(REPLACE "\n" ";" resolved_lines "${resolved}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "^Shared library: \\[(.*)\\]$" "\\1" library "${entry}")
    set(library_path "")
    foreach(line IN LISTS resolved_lines)
      if(line MATCHES "^[ \t]*([^ \t]+) => (/[^ ]+)" AND CMAKE_MATCH_1 STREQUAL library)
        set(library_path "${CMAKE_MATCH_2}")
      endif()
    endforeach()
    if(library_path STREQUAL "")
      packaging_fail("the loader does not find ${library} for /${program}:\n${resolved}")
    endif()
    owning_package(package "${library_path}")
    if(NOT package IN_LIST depends_names)
      packaging_fail("/${program} links ${library} from package ${package}, "
        "which Depends does not name: ${depends}")
    endif()
  endforeach()
endfunction()

check_linked_packages("${binary}")
check_linked_packages("${window_program}")

# --- Starting the unpacked program from its desktop entry -------------------------------------

file(READ "${root}/${desktop_entry}" entry)
packaging_desktop_value(exec "${entry}" "Exec")
separate_arguments(exec_words UNIX_COMMAND "${exec}")
list(GET exec_words 0 command)
if(IS_ABSOLUTE "${command}")
  set(started "${root}${command}")
else()
  # The directories of a desktop session's PATH that a package may install into.
  set(started "")
  foreach(dir IN ITEMS usr/bin bin usr/games)
    if(EXISTS "${root}/${dir}/${command}" AND NOT IS_DIRECTORY "${root}/${dir}/${command}")
      set(started "${root}/${dir}/${command}")
      break()
    endif()
  endforeach()
endif()
if(started STREQUAL "" OR NOT EXISTS "${started}")
  packaging_fail("the desktop entry's Exec \"${exec}\" names no program of the package")
endif()

list(REMOVE_AT exec_words 0)
# The launcher puts the chosen files in place of %F; a menu start chooses none.
list(FILTER exec_words EXCLUDE REGEX "^%[a-zA-Z]$")
packaging_run(printed "${started}" ${exec_words} --version)
if(NOT printed MATCHES "^${EXECUTABLE} ${PROJECT_VERSION}\n")
  packaging_fail("`${exec} --version` printed \"${printed}\", "
    "expected a first line \"${EXECUTABLE} ${PROJECT_VERSION}\"")
endif()

# The unpacked command line starts the unpacked window program, in its installed place, to draw.
set(chart "${SCRATCH}/walk.svg")
packaging_run(ignored "${started}" timing --svg "${chart}" "${SOURCE_DIR}/examples/walk.msf")
file(READ "${chart}" chart_text)
if(NOT chart_text MATCHES "<svg[ \n>]")
  packaging_fail("`${exec} timing --svg` wrote no SVG chart: ${chart}")
endif()
