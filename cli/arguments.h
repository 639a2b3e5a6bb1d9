#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "conversion/chart_export.h"
#include "sketch/sketch_options.h"

namespace kanbelogen {

/// The subcommands of the command line; kNone stands for the program's own options.
enum class Subcommand {
  kNone,
  kConvert,
  kCheck,
  kTiming,
  kUpload,
  kBoards,
  kPlay,
  kPose,
  kPorts,
  kMonitor,
};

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

/// How a library sketch, several motions in one, chooses what to play, as the command line asks:
/// the texts are read against the motions' names once the motions are known.
struct LibraryArguments {
  enum class Method { kSerial, kPins, kSequence };
  Method method = Method::kSerial;
  /// --choose, --choose-port, --sequence or --once was given: the sketch is a library even of
  /// one motion.
  bool asked = false;
  std::optional<std::string> commandPort;  ///< --choose-port
  std::string pins;                        ///< --choose pins MAP: "2=bow,3=walk"
  std::string sequence;                    ///< --sequence ORDER: "bow,walk,walk"
  bool once = false;                       ///< --once
};

/// `convert`: one motion to the sketch text, or several to a library sketch.
struct ConvertArguments {
  ConversionMode mode = ConversionMode::kWired;
  CalibrationSource calibration;
  /// sketch.serialPort holds --serial, or the default when serial is not given.
  SketchOptions sketch;
  /// --board (or --fqbn): the board of boards.txt the sketch is for; it chooses the serial port
  /// when
  /// --serial is not given, and a given one must be the board's.
  std::optional<std::string> board;
  /// --serial, as given.
  std::optional<std::string> serial;
  /// --core: the folder of the Arduino AVR core whose boards.txt names the board; without it the
  /// installed core (ChooseArduinoCore).
  std::optional<std::string> core;
  /// --bridge: write the bridge sketch for board at sketch.baud instead of converting a motion;
  /// file is then empty.
  bool bridge = false;
  std::string file;  ///< "-" for standard input
  /// The files after file. With any of them, with library.asked, or with a robot folder as
  /// file, the sketch is a library of every motion given (a folder's in list order).
  std::vector<std::string> moreFiles;
  LibraryArguments library;
  /// --output-dir: the sketch (--sketch or --bridge) goes to outputDir/NAME/NAME.ino, NAME being
  /// sketchName, instead of standard output.
  std::optional<std::string> outputDir;
  std::optional<std::string> sketchName;  ///< --name; only with outputDir
  bool force = false;                     ///< --force: outputDir's sketch may be replaced
};

/// `check`: every motion of a robot folder against a board.
struct CheckArguments {
  std::string board = "uno";        ///< as given to --board (or --fqbn): an id of boards.txt
  std::optional<std::string> core;  ///< --core, as for convert
  bool flash = false;
  std::string folder;
};

/// `upload`: motions as a whole sketch, a sketch of the user's own or the bridge, built and
/// written to a board.
struct UploadArguments {
  /// The motion and the sketch's options; convert.board is always set and convert.sketch.sketch
  /// is true.
  ConvertArguments convert;
  /// --port (or -p): the serial port the board hangs on (/dev/ttyACM0); empty: the port of the one
  /// board of its kind plugged in
  std::string port;
  /// An option that only a motion's sketch takes (--baud, --wireless, --robot, --flash ...): with
  /// none, one operand may be a sketch of the user's own (FILE.ino, or a sketch folder), which
  /// is built as it is. convert.bridge: the bridge sketch, at convert.sketch.baud.
  bool motionOptions = false;
};

/// `boards`: the boards of the installed core.
struct BoardsArguments {
  bool json = false;                ///< --json: for scripts
  std::optional<std::string> core;  ///< --core, as for convert
};

/// `ports`: the serial ports and the boards plugged into them.
struct PortsArguments {
  bool json = false;                ///< --json: for scripts
  std::optional<std::string> core;  ///< --core: the core whose boards are matched first
};

/// How the lines `monitor` sends end: --line-end lf, cr, crlf or none.
enum class LineEnd { kLf, kCr, kCrLf, kNone };

/// `monitor`: what a board sends on a serial port, and the lines typed sent to it.
struct MonitorArguments {
  std::string port;                ///< --port (or -p); empty: the port of the one board plugged in
  uint32_t baud = 9600;            ///< --baud, the Arduino IDE's serial monitor's first rate
  LineEnd lineEnd = LineEnd::kLf;  ///< --line-end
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

/// `play`: one motion sent to the robot over a serial port, frame by frame at the sketch's times.
struct PlayArguments {
  ConversionMode mode = ConversionMode::kWired;
  CalibrationSource calibration;
  std::string port;  ///< --port (or -p); empty: the port of the one board plugged in
  uint32_t baud = 0;
  int64_t startDelayMs = 0;  ///< waited after opening the port, before the first frame
  std::string file;          ///< "-" for standard input
};

/// `pose`: the pose one motion holds at one of its lines, sent to the robot over a serial port.
struct PoseArguments {
  ConversionMode mode = ConversionMode::kWired;
  CalibrationSource calibration;
  std::string port;          ///< empty only with dryRun
  uint32_t baud = 0;         ///< 0 only with dryRun
  int64_t startDelayMs = 0;  ///< waited after opening the port, before the frames
  /// --dry-run: the frames' bytes go to standard output, and no port is opened.
  bool dryRun = false;
  std::string file;   ///< "-" for standard input
  int lineIndex = 0;  ///< LINE, counted from 0 as the conversion's messages count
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
using ParsedArguments =
    std::variant<HelpRequest, VersionRequest, ConvertArguments, CheckArguments, TimingArguments,
                 UploadArguments, BoardsArguments, PlayArguments, PoseArguments, PortsArguments,
                 MonitorArguments, UsageError>;

/// Parses the arguments after the program name. Options take their value as the next argument or
/// after "="; "--" ends the options; a lone "-" is standard input. Never throws.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

/// The usage text of the program (kNone) or of one subcommand, ending with a line end.
std::string UsageText(Subcommand topic);

}  // namespace kanbelogen
