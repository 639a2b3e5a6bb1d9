/*
 * Builds the text of a library sketch, one Arduino sketch holding several motions, from the
 * arguments of a command line. PrepareLibrarySketch runs the steps in order: read the scripts,
 * convert each, read the choice of how motions are started, place the tables and write the sketch.
 * A step that fails puts its message on standard error and ends the run with no source. The
 * scripts, the names and the converted motions share one index, so their order must stay the same
 * throughout.
 */
#include "cli/library_sketch_source.h"

#include "arduino/board_serial_ports.h"
#include "arduino/terminal_text.h"
#include "cli/error_report.h"
#include "cli/motion_source.h"
#include "cli/robot_folder_reading.h"
#include "sketch/library_names.h"
#include "sketch/library_size.h"

namespace kanbelogen {
namespace {

/// A motion file of the library, read: where it came from, and its text and calibration.
struct LibraryScript {
  // Kept as the user typed it, or as the folder's listing gives it, because errors and warnings
  // begin with it.
  std::string path;  ///< as messages name it
  std::string fileName;
  std::string script;
  RobotCalibration calibration;
};

// Cuts at the last slash or backslash, so "/show/wave.msf" gives "wave.msf". A path without either
// is returned unchanged.
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Note(Terminal& terminal, const std::string& message) {
  terminal.standardError += "kanbelogen: " + VisibleOnTerminal(message) + "\n";
}

/// The motion files of the robot folder, in list order, with the folder's calibration or the
/// one the arguments name instead.
std::optional<std::vector<LibraryScript>> ReadFolderScripts(const ConvertArguments& arguments,
                                                            Terminal& terminal,
                                                            FileSystem& fileSystem) {
  // The folder is read in full even when another calibration replaces its own, since its motion
  // list comes from the same reading. A folder that fails to read therefore fails with --no-robot
  // too.
  const auto folder = ReadRobotFolder(arguments.file, terminal, fileSystem);
  if (!folder) return std::nullopt;
  if (folder->motions.empty()) {
    terminal.standardError +=
        VisibleOnTerminal(arguments.file) + ": モーションファイルがありません\n";
    return std::nullopt;
  }
  RobotCalibration calibration = folder->calibration;
  // Of the calibration kinds, kNone empties the calibration and kRobotFolder takes the one of
  // another folder; with any other kind the folder's own stays.
  if (arguments.calibration.kind == CalibrationSource::Kind::kNone) calibration = {};
  if (arguments.calibration.kind == CalibrationSource::Kind::kRobotFolder) {
    const auto robot = ReadRobotFolder(arguments.calibration.folder, terminal, fileSystem);
    if (!robot) return std::nullopt;
    calibration = robot->calibration;
  }
  std::vector<LibraryScript> scripts;
  for (const MotionEntry& motion : folder->motions) {
    auto text = LoadMotionFileText(motion.path, terminal, fileSystem);
    // One unreadable motion gives up the whole list, so a sketch never silently lacks a motion.
    if (!text) return std::nullopt;
    scripts.push_back({motion.path, motion.name, std::move(*text), calibration});
  }
  return scripts;
}

std::optional<std::vector<LibraryScript>> ReadScripts(const ConvertArguments& arguments,
                                                      Terminal& terminal, FileSystem& fileSystem) {
  // Only a folder given alone is expanded into its motions. Beside other paths it is handled like
  // a motion file.
  if (arguments.moreFiles.empty() && fileSystem.IsFolder(arguments.file)) {
    return ReadFolderScripts(arguments, terminal, fileSystem);
  }
  std::vector<std::string> files{arguments.file};
  files.insert(files.end(), arguments.moreFiles.begin(), arguments.moreFiles.end());
  std::vector<LibraryScript> scripts;
  for (const std::string& file : files) {
    // The calibration is worked out anew for each file, so files from different robot folders can
    // go into one sketch.
    auto input = ReadMotionInput(file, arguments.calibration, terminal, fileSystem);
    if (!input) return std::nullopt;
    scripts.push_back(
        {file, FileNameOf(file), std::move(input->script), std::move(input->calibration)});
  }
  return scripts;
}

/// The choice the arguments ask for, read against names; nothing after saying why.
std::optional<LibraryChoice> ReadChoice(const LibraryArguments& arguments,
                                        std::span<const std::string> names,
                                        const BoardDefinition* board, const SketchOptions& options,
                                        Terminal& terminal) {
  LibraryChoice choice;
  switch (arguments.method) {
    case LibraryArguments::Method::kSerial: {
      choice.method = LibraryChoice::Method::kSerial;
      const std::optional<BridgePorts> ports = board ? BridgePortsOf(*board) : std::nullopt;
      // An explicit --choose-port wins, then the port that links the board to the computer, then
      // "Serial" when no board or no such port is known.
      choice.commandPort = arguments.commandPort.value_or(ports ? ports->computer : "Serial");
      // Without a board there is nothing to check the port against, so the name is taken as given.
      if (board) {
        if (const auto checked = CheckSketchSerialPort(*board, choice.commandPort); !checked) {
          Note(terminal, "--choose-port: " + checked.failure().message);
          return std::nullopt;
        }
      }
      return choice;
    }
    case LibraryArguments::Method::kPins: {
      choice.method = LibraryChoice::Method::kPins;
      // The pins of the serial port that carries the robot's frames are in use, and
      // ParsePinButtons gets them to refuse a button there.
      const std::vector<int> taken = RobotPortPins(board, options.serialPort);
      auto buttons = ParsePinButtons(arguments.pins, names, taken);
      if (!buttons) {
        Note(terminal, "--choose pins: " + buttons.failure().message);
        return std::nullopt;
      }
      choice.buttons = std::move(*buttons);
      return choice;
    }
    case LibraryArguments::Method::kSequence: {
      choice.method = LibraryChoice::Method::kSequence;
      choice.once = arguments.once;
      // The names are passed along so that an entry can be a motion's number or its name; the
      // result holds indexes counted from 0.
      auto sequence = ParseSequence(arguments.sequence, names);
      if (!sequence) {
        Note(terminal, "--sequence: " + sequence.failure().message);
        return std::nullopt;
      }
      choice.sequence = std::move(*sequence);
      return choice;
    }
  }
  // Every case above returns, so this is reached only by a value outside the enumerators.
  return std::nullopt;
}

}  // namespace

// The disk is asked last, and only for a whole sketch when nothing else has already settled the
// answer.
bool AsksForLibrary(const ConvertArguments& arguments, bool wholeSketch, FileSystem& fileSystem) {
  return !arguments.moreFiles.empty() || arguments.library.asked ||
         (wholeSketch && fileSystem.IsFolder(arguments.file));
}

std::optional<LibrarySketchSource> PrepareLibrarySketch(const ConvertArguments& arguments,
                                                        const BoardDefinition* board,
                                                        const SketchOptions& options,
                                                        Terminal& terminal, FileSystem& fileSystem,
                                                        int& status) {
  // Set first so that each early return below carries it. Only a bad choice changes it to the
  // usage status, and success is set at the very end.
  status = kExitFailure;
  const auto scripts = ReadScripts(arguments, terminal, fileSystem);
  if (!scripts) return std::nullopt;
  std::vector<std::string> fileNames;
  for (const LibraryScript& script : *scripts) fileNames.push_back(script.fileName);
  // Made from all file names at once, giving one name for each script in the same order. A name
  // may differ from its file's, as motion_2 does for a Japanese file name.
  const std::vector<std::string> names = LibraryMotionNames(fileNames);

  LibrarySketchSource source;
  source.options = options;
  for (std::size_t at = 0; at < scripts->size(); ++at) {
    const LibraryScript& script = (*scripts)[at];
    ConversionResult result = ConvertMotion(script.script, script.calibration);
    if (result.failure) {
      ReportError(terminal, script.path, result.failure->message);
      return std::nullopt;
    }
    // A script can convert without failure and still hold no pose, for example one that has only a
    // "D0=1" line. It would leave the library with an empty table.
    if (result.servoFrames.empty()) {
      ReportError(terminal, script.path, "ポーズ行がないため、ライブラリに入れられません。");
      return std::nullopt;
    }
    source.motions.push_back({script.fileName, names[at], std::move(result)});
  }

  // Read after the conversion, so a motion that does not convert is reported before a bad choice.
  const auto choice = ReadChoice(arguments.library, names, board, options, terminal);
  if (!choice) {
    status = kExitUsage;
    return std::nullopt;
  }
  const auto placement = PlaceLibraryTables(source.motions, arguments.mode, board, options.flash);
  if (!placement) {
    Note(terminal, placement.failure().message);
    return std::nullopt;
  }
  // The message reads the board's name and RAM through the pointer, so it relies on a move to
  // flash being reported only when a board was given.
  if (placement->movedToFlash) {
    Note(terminal, "テーブル " + std::to_string(placement->tableBytes) + " B は " + board->name +
                       " の RAM " + std::to_string(board->ramBytes.value_or(0)) +
                       " B に収まらないため、フラッシュに置きます。");
  }
  // The placement has the last word on flash, whatever the options asked for, and the sketch is
  // written from these options.
  source.options.flash = placement->flash;
  // The warnings wait until nothing can fail any more, so a refused run shows the reason for its
  // refusal without them.
  for (std::size_t at = 0; at < scripts->size(); ++at) {
    ReportBoardValues(terminal, (*scripts)[at].path, source.motions[at].result);
  }
  // A motion left out of the choice is only noted. Its table still goes into the sketch and takes
  // up room.
  for (std::size_t motion : UnplayedMotions(*choice, source.motions.size())) {
    Note(terminal, source.motions[motion].fileName + " (" + source.motions[motion].name +
                       ") はどのボタンにも順番にも入っていないため、再生されません。");
  }
  source.text = WriteLibrarySketch(source.motions, arguments.mode, source.options, *choice);
  status = kExitSuccess;
  return source;
}

}  // namespace kanbelogen
