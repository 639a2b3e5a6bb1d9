# Checks the desktop entry: it passes desktop-file-validate without a remark, starts the program
# with the files chosen in a file manager (%F), opens motion script files (MIME_TYPE), names the
# installed icon, sits in the Development and Electronics menus, and greets Japanese users in
# Japanese.
# Inputs: DESKTOP_FILE, EXECUTABLE, ICON_NAME, MIME_TYPE.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/test_support.cmake")

packaging_require_program(validator desktop-file-validate desktop-file-utils)
packaging_run(remarks "${validator}" "${DESKTOP_FILE}")
if(NOT remarks STREQUAL "")
  packaging_fail("desktop-file-validate has remarks:\n${remarks}")
endif()

file(READ "${DESKTOP_FILE}" entry)
packaging_desktop_value(exec "${entry}" "Exec")
if(NOT exec STREQUAL "${EXECUTABLE} %F")
  packaging_fail("Exec is \"${exec}\", expected \"${EXECUTABLE} %F\"")
endif()
packaging_desktop_value(types "${entry}" "MimeType")
if(NOT ";${types};" MATCHES ";${MIME_TYPE};")
  packaging_fail("MimeType \"${types}\" lacks ${MIME_TYPE}")
endif()
packaging_desktop_value(icon "${entry}" "Icon")
if(NOT icon STREQUAL ICON_NAME)
  packaging_fail("Icon is \"${icon}\", expected the installed icon's name \"${ICON_NAME}\"")
endif()
packaging_desktop_value(categories "${entry}" "Categories")
foreach(category IN ITEMS Development Electronics)
  if(NOT ";${categories};" MATCHES ";${category};")
    packaging_fail("Categories \"${categories}\" lack ${category}")
  endif()
endforeach()
# Japanese text is made of characters beyond ASCII: something must be left once ASCII is removed.
foreach(key IN ITEMS "Name[ja]" "Comment[ja]")
  packaging_desktop_value(value "${entry}" "${key}")
  string(REGEX REPLACE "[ -~]" "" beyond_ascii "${value}")
  if(beyond_ascii STREQUAL "")
    packaging_fail("${key} is \"${value}\", expected a Japanese text")
  endif()
endforeach()
