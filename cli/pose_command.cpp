/*
 * Turns one script line of a motion into the frames of the pose held there, then either prints
 * their bytes or hands them to the player. Reading, the line check, conversion and the search for
 * a pose run in that order, and a failure in one ends the run before the port is used.
 */
#include "cli/pose_command.h"

#include "cli/error_report.h"
#include "cli/motion_source.h"
#include "conversion/held_pose.h"
#include "conversion/live_frames.h"
#include "conversion/script_lines.h"

namespace kanbelogen {

std::string FrameLines(const MotionPlayback& send) {
  std::string lines;
  for (const PlayedFrame& frame : send.frames) {
    for (std::size_t i = 0; i < frame.length; ++i) {
      if (i > 0) lines += ',';
      lines += std::to_string(send.bytes[frame.offset + i]);
    }
    lines += '\n';
  }
  return lines;
}

int RunPose(const PoseArguments& arguments, Terminal& terminal, FileSystem& fileSystem,
            MotionPlayer* player) {
  const auto input = ReadMotionInput(arguments.file, arguments.calibration, terminal, fileSystem);
  if (!input) return kExitFailure;
  // Counted before conversion, so a line past the end gets its own message even if the script
  // would not convert. Lines count from 0: nine lines allow 0 to 8.
  const std::size_t lineCount = SplitScriptLines(input->script).size();
  if (static_cast<std::size_t>(arguments.lineIndex) >= lineCount) {
    ReportError(terminal, input->name,
                std::to_string(arguments.lineIndex) + "行目はありません (スクリプトは " +
                    std::to_string(lineCount) + " 行です)。");
    return kExitFailure;
  }
  const auto converted = ConvertMotionInput(*input, terminal);
  if (!converted) return kExitFailure;
  const auto held = HeldPoseAtLine(*converted, arguments.lineIndex);
  if (!held) {
    ReportError(terminal, input->name, held.failure().message);
    return kExitFailure;
  }
  LiveHeaderSequence headers;
  const MotionPlayback send = LiveSend(held->frames, arguments.mode, headers);
  // Returns before player is dereferenced, so a dry run may pass null.
  if (arguments.dryRun) {
    terminal.Output(FrameLines(send));
    return kExitSuccess;
  }
  const PlayRequest request{arguments.port, arguments.baud, arguments.startDelayMs};
  const PlayOutcome outcome = player->Play(send, request, {});
  switch (outcome.ending) {
    case PlayOutcome::Ending::kCompleted:
      // Success is reported on standard error too, which leaves standard output to the frames of a
      // dry run.
      ReportError(terminal, input->name,
                  std::to_string(arguments.lineIndex) + "行目のポーズ (" +
                      std::to_string(held->poseLine) + "行目のポーズ行) を " + arguments.port +
                      " に送りました");
      return kExitSuccess;
    case PlayOutcome::Ending::kStopped:
      ReportError(terminal, input->name, "ポーズを送るのを止めました");
      return kExitFailure;
    case PlayOutcome::Ending::kFailed:
      ReportError(terminal, input->name, outcome.failure->message);
      return kExitFailure;
  }
  return kExitFailure;
}

}  // namespace kanbelogen
