# The layers as the build enforces them: a source of each library may include the headers of the
# libraries it depends on, and an include of any other folder, or of Qt in the core, fails to
# compile with the compiler's "no such file". Each test compiles a one-line probe exactly as a
# source of the library is compiled (cmake/stray_include_test.cmake).

set(_kanbelogen_layer_script "${CMAKE_CURRENT_LIST_DIR}/stray_include_test.cmake")

# kanbelogen_add_include_test(TARGET HEADER header [QT] ALLOWED|FORBIDDEN)
# HEADER is a project header ("cli/command_line.h"), or with QT a Qt header (QString).
function(kanbelogen_add_include_test target)
  cmake_parse_arguments(ARG "QT;ALLOWED;FORBIDDEN" "HEADER" "" ${ARGN})
  # A probe of a header that does not exist would fail for the wrong reason.
  if(NOT ARG_QT AND NOT EXISTS "${PROJECT_SOURCE_DIR}/${ARG_HEADER}")
    message(FATAL_ERROR "include test of ${target}: ${ARG_HEADER} does not exist")
  endif()
  if(ARG_ALLOWED)
    set(name "layers.${target}.may_include.${ARG_HEADER}")
  else()
    set(name "layers.${target}.cannot_include.${ARG_HEADER}")
  endif()
  string(MAKE_C_IDENTIFIER "${name}" scratch)
  add_test(NAME "${name}"
    COMMAND "${CMAKE_COMMAND}"
      -DCOMPILE_COMMANDS=${PROJECT_BINARY_DIR}/compile_commands.json
      -DTARGET=${target} -DHEADER=${ARG_HEADER} -DANGLED=${ARG_QT}
      -DSCRATCH=${PROJECT_BINARY_DIR}/layer_tests/${scratch}
      -P "${_kanbelogen_layer_script}")
  set_tests_properties("${name}" PROPERTIES LABELS layers TIMEOUT 120)
  if(ARG_FORBIDDEN)
    # GCC: "cli/x.h: No such file or directory"; clang: "'cli/x.h' file not found".
    string(REGEX REPLACE "[.+]" "\\\\\\0" pattern "${ARG_HEADER}")
    set_tests_properties("${name}" PROPERTIES PASS_REGULAR_EXPRESSION
      "(^|[ \n])${pattern}: No such file or directory;'${pattern}' file not found")
  endif()
endfunction()

# The conversion: the standard library only.
kanbelogen_add_include_test(kanbelogen_conversion HEADER conversion/speed_code.h ALLOWED)
foreach(header IN ITEMS robot/file_system.h cli/command_line.h ui/text_box.h
                        preview/preview_chart_model.h)
  kanbelogen_add_include_test(kanbelogen_conversion HEADER ${header} FORBIDDEN)
endforeach()
kanbelogen_add_include_test(kanbelogen_conversion HEADER QString QT FORBIDDEN)

# The robot folder: the conversion (and ICU).
kanbelogen_add_include_test(kanbelogen_robot HEADER conversion/calibration.h ALLOWED)
foreach(header IN ITEMS cli/command_line.h ui/text_box.h preview/preview_chart_model.h)
  kanbelogen_add_include_test(kanbelogen_robot HEADER ${header} FORBIDDEN)
endforeach()
kanbelogen_add_include_test(kanbelogen_robot HEADER QString QT FORBIDDEN)

# The command line: the conversion and the robot folder.
kanbelogen_add_include_test(kanbelogen_cli HEADER robot/file_system.h ALLOWED)
foreach(header IN ITEMS ui/text_box.h preview/preview_chart_export.h)
  kanbelogen_add_include_test(kanbelogen_cli HEADER ${header} FORBIDDEN)
endforeach()
kanbelogen_add_include_test(kanbelogen_cli HEADER QString QT FORBIDDEN)

# The board side: the standard library only, data in and data out.
kanbelogen_add_include_test(kanbelogen_arduino HEADER arduino/board_catalog.h ALLOWED)
foreach(header IN ITEMS system/process_runner.h conversion/conversion.h robot/file_system.h
                        cli/command_line.h ui/text_box.h)
  kanbelogen_add_include_test(kanbelogen_arduino HEADER ${header} FORBIDDEN)
endforeach()
kanbelogen_add_include_test(kanbelogen_arduino HEADER QString QT FORBIDDEN)

# The system calls of building and uploading: the board side.
kanbelogen_add_include_test(kanbelogen_system HEADER arduino/board_job.h ALLOWED)
foreach(header IN ITEMS cli/command_line.h ui/text_box.h)
  kanbelogen_add_include_test(kanbelogen_system HEADER ${header} FORBIDDEN)
endforeach()
kanbelogen_add_include_test(kanbelogen_system HEADER QString QT FORBIDDEN)

if(TARGET kanbelogen_preview)
  # The motion preview: the conversion and Qt.
  kanbelogen_add_include_test(kanbelogen_preview HEADER conversion/motion_preview.h ALLOWED)
  kanbelogen_add_include_test(kanbelogen_preview HEADER QString QT ALLOWED)
  foreach(header IN ITEMS robot/file_system.h cli/command_line.h ui/text_box.h)
    kanbelogen_add_include_test(kanbelogen_preview HEADER ${header} FORBIDDEN)
  endforeach()
endif()

if(TARGET kanbelogen_player)
  # The serial player: the conversion's playback and Qt, nothing of the window or the command line.
  kanbelogen_add_include_test(kanbelogen_player HEADER conversion/motion_playback.h ALLOWED)
  kanbelogen_add_include_test(kanbelogen_player HEADER QSerialPort QT ALLOWED)
  foreach(header IN ITEMS robot/file_system.h cli/command_line.h ui/text_box.h
                          preview/preview_chart_model.h)
    kanbelogen_add_include_test(kanbelogen_player HEADER ${header} FORBIDDEN)
  endforeach()
endif()

# The command-line program: the command line, never the toolkit (the window program has it).
kanbelogen_add_include_test(kanbelogen HEADER cli/command_line.h ALLOWED)
foreach(header IN ITEMS ui/run_main_window.h preview/preview_chart_export.h
                        player/serial_player.h)
  kanbelogen_add_include_test(kanbelogen HEADER ${header} FORBIDDEN)
endforeach()
kanbelogen_add_include_test(kanbelogen HEADER QString QT FORBIDDEN)
