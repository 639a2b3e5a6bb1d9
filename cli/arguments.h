#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/board.h"
#include "cli/sketch_options.h"
#include "conversion/chart_export.h"

namespace kanbelogen {

/// The subcommands of the command line; kNone stands for the program's own options.
enum class Subcommand { kNone, kConvert, kCheck, kTiming };

/// Where a single motion's calibration comes from.
struct CalibrationSource {
  enum class Kind {
    kMotionFolder,  ///< the INI file beside the motion file, chosen as a drop would choose it
    kRobotFolder,   ///< the INI file of folder
    kNone,          ///< no calibration: every entry unfilled
  };
  Kind kind = Kind::kMotionFolder;
  std::string folder;  ///< kRobotFolder only
};

/// `convert`: one motion to the sketch text.
struct ConvertArguments {
  ConversionMode mode = ConversionMode::kWired;
  CalibrationSource calibration;
  SketchOptions sketch;
  std::string file;  ///< "-" for standard input
};

/// `check`: every motion of a robot folder against a board.
struct CheckArguments {
  const Board* board = nullptr;
  bool flash = false;
  std::string folder;
};

/// One chart that `timing` is asked to draw.
struct ChartRequest {
  ChartFormat format = ChartFormat::kSvg;
  std::string path;
};

/// `timing`: the played lines of one motion with their delays.
struct TimingArguments {
  CalibrationSource calibration;
  std::vector<ChartRequest> charts;
  std::string file;  ///< "-" for standard input
};

/// `--help` of the program (topic kNone) or of one subcommand.
struct HelpRequest {
  Subcommand topic = Subcommand::kNone;
};

/// `--version`.
struct VersionRequest {};

/// A command line that cannot run: what is wrong, and whose usage to show.
struct UsageError {
  std::string message;
  Subcommand topic = Subcommand::kNone;
};

/// What the arguments ask for.
using ParsedArguments = std::variant<HelpRequest, VersionRequest, ConvertArguments, CheckArguments,
                                     TimingArguments, UsageError>;

/// Parses the arguments after the program name. Options take their value as the next argument or
/// after "="; "--" ends the options; a lone "-" is standard input. Never throws.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

/// The usage text of the program (kNone) or of one subcommand, ending with a line end.
std::string UsageText(Subcommand topic);

}  // namespace kanbelogen
