# Checks that the desktop knows motion script files as Kanbelogen's: with the MIME package and
# the desktop entry installed into a scratch data folder (XDG_DATA_DIRS), `xdg-mime query
# filetype` names the motion type for .msf files in any letter case and leaves other text files
# alone, and `xdg-mime query default` names Kanbelogen for the type. Without the package the same
# file is no motion script, so the answer comes from the package.
# Inputs: MIME_FILE, DESKTOP_FILE, APP_ID, MIME_TYPE, SOURCE_DIR, SCRATCH.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/test_support.cmake")

packaging_require_program(update_mime update-mime-database shared-mime-info)
packaging_require_program(update_desktop update-desktop-database desktop-file-utils)
packaging_require_program(xdg_mime xdg-mime xdg-utils)
# xdg-mime asks it outside a known desktop; it reads the shared MIME database.
packaging_require_program(mimetype mimetype libfile-mimeinfo-perl)

file(REMOVE_RECURSE "${SCRATCH}")
set(share "${SCRATCH}/share")
file(MAKE_DIRECTORY "${share}/mime/packages" "${share}/applications" "${SCRATCH}/home")
file(COPY_FILE "${MIME_FILE}" "${share}/mime/packages/${APP_ID}.xml")
file(COPY_FILE "${DESKTOP_FILE}" "${share}/applications/${APP_ID}.desktop")
packaging_run(ignored "${update_mime}" "${share}/mime")
packaging_run(ignored "${update_desktop}" "${share}/applications")

file(COPY_FILE "${SOURCE_DIR}/examples/walk.msf" "${SCRATCH}/walk.msf")
file(COPY_FILE "${SOURCE_DIR}/examples/walk.msf" "${SCRATCH}/WALK.MSF")
file(COPY_FILE "${SOURCE_DIR}/examples/手を振る.msf" "${SCRATCH}/手を振る.msf")
file(WRITE "${SCRATCH}/notes.txt" "not a motion\n")

# Asks xdg-mime as a desktop session without a known desktop would, with data_dirs as its
# XDG_DATA_DIRS and nothing of the user's own.
function(query var data_dirs)
  packaging_run(answer "${CMAKE_COMMAND}" -E env --unset=XDG_CURRENT_DESKTOP
    --unset=DESKTOP_SESSION --unset=KDE_FULL_SESSION --unset=GNOME_DESKTOP_SESSION_ID
    --unset=DE "XDG_DATA_DIRS=${data_dirs}" "XDG_DATA_HOME=${SCRATCH}/home/data"
    "XDG_CONFIG_HOME=${SCRATCH}/home/config" "XDG_CONFIG_DIRS=${SCRATCH}/home/config-dirs"
    "${xdg_mime}" query ${ARGN})
  string(STRIP "${answer}" answer)
  set(${var} "${answer}" PARENT_SCOPE)
endfunction()

foreach(motion IN ITEMS walk.msf WALK.MSF 手を振る.msf)
  query(type "${share}:/usr/share" filetype "${SCRATCH}/${motion}")
  if(NOT type STREQUAL MIME_TYPE)
    packaging_fail("xdg-mime gives ${motion} the type \"${type}\", expected ${MIME_TYPE}")
  endif()
endforeach()
query(type "${share}:/usr/share" filetype "${SCRATCH}/notes.txt")
if(NOT type STREQUAL "text/plain")
  packaging_fail("xdg-mime gives notes.txt the type \"${type}\", expected text/plain")
endif()
query(type "/usr/share" filetype "${SCRATCH}/walk.msf")
if(type STREQUAL MIME_TYPE)
  packaging_fail("without the MIME package walk.msf is still ${MIME_TYPE}: the test proves nothing")
endif()

query(application "${share}:/usr/share" default "${MIME_TYPE}")
if(NOT application STREQUAL "${APP_ID}.desktop")
  packaging_fail("xdg-mime names \"${application}\" to open ${MIME_TYPE}, "
    "expected ${APP_ID}.desktop")
endif()
