# Starts or ends the Wine prefix in which a cross build's tests run (cmake/KanbelogenWine.cmake),
# as a `cmake -P` script that runs in the prefix's environment (WINEPREFIX and the rest).
#
# MODE=start: compiles the locale LOCALE into LOCALES unless it is there, starts the prefix's
#   wineserver (ending one that an earlier run left), creates or updates the prefix (wineboot),
#   selects the null graphics driver, makes the user's Temp folder and, given ARDUINO_CORE, links that core into the prefix
#   user's %LOCALAPPDATA%\Arduino15 as the Arduino IDE installs its core (under the version of
#   its platform.txt); returns once the prefix is ready. The wineserver stays while programs come and go, and ends
#   by itself a minute after the last one.
# MODE=stop: ends the prefix's wineserver and waits until it has ended.
#
# Inputs: MODE, WINE, WINESERVER, LOCALEDEF, PREFIX, LOCALES, LOCALE, LOG, and ARDUINO_CORE
# (optional).
cmake_minimum_required(VERSION 3.25)

# Runs a command whose output goes to LOG. A file, not a pipe: a wineserver started in the
# background keeps its output open, and a pipe would not end while it runs.
function(run_logged what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_FILE "${LOG}.out"
    ERROR_FILE "${LOG}.err")
  file(READ "${LOG}.out" out)
  file(READ "${LOG}.err" err)
  file(APPEND "${LOG}" "$ ${ARGN}\n${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}${err}")
  endif()
endfunction()

if(MODE STREQUAL "start")
  file(MAKE_DIRECTORY "${LOCALES}")
  if(NOT EXISTS "${LOCALES}/${LOCALE}/LC_CTYPE")
    if(NOT LOCALEDEF)
      message(FATAL_ERROR "localedef is missing (Debian package libc-bin)")
    endif()
    string(REGEX MATCH "^[^.]+" language "${LOCALE}")
    string(REGEX REPLACE "^[^.]+\\." "" charset "${LOCALE}")
    if(NOT EXISTS "/usr/share/i18n/locales/${language}")
      message(FATAL_ERROR "the sources of the locale ${language} are missing "
        "(/usr/share/i18n/locales/${language}, Debian package locales)")
    endif()
    execute_process(COMMAND "${LOCALEDEF}" -i ${language} -f ${charset} "${LOCALES}/${LOCALE}"
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT EXISTS "${LOCALES}/${LOCALE}/LC_CTYPE")
      message(FATAL_ERROR "localedef could not compile ${LOCALE} (${status}):\n${out}${err}")
    endif()
  endif()
  file(MAKE_DIRECTORY "${PREFIX}")
  file(WRITE "${LOG}" "")
  string(TIMESTAMP started "%s")
  # A wineserver left by a test run that was broken off goes first; only this build uses it.
  execute_process(COMMAND "${WINESERVER}" --kill OUTPUT_QUIET ERROR_QUIET)
  run_logged("waiting for an earlier wineserver to end" "${WINESERVER}" --wait)
  run_logged("starting the wineserver" "${WINESERVER}" --persistent=60)
  run_logged("preparing the Wine prefix ${PREFIX}" "${WINE}" wineboot --init)
  # The prefix's first start may still be writing the registry: try again after a pause.
  foreach(attempt RANGE 1 3)
    execute_process(COMMAND "${WINE}" reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics
      /d null /f RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      break()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 2)
  endforeach()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "choosing the null graphics driver failed (${status})")
  endif()
  # Wine points TEMP at the user's Temp folder without making it.
  file(GLOB user_folders LIST_DIRECTORIES true "${PREFIX}/drive_c/users/*")
  foreach(user IN LISTS user_folders)
    if(IS_DIRECTORY "${user}" AND NOT user MATCHES "/Public$")
      file(MAKE_DIRECTORY "${user}/Temp")
    endif()
  endforeach()
  if(ARDUINO_CORE AND EXISTS "${ARDUINO_CORE}/platform.txt")
    file(STRINGS "${ARDUINO_CORE}/platform.txt" version REGEX "^version=" LIMIT_COUNT 1)
    string(REGEX REPLACE "^version=" "" version "${version}")
    file(GLOB local_folders LIST_DIRECTORIES true "${PREFIX}/drive_c/users/*/AppData/Local")
    list(FILTER local_folders EXCLUDE REGEX "/users/Public/")
    foreach(local IN LISTS local_folders)
      set(avr "${local}/Arduino15/packages/arduino/hardware/avr")
      file(MAKE_DIRECTORY "${avr}")
      if(NOT EXISTS "${avr}/${version}")
        file(CREATE_LINK "${ARDUINO_CORE}" "${avr}/${version}" SYMBOLIC)
      endif()
    endforeach()
  endif()
  string(TIMESTAMP ready "%s")
  math(EXPR seconds "${ready} - ${started}")
  message(STATUS "Wine prefix ${PREFIX} ready in ${seconds} s")
elseif(MODE STREQUAL "stop")
  # A wineserver that has already ended by itself is no failure.
  execute_process(COMMAND "${WINESERVER}" --kill OUTPUT_QUIET ERROR_QUIET)
  run_logged("waiting for the wineserver to end" "${WINESERVER}" --wait)
else()
  message(FATAL_ERROR "MODE must be start or stop, not \"${MODE}\"")
endif()
