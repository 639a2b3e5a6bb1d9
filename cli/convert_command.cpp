/*
 * Turns parsed arguments into one of three sketches and an exit status: a bridge for a board, a
 * library of several motions, or a single motion. RunConvert tries them in that order and returns
 * from the first that applies. A named board is looked up before any motion is read, because the
 * options derived from it replace the command line's in the later steps. Finished text goes to a
 * sketch folder or into the Terminal's output buffer, while messages gather in its error buffer.
 */
#include "cli/convert_command.h"

#include <utility>

#include "arduino/board_serial_ports.h"
#include "arduino/terminal_text.h"
#include "cli/board_sketch_options.h"
#include "cli/error_report.h"
#include "cli/installed_boards.h"
#include "cli/library_sketch_source.h"
#include "cli/motion_source.h"
#include "cli/sketch_folder_output.h"
#include "conversion/conversion.h"
#include "sketch/bridge_sketch.h"
#include "sketch/sketch_writer.h"

namespace kanbelogen {

namespace {

// Needs arguments.board to hold a value, since it is dereferenced without a test. A failed lookup
// returns the status that LookUpBoard chose; a board without usable ports is a usage error.
int WriteBridge(const ConvertArguments& arguments, Terminal& terminal, FileSystem& fileSystem) {
  const BoardLookup lookup =
      LookUpBoard(*arguments.board, Subcommand::kConvert, terminal, arguments.core);
  if (!lookup.board) return lookup.failureStatus;
  const std::optional<BridgePorts> ports = BridgePortsOf(*lookup.board);
  if (!ports) {
    terminal.standardError += "kanbelogen: " + VisibleOnTerminal(lookup.board->name) +
                              " にはブリッジに使えるシリアルポートがありません。\n";
    return kExitUsage;
  }
  // A baud rate that was not given is passed on as 0.
  std::string text = WriteBridgeSketch(lookup.board->name, ports->computer, ports->controller,
                                       arguments.sketch.baud.value_or(0));
  if (arguments.outputDir) {
    return WriteSketchFolder(arguments, SketchKind::kBridge, text, {}, terminal, fileSystem);
  }
  terminal.standardOutput += text;
  return kExitSuccess;
}

/// Adds text to what the command writes on standard output; the text itself becomes it when
/// nothing came before, so that a result of megabytes is not copied once more.
void AddOutput(Terminal& terminal, std::string text) {
  if (terminal.standardOutput.empty()) {
    terminal.standardOutput = std::move(text);
  } else {
    terminal.standardOutput += text;
  }
}

}  // namespace

int RunConvert(const ConvertArguments& arguments, Terminal& terminal, FileSystem& fileSystem) {
  if (arguments.bridge) return WriteBridge(arguments, terminal, fileSystem);
  SketchOptions options = arguments.sketch;
  std::optional<BoardDefinition> board;
  if (arguments.board) {
    const BoardLookup lookup =
        LookUpBoard(*arguments.board, Subcommand::kConvert, terminal, arguments.core);
    if (!lookup.board) return lookup.failureStatus;
    const auto forBoard = SketchOptionsForBoard(arguments, *lookup.board);
    if (!forBoard) {
      terminal.standardError += "kanbelogen: " + forBoard.failure().message + "\n";
      return kExitUsage;
    }
    // Replaces the options as a whole, so from here on only what SketchOptionsForBoard returned
    // counts. The board itself is kept for the library branch, which takes it as a pointer that is
    // null when none was named.
    options = *forBoard;
    board = lookup.board;
  }
  if (AsksForLibrary(arguments, arguments.sketch.sketch, fileSystem)) {
    // PrepareLibrarySketch sets status through its last parameter; on the way to standard output
    // it is returned whether or not a library came back.
    int status = kExitSuccess;
    auto library = PrepareLibrarySketch(arguments, board ? &*board : nullptr, options, terminal,
                                        fileSystem, status);
    if (library && arguments.outputDir) {
      return WriteSketchFolder(arguments, SketchKind::kLibrary, library->text, {}, terminal,
                               fileSystem);
    }
    if (library) AddOutput(terminal, std::move(library->text));
    return status;
  }
  const auto input = ReadMotionInput(arguments.file, arguments.calibration, terminal, fileSystem);
  if (!input) return kExitFailure;
  const ConversionResult result = ConvertMotion(input->script, input->calibration);
  if (result.failure) {
    ReportError(terminal, input->name, result.failure->message);
    return kExitFailure;
  }
  // The text is written all the same: the window shows it, and a build says the same again.
  ReportBoardValues(terminal, input->name, result);
  // Has to come before the test for frames: a motion without poses still gets its plain result
  // text here, but would fail below.
  if (!options.ChangesText()) {
    AddOutput(terminal, WriteResultText(result, arguments.mode));
    return kExitSuccess;
  }
  // A sketch with options is written from the frames, which only a motion with poses has.
  if (result.servoFrames.empty()) {
    ReportError(
        terminal, input->name,
        "ポーズ行がないため、--sketch, --prefix, --flash, --serial のスケッチは作れません。");
    return kExitFailure;
  }
  std::string text = WriteSketchText(result, arguments.mode, options);
  // Passes along the files read for this motion, where the bridge and library calls hand over an
  // empty list.
  if (arguments.outputDir) {
    return WriteSketchFolder(arguments, SketchKind::kMotion, text, input->readFiles, terminal,
                             fileSystem);
  }
  AddOutput(terminal, std::move(text));
  return kExitSuccess;
}

}  // namespace kanbelogen
