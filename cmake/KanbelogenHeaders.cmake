# Include folders that hold one library's headers and nothing else.
#
# Sources include every header by its folder, "conversion/speed_code.h". Were the source root an
# include folder, any library could include any other folder's headers, and a core library could
# reach the command line or the window without anyone noticing. Instead each library gets a
# folder of its own in the build tree that holds only a link named after its source folder:
#
#   <build>/include/kanbelogen_conversion/conversion -> <source>/conversion
#
# A library sees its own headers and those of the libraries it links; an include of any other
# folder finds no such file and fails to compile (the stray-include tests show it).
#
# Windows makes symbolic links only with extra rights, and MSVC's "#pragma once" tells a header
# reached through a link from the same header reached by its own path (as Qt's generated moc
# files include it), so a build on Windows uses the source root as the include folder: the
# layers are then enforced by the Linux and macOS builds, CI among them, and by the Windows build
# made on Linux (the windows-cross preset), whose host makes the links.

# kanbelogen_expose_headers(TARGET [FOLDER folder])
# Makes the headers of FOLDER (default: the current source folder) the public include folder of
# TARGET, spelled "<folder name>/header.h".
function(kanbelogen_expose_headers target)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  get_filename_component(name "${ARG_FOLDER}" NAME)
  get_filename_component(parent "${ARG_FOLDER}" DIRECTORY)

  set(include_folder "${PROJECT_BINARY_DIR}/include/${target}")
  set(link "${include_folder}/${name}")
  set(linked OFF)
  if(NOT CMAKE_HOST_WIN32)
    file(MAKE_DIRECTORY "${include_folder}")
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" current)
      if(current STREQUAL ARG_FOLDER)
        set(linked ON)
      else()
        file(REMOVE "${link}")
      endif()
    endif()
    if(NOT linked)
      file(CREATE_LINK "${ARG_FOLDER}" "${link}" RESULT status SYMBOLIC)
      if(status EQUAL 0)
        set(linked ON)
      else()
        message(STATUS "${target}: cannot link ${link} (${status}); its include folder is "
          "${parent}, which does not keep the layers apart")
      endif()
    endif()
  endif()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
  endif()
  if(linked)
    target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${include_folder}>")
  else()
    target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${parent}>")
  endif()
endfunction()
