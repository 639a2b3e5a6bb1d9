# Makes the Windows installer and the ZIP from the build's installation (cmake -P).
#
# Installs BUILD into STAGE/Kanbelogen (the programs and libraries stripped with STRIP), lists the installed files into
# FILES, the NSIS include that kanbelogen.nsi installs and uninstalls exactly them with, runs
# MAKENSIS on SCRIPT to write SETUP, and packs the same folder into ZIP.
#
# Inputs: BUILD, STAGE, STRIP, MAKENSIS, SCRIPT, FILES, SETUP, ZIP.
cmake_minimum_required(VERSION 3.25)

if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis is missing (Debian package nsis; make windows installs it)")
endif()
set(root "${STAGE}/Kanbelogen")
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${root}" --strip
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD} into ${root} failed (${status})")
endif()

# Qt's libraries and MinGW's runtime come with their symbols, which no user needs.
file(GLOB_RECURSE libraries "${root}/*.dll")
foreach(library IN LISTS libraries)
  execute_process(COMMAND "${STRIP}" --strip-unneeded "${library}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "stripping ${library} failed (${status})")
  endif()
endforeach()

# Windows' separators in the installer's paths; the folders deepest first for the uninstaller.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
list(SORT files)
set(install "!macro KANBELOGEN_INSTALL_FILES\n")
set(uninstall "!macro KANBELOGEN_UNINSTALL_FILES\n")
set(folders "")
set(bytes 0)
set(last_folder "-")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  string(REPLACE "/" "\\" windows_file "${file}")
  string(REPLACE "/" "\\" windows_folder "${folder}")
  if(NOT folder STREQUAL last_folder)
    if(folder)
      string(APPEND install "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
    else()
      string(APPEND install "  SetOutPath \"$INSTDIR\"\n")
    endif()
    set(last_folder "${folder}")
  endif()
  string(APPEND install "  File \"${root}/${file}\"\n")
  string(APPEND uninstall "  Delete \"$INSTDIR\\${windows_file}\"\n")
  while(folder)
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
  file(SIZE "${root}/${file}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND uninstall "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
file(WRITE "${FILES}" "!define INSTALLED_KB ${kilobytes}\n${install}  SetOutPath \"$INSTDIR\"\n!macroend\n${uninstall}!macroend\n")

get_filename_component(packages "${SETUP}" DIRECTORY)
file(MAKE_DIRECTORY "${packages}")
execute_process(COMMAND "${MAKENSIS}" -INPUTCHARSET UTF8 -V2 "${SCRIPT}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "makensis failed (${status})")
endif()
file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip Kanbelogen
  WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "packing ${ZIP} failed (${status})")
endif()
message(STATUS "${SETUP}\n${ZIP}\n${kilobytes} KiB installed")
