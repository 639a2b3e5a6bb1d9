# Shows that `man kanbelogen` and `LANG=ja_JP.UTF-8 man kanbelogen` work once the package is
# installed: the package is unpacked into a scratch root, man looks only there (MANPATH), and each
# reading must show that language's page. When the machine has no Japanese UTF-8 locale, one is
# compiled into the scratch folder (LOCPATH) from the locales package's sources, so that nothing
# outside the scratch folder changes.
# Inputs: DEB_DIR (holding the .deb), SCRATCH.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/test_support.cmake")

packaging_require_program(dpkg_deb dpkg-deb dpkg)
packaging_require_program(man man man-db)
packaging_the_deb(deb "${DEB_DIR}")

file(REMOVE_RECURSE "${SCRATCH}")
set(root "${SCRATCH}/root")
file(MAKE_DIRECTORY "${root}")
packaging_run(ignored "${dpkg_deb}" --extract "${deb}" "${root}")

set(japanese ja_JP.UTF-8)
set(locale_environment "")
execute_process(COMMAND locale -a OUTPUT_VARIABLE locales ERROR_QUIET)
string(TOLOWER "${locales}" locales)
if(NOT locales MATCHES "(^|\n)ja_jp\\.utf-?8(\n|$)")
  packaging_require_program(localedef localedef libc-bin)
  if(NOT EXISTS /usr/share/i18n/locales/ja_JP)
    packaging_fail("no ja_JP locale to read the Japanese page with (Debian package locales)")
  endif()
  file(MAKE_DIRECTORY "${SCRATCH}/locale")
  packaging_run(ignored "${localedef}" -i ja_JP -f UTF-8 "${SCRATCH}/locale/${japanese}")
  set(locale_environment "LOCPATH=${SCRATCH}/locale")
endif()

# Sets <var> to what `man kanbelogen` shows in locale lang, read from the unpacked package only.
function(read_manual var lang)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LANGUAGE
      --unset=LC_MESSAGES ${locale_environment} "LANG=${lang}"
      "MANPATH=${root}/usr/share/man" MANWIDTH=100 MANPAGER=cat PAGER=cat
      "${man}" kanbelogen
    RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    packaging_fail("`LANG=${lang} man kanbelogen` failed (${status}):\n${errors}")
  endif()
  set(${var} "${shown}" PARENT_SCOPE)
endfunction()

# Each reading: the locale, then texts that only that language's page shows.
read_manual(english C.UTF-8)
foreach(text IN ITEMS "KANBELOGEN(1)" "NAME" "SYNOPSIS" "EXIT STATUS" "kanbelogen convert")
  string(FIND "${english}" "${text}" at)
  if(at EQUAL -1)
    packaging_fail("`man kanbelogen` does not show \"${text}\":\n${english}")
  endif()
endforeach()

read_manual(japanese_page ${japanese})
foreach(text IN ITEMS "KANBELOGEN(1)" "名前" "書式" "終了ステータス" "kanbelogen convert")
  string(FIND "${japanese_page}" "${text}" at)
  if(at EQUAL -1)
    packaging_fail("`LANG=${japanese} man kanbelogen` does not show \"${text}\":\n${japanese_page}")
  endif()
endforeach()
if(japanese_page STREQUAL english)
  packaging_fail("`LANG=${japanese} man kanbelogen` shows the English page")
endif()
message(STATUS "man shows the installed English and Japanese pages")
