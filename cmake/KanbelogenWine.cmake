# Runs the Windows programs of a cross build under Wine, so that CTest tests them on this Linux
# machine (Debian's wine and wine64 packages).
#
# Every program runs in one Wine prefix of the build tree, on a Japanese Windows: the system's
# ANSI code page is 932, as on the machines the robot's tools are used on. Wine takes that from
# the Unix locale, so a ja_JP.UTF-8 locale is compiled into the build tree (localedef, with the
# sources of Debian's locales package) instead of asking the machine to have one installed.
# No display is used: DISPLAY and WAYLAND_DISPLAY are cleared and the prefix is given Wine's
# null graphics driver. Debian's Arduino AVR core (arduino-core-avr) stands in the prefix where
# the Arduino IDE installs its core on Windows, which is where the Windows build looks for it.
#
# The fixture "wine" starts the prefix's wineserver before the first test and ends it after the
# last (cmake/wine_prefix.cmake); tests that run a program under Wine require it.

find_program(KANBELOGEN_WINE wine)
find_program(KANBELOGEN_WINESERVER wineserver)
find_program(KANBELOGEN_LOCALEDEF localedef)
find_program(KANBELOGEN_SCRIPT script)
if(NOT KANBELOGEN_WINE OR NOT KANBELOGEN_WINESERVER)
  message(FATAL_ERROR "The Windows tests run under Wine: install Debian's wine and wine64 "
    "packages (make test-windows does), or configure with -DKANBELOGEN_BUILD_TESTS=OFF")
endif()

set(KANBELOGEN_WINE_PREFIX "${PROJECT_BINARY_DIR}/wine/prefix")
set(KANBELOGEN_WINE_LOCALES "${PROJECT_BINARY_DIR}/wine/locales")
set(KANBELOGEN_WINE_LOCALE "ja_JP.UTF-8")

# The environment of every Wine process of the build, the wineserver's included.
set(KANBELOGEN_WINE_ENVIRONMENT
  --unset=DISPLAY --unset=WAYLAND_DISPLAY
  "WINEPREFIX=${KANBELOGEN_WINE_PREFIX}"
  "WINEDEBUG=-all"
  # No Mono or Gecko installer (no program of ours needs .NET or a browser), and no menu entries
  # for the prefix's programs in the desktop of the user who runs the tests.
  "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d"
  "LOCPATH=${KANBELOGEN_WINE_LOCALES}"
  "LC_ALL=${KANBELOGEN_WINE_LOCALE}")

# With the Qt built for Windows (cross-builds/qt.sh), the programs load its libraries and
# plugins, and MinGW's runtime, from a folder of the build (packaging/windows). Wine keeps the
# QT_ variables of Linux from its programs and gives them WINEQT_ ones as QT_ ones instead.
if(KANBELOGEN_WINDOWS_QT)
  set(KANBELOGEN_WINDOWS_RUNTIME "${PROJECT_BINARY_DIR}/windows-runtime")
  list(APPEND KANBELOGEN_WINE_ENVIRONMENT "WINEPATH=Z:${KANBELOGEN_WINDOWS_RUNTIME}/bin"
    "WINEQT_PLUGIN_PATH=Z:${KANBELOGEN_WINDOWS_RUNTIME}/plugins"
    # Qt's offscreen platform, which the window tests run on, reads its fonts from a folder on
    # Windows: Debian's Japanese gothic fonts (fonts-noto-cjk) are that folder's.
    "WINEQT_QPA_FONTDIR=Z:/usr/share/fonts/opentype/noto")
endif()

# CTest runs each Windows program through this, and so do the tests' scripts (EMULATOR).
set(CMAKE_CROSSCOMPILING_EMULATOR
  "${CMAKE_COMMAND};-E;env;${KANBELOGEN_WINE_ENVIRONMENT};${KANBELOGEN_WINE}")

set(_kanbelogen_wine_script "${CMAKE_CURRENT_LIST_DIR}/wine_prefix.cmake")
set(_kanbelogen_wine_arguments
  -DWINE=${KANBELOGEN_WINE} -DWINESERVER=${KANBELOGEN_WINESERVER}
  -DLOCALEDEF=${KANBELOGEN_LOCALEDEF} -DPREFIX=${KANBELOGEN_WINE_PREFIX}
  -DLOCALES=${KANBELOGEN_WINE_LOCALES} -DLOCALE=${KANBELOGEN_WINE_LOCALE}
  -DLOG=${PROJECT_BINARY_DIR}/wine/wineserver.log
  -DARDUINO_CORE=/usr/share/arduino/hardware/arduino/avr)

# The first start of a prefix takes Wine some seconds (and a minute on a slow machine).
add_test(NAME wine_start
  COMMAND "${CMAKE_COMMAND}" -E env ${KANBELOGEN_WINE_ENVIRONMENT}
    "${CMAKE_COMMAND}" -DMODE=start ${_kanbelogen_wine_arguments} -P "${_kanbelogen_wine_script}")
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 600 LABELS wine)
add_test(NAME wine_stop
  COMMAND "${CMAKE_COMMAND}" -E env ${KANBELOGEN_WINE_ENVIRONMENT}
    "${CMAKE_COMMAND}" -DMODE=stop ${_kanbelogen_wine_arguments} -P "${_kanbelogen_wine_script}")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 120 LABELS wine)

# kanbelogen_emulator_test_properties(TEST...): the tests run under Wine.
function(kanbelogen_emulator_test_properties)
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED wine)
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS wine)
endfunction()

# kanbelogen_emulator_terminal_command(OUT TARGET [ARGUMENT...]): in OUT, the command that runs
# TARGET's program with the arguments under Wine with a pseudo-terminal (script, of Debian's bsdutils) as its standard input, where
# Wine gives it a console. Its output goes to a file, shown when it has ended, so that it reads
# as plain text; the command ends with the program's exit status.
function(kanbelogen_emulator_terminal_command out target)
  if(NOT KANBELOGEN_SCRIPT)
    message(FATAL_ERROR "script is missing (Debian package bsdutils)")
  endif()
  set(log "${CMAKE_CURRENT_BINARY_DIR}/${target}.terminal.log")
  set(words "")
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR ITEMS "$<TARGET_FILE:${target}>" ${ARGN})
    string(REPLACE "'" "'\\''" word "${word}")
    string(APPEND words "'${word}' ")
  endforeach()
  # Lines, not semicolons, between the shell's commands: a semicolon would split a CMake list.
  string(APPEND words "> '${log}' 2>&1\nstatus=$?\ncat '${log}'\nexit $status")
  set(${out} "${KANBELOGEN_SCRIPT}" --quiet --return --command "${words}" /dev/null PARENT_SCOPE)
endfunction()
