// Plays motions on a pseudo-terminal to a recording peer and measures when each frame arrives
// against the time the sketch would send it.
//
// BM_PlayAMinuteOnAPseudoTerminal plays a motion of 60 seconds as `kanbelogen play` does. Every
// frame should start within 2 ms of its time, the last one too: the player schedules by absolute
// deadlines, so no error may build up over the minute. The counters give the largest error, the
// last frame's error and the mean, in milliseconds, each measured from the first frame, and the
// first frame on its own: from the call that starts the play to its first byte, which takes
// the opening of the port; the benchmark reports an error when a later frame is off by more
// than 2 ms.
//
// BM_FirstFrameOfAPlay measures that first frame alone, for short plays started as the window
// starts them: by the preview's player, which opens the port for each play (made beforehand, as
// the preview holds it), and on the robot window's connection, whose port is open already. The
// counters give the median and the worst of 40 plays; on the connection the median must stay
// within 2 ms, as every other frame does. The worst is the window's thread's: it runs at normal
// priority, and a busy machine may keep it from the processor for a few milliseconds between the
// press of 再生 and the hand-over to the player's thread.
//
// The player asks for real-time scheduling, which Linux grants to root and within a user's
// RLIMIT_RTPRIO; the recording peer's thread asks for it too, so that the measuring side is as
// punctual as the measured one, while the thread that starts the plays keeps its own, as the
// window's does. Both keep normal scheduling where the system refuses it; the counter
// real_time_peer tells which it was.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "bench/median.h"
#include "conversion/conversion.h"
#include "conversion/motion_playback.h"
#include "player/recording_peer_for_test.h"
#include "player/robot_connection.h"
#include "player/serial_player.h"
#include "player/terminal_motion_player.h"

namespace kanbelogen {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kMotionMs = 60000;
constexpr double kToleranceMs = 2.0;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

/// Poses that move every channel by varying amounts, with timer waits and digital lines between
/// them, until the motion lasts a minute.
std::string MinuteScript() {
  std::string script = ";minute\r\nS20\r\n";
  for (int line = 0;; ++line) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      if (channel > 0) script += ",";
      script += std::to_string(channel) + "+" + std::to_string((line * 7 + channel * 3) % 50);
    }
    script += "\r\n";
    if (line % 3 == 0) script += "W" + std::to_string(40 + line % 130) + "\r\n";
    if (line % 5 == 0)
      script += "D" + std::to_string(line % 4) + "=" + std::to_string(line % 2) + "\r\n";
    const PlaybackResult built =
        BuildMotionPlayback(ConvertMotion(script, RobotCalibration{}), ConversionMode::kWired);
    if (built && built->totalMs >= kMotionMs) return script;
  }
}

/// When each frame's first byte arrived, in milliseconds after the first frame's.
std::vector<double> FrameArrivals(const MotionPlayback& playback,
                                  const std::vector<RecordingPeer::Arrival>& arrivals) {
  std::vector<double> times;
  std::size_t byte = 0;
  std::size_t frame = 0;
  for (const RecordingPeer::Arrival& arrival : arrivals) {
    const std::size_t end = byte + arrival.bytes.size();
    while (frame < playback.frames.size() && playback.frames[frame].offset < end) {
      times.push_back(MillisecondsBetween(arrivals[0].time, arrival.time));
      ++frame;
    }
    byte = end;
  }
  return times;
}

