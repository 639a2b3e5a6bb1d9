/*
 * Plays a motion on a serial port in stages: settle the port, read and convert the motion, build
 * its frames, then hand them to the player. Each earlier stage can return on failure, so the
 * player is called only once there is a port and a complete playback. The player's callback feeds
 * PlayProgressLine, and its outcome decides the last message and the exit code.
 */
#include "cli/play_command.h"

#include <algorithm>

#include "cli/duration_text.h"
#include "cli/error_report.h"
#include "cli/motion_source.h"
#include "cli/port_choice.h"
#include "conversion/conversion.h"
#include "conversion/motion_playback.h"

namespace kanbelogen {

std::string PlayProgressLine(std::size_t framesSent, std::size_t frameCount, int64_t elapsedMs,
                             int64_t totalMs) {
  // Elapsed time is capped at the total, so a report at 4010 ms of a 4000 ms motion still reads
  // 4.000 / 4.000.
  return "再生中 " + std::to_string(framesSent) + "/" + std::to_string(frameCount) + " フレーム " +
         SecondsText(std::min(elapsedMs, totalMs)) + " / " + SecondsText(totalMs) + " 秒";
}

int RunPlay(const PlayArguments& arguments, Terminal& terminal, FileSystem& fileSystem,
            MotionPlayer& player, const SerialPortLister& listPorts) {
  std::string port = arguments.port;
  // The port is chosen before the motion is read, so with no port to take the command returns
  // kExitUsage even if the file is missing too.
  if (port.empty()) {
    const auto chosen =
        ChoosePluggedPort(ListPluggedPorts(listPorts, std::nullopt), nullptr, terminal);
    if (!chosen) return kExitUsage;
    port = *chosen;
  }
  const auto input = ReadMotionInput(arguments.file, arguments.calibration, terminal, fileSystem);
  if (!input) return kExitFailure;
  const auto converted = ConvertMotionInput(*input, terminal);
  if (!converted) return kExitFailure;
  const ConversionResult& result = *converted;
  const PlaybackResult built = BuildMotionPlayback(result, arguments.mode);
  if (!built) {
    ReportError(terminal, input->name, built.failure().message);
    return kExitFailure;
  }
  const MotionPlayback& playback = *built;
  const std::size_t frameCount = playback.frames.size();
  // On a terminal each progress line replaces the one before; elsewhere each stands alone.
  auto show = [&terminal](std::string_view line) {
    if (!terminal.writeProgress) return;
    if (!terminal.standardErrorIsTerminal) {
      if (!line.empty()) terminal.writeProgress(std::string(line) + "\n");
    } else {
      // The carriage return goes back to the start of the row and ESC [K erases what a longer
      // earlier line left there; an empty line only moves on to the next row.
      terminal.writeProgress(line.empty() ? "\n" : "\r" + std::string(line) + "\x1b[K");
    }
  };
  show(PlayProgressLine(0, frameCount, 0, playback.totalMs));
  const PlayRequest request{port, arguments.baud, arguments.startDelayMs};
  const PlayOutcome outcome =
      player.Play(playback, request, [&](std::size_t framesSent, int64_t elapsedMs) {
        show(PlayProgressLine(framesSent, frameCount, elapsedMs, playback.totalMs));
      });
  // Leaves the progress row before the outcome is reported; off a terminal this writes nothing.
  show("");
  const std::string sent = std::to_string(outcome.framesSent) + "/" + std::to_string(frameCount);
  switch (outcome.ending) {
    case PlayOutcome::Ending::kCompleted:
      ReportError(terminal, input->name,
                  sent + " フレームを " + port + " に送りました (" + SecondsText(playback.totalMs) +
                      " 秒)");
      return kExitSuccess;
    case PlayOutcome::Ending::kStopped:
      ReportError(terminal, input->name, "再生を止めました (" + sent + " フレームを送りました)");
      return kExitFailure;
    case PlayOutcome::Ending::kFailed:
      ReportError(terminal, input->name, outcome.failure->message);
      return kExitFailure;
  }
  return kExitFailure;
}

}  // namespace kanbelogen
