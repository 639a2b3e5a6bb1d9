// Plays a motion of 60 seconds on a pseudo-terminal to a recording peer and measures when each
// frame arrives against the time the sketch would send it. Every frame should start within 2 ms
// of its time, the last one too: the player schedules by absolute deadlines, so no error may
// build up over the minute. The counters give the largest error, the last frame's error and the
// mean, in milliseconds; the benchmark reports an error when a frame is off by more than 2 ms.
// The player asks for real-time scheduling, which Linux grants to root and within a user's
// RLIMIT_RTPRIO; the recording peer asks for it too, so that the measuring side is as punctual
// as the measured one. Both keep normal scheduling where the system refuses it; the counter
// real_time_peer tells which it was.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "conversion/conversion.h"
#include "conversion/motion_playback.h"
#include "player/recording_peer_for_test.h"
#include "player/terminal_motion_player.h"

namespace kanbelogen {
namespace {

constexpr int64_t kMotionMs = 60000;
constexpr double kToleranceMs = 2.0;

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
      times.push_back(
          std::chrono::duration<double, std::milli>(arrival.time - arrivals[0].time).count());
      ++frame;
    }
    byte = end;
  }
  return times;
}

/// Real-time scheduling for the calling thread and the threads it starts; false when refused.
bool RequestRealTimeScheduling() {
  sched_param parameters{};
  parameters.sched_priority = 10;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
}

void BM_PlayAMinuteOnAPseudoTerminal(benchmark::State& state) {
  const bool realTimePeer = RequestRealTimeScheduling();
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
  for (auto _ : state) {
    RecordingPeer peer;
    TerminalMotionPlayer player;
    const PlayOutcome outcome = player.Play(playback, {peer.PortPath(), 115200, 0}, {});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (outcome.ending != PlayOutcome::Ending::kCompleted) {
      state.SkipWithError(outcome.message.c_str());
      return;
    }
    const std::vector<double> arrived = FrameArrivals(playback, peer.Arrivals());
    if (arrived.size() != playback.frames.size() || peer.Bytes() != playback.bytes) {
      state.SkipWithError("the peer did not receive the motion's bytes");
      return;
    }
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

}  // namespace
}  // namespace kanbelogen

BENCHMARK_MAIN();