/// Runs the event loop until done() holds, looking every 0.2 ms, for at most timeoutMs.
bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void BM_PlayAMinuteOnAPseudoTerminal(benchmark::State& state) {
  bool realTimePeer = false;
  const auto mode = static_cast<ConversionMode>(state.range(0));
  const PlaybackResult built =
      BuildMotionPlayback(ConvertMotion(MinuteScript(), RobotCalibration{}), mode);
  if (!built) {
    state.SkipWithError(built.failure().message.c_str());
    return;
  }
  const MotionPlayback& playback = *built;
  double largest = 0;
  double last = 0;
  double sum = 0;
  double first = 0;
  for (auto _ : state) {
    RecordingPeer peer;
    realTimePeer = peer.AskForRealTime();
    TerminalMotionPlayer player;
    const Clock::time_point called = Clock::now();
    const PlayOutcome outcome = player.Play(playback, {peer.PortPath(), 115200, 0}, {});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (outcome.ending != PlayOutcome::Ending::kCompleted) {
      state.SkipWithError(outcome.failure ? outcome.failure->message.c_str() : "stopped");
      return;
    }
    const std::vector<RecordingPeer::Arrival> arrivals = peer.Arrivals();
    const std::vector<double> arrived = FrameArrivals(playback, arrivals);
    if (arrived.size() != playback.frames.size() || peer.Bytes() != playback.bytes) {
      state.SkipWithError("the peer did not receive the motion's bytes");
      return;
    }
    first = MillisecondsBetween(called, arrivals.front().time);
    for (std::size_t i = 0; i < arrived.size(); ++i) {
      const double error =
          arrived[i] - static_cast<double>(playback.frames[i].startMs - playback.frames[0].startMs);
      largest = std::max(largest, std::abs(error));
      sum += std::abs(error);
      last = error;
    }
  }
  const auto frames = static_cast<double>(playback.frames.size());
  state.counters["frames"] = frames;
  state.counters["real_time_peer"] = realTimePeer ? 1 : 0;
  state.counters["motion_s"] = static_cast<double>(playback.totalMs) / 1000.0;
  state.counters["first_frame_ms"] = first;
  state.counters["largest_error_ms"] = largest;
  state.counters["last_frame_error_ms"] = last;
  state.counters["mean_error_ms"] = sum / frames;
  if (largest > kToleranceMs) {
    const std::string error = "a frame started " + std::to_string(largest) +
                              " ms off its time (mean " + std::to_string(sum / frames) +
                              " ms, last frame " + std::to_string(last) + " ms)";
    state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_PlayAMinuteOnAPseudoTerminal)
    ->ArgName("wireless")
    ->Arg(static_cast<int>(ConversionMode::kWired))
    ->Arg(static_cast<int>(ConversionMode::kWireless))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

/// The ways the window starts a play.
enum class PlayWay { kPreviewPlayer, kRobotConnection };

/// From the start of a play to the first byte at the peer, in milliseconds; negative when the
/// play did not arrive.
double FirstFrameOf(PlayWay way, const MotionPlayback& playback, SerialPlayer& player,
                    RobotConnection& connection, RecordingPeer& peer) {
  const std::size_t before = peer.Arrivals().size();
  const Clock::time_point called = Clock::now();
  const bool started = way == PlayWay::kPreviewPlayer
                           ? player.Start(playback, {peer.PortPath(), 115200, 0})
                           : connection.Play(playback);
  if (!started) return -1;
  const auto playing = [&] {
    return way == PlayWay::kPreviewPlayer ? player.IsPlaying() : connection.IsPlaying();
  };
  if (!RunEventsUntil([&] { return !playing(); })) return -1;
  const std::vector<RecordingPeer::Arrival> arrivals = peer.Arrivals();
  if (arrivals.size() <= before) return -1;
  return MillisecondsBetween(called, arrivals[before].time);
}

void BM_FirstFrameOfAPlay(benchmark::State& state) {
  constexpr int kPlays = 40;
  bool realTimePeer = false;
  const auto way = static_cast<PlayWay>(state.range(0));
  const PlaybackResult built = BuildMotionPlayback(
      ConvertMotion("0+10\r\nW5\r\n0+20\r\n", RobotCalibration{}), ConversionMode::kWired);
  if (!built) {
    state.SkipWithError(built.failure().message.c_str());
    return;
  }
  std::vector<double> firsts;
  for (auto _ : state) {
    RecordingPeer peer;
    realTimePeer = peer.AskForRealTime();
    SerialPlayer player;
    RobotConnection connection;
    if (way == PlayWay::kRobotConnection) {
      connection.Connect(peer.PortPath(), 115200, ConversionMode::kWired);
      if (!RunEventsUntil([&] { return connection.IsConnected(); })) {
        state.SkipWithError("the connection did not open");
        return;
      }
    }
    for (int play = 0; play < kPlays; ++play) {
      // A user presses 再生 now and then, not back to back.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const double first = FirstFrameOf(way, *built, player, connection, peer);
      if (first < 0) {
        state.SkipWithError("a play did not arrive");
        return;
      }
      firsts.push_back(first);
    }
  }
  const double worst = *std::max_element(firsts.begin(), firsts.end());
  const double median = Median(firsts);
  state.counters["real_time_peer"] = realTimePeer ? 1 : 0;
  state.counters["plays"] = static_cast<double>(firsts.size());
  state.counters["first_frame_median_ms"] = median;
  state.counters["first_frame_worst_ms"] = worst;
  if (way == PlayWay::kRobotConnection && median > kToleranceMs) {
    state.SkipWithError(
        ("the first frame came " + std::to_string(median) + " ms late in the middle of the plays")
            .c_str());
  }
}
BENCHMARK(BM_FirstFrameOfAPlay)
    ->ArgName("connected")
    ->Arg(static_cast<int>(PlayWay::kPreviewPlayer))
    ->Arg(static_cast<int>(PlayWay::kRobotConnection))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kanbelogen

// The players report through the event loop of a Qt application.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
