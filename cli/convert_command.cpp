#include "cli/convert_command.h"

#include "cli/error_report.h"
#include "cli/motion_source.h"
#include "cli/sketch_writer.h"
#include "conversion/conversion.h"

namespace kanbelogen {

int RunConvert(const ConvertArguments& arguments, Terminal& terminal, FileSystem& fileSystem) {
  const auto input = ReadMotionInput(arguments.file, arguments.calibration, terminal, fileSystem);
  if (!input) return kExitFailure;
  const ConversionResult result = ConvertMotion(input->script, input->calibration, arguments.mode);
  if (result.failure) {
    ReportError(terminal, input->name, result.failure->message);
    return kExitFailure;
  }
  if (!arguments.sketch.ChangesText()) {
    terminal.standardOutput += result.resultText;
    return kExitSuccess;
  }
  // The sketch options rebuild the text from the frames, which only a motion with poses has.
  if (result.servoFrames.empty()) {
    ReportError(terminal, input->name,
                "ポーズ行がないため、--sketch, --prefix, --flash のスケッチは作れません。");
    return kExitFailure;
  }
  terminal.standardOutput +=
      WriteSketchText(result, ScriptTitle(input->script), arguments.mode, arguments.sketch);
  return kExitSuccess;
}

}  // namespace kanbelogen
