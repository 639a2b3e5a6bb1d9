#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "conversion/calibration.h"
#include "conversion/conversion.h"
#include "robot/file_system.h"
#include "robot/motion_loading.h"

namespace kanbelogen {

/// Standard input holds at most this much, as a motion file's loaded lines do.
inline constexpr std::size_t kStandardInputMaxBytes = kMotionByteLimit;

/// A motion script as the window would convert it, and the calibration chosen for it.
struct MotionInput {
  std::string script;  ///< UTF-8, lines ended by CR LF
  RobotCalibration calibration;
  std::string name;  ///< how messages name the motion: the path given, or "標準入力"
  /// The files read for it: the motion file or standard input's file, and the INI file. No
  /// command writes over one of them.
  std::vector<FileIdentity> readFiles;
};

/// Reads the motion that file names ("-" for standard input) and its calibration. A file loads
/// as the window loads it (its first 256 lines; a note on standard error when lines were cut);
/// standard input is taken whole with its line ends made CR LF, and fails when it cannot be read
/// or holds more than kStandardInputMaxBytes. On a failure writes the window's
/// message, prefixed by the name, to standard error and returns nothing.
std::optional<MotionInput> ReadMotionInput(const std::string& file,
                                           const CalibrationSource& calibration, Terminal& terminal,
                                           FileSystem& fileSystem);

/// The conversion of input. When the conversion stops at a line, writes its message, prefixed by
/// the motion's name, to standard error and returns nothing.
std::optional<ConversionResult> ConvertMotionInput(const MotionInput& input, Terminal& terminal);

/// The text of the motion file at path as the window loads it (its first 256 lines), with a
/// note on standard error when lines were cut. On a failure (no such file, a read error) writes
/// the load's message prefixed by the path to standard error and returns nothing.
std::optional<std::string> LoadMotionFileText(const std::string& path, Terminal& terminal,
                                              FileSystem& fileSystem);

/// As LoadMotionFileText, for the file at path read already: its text, or nothing after the
/// message on standard error.
std::optional<std::string> LoadedMotionText(const std::string& path, MotionFileText loaded,
                                            Terminal& terminal, FileSystem& fileSystem);

/// Text typed into the motion box: decoded like a file, every CR LF, lone LF and lone CR made
/// CR LF, with no line limit. UTF-8 bytes whose line ends are CR LF already become the text
/// without a copy.
std::string TypedMotionText(std::string bytes);

}  // namespace kanbelogen
