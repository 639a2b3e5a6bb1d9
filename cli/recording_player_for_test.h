#pragma once

// A MotionPlayer for the command line's tests: it plays nothing, and records what it is asked to.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "conversion/motion_player.h"

namespace kanbelogen {

/// Records what it is asked to play, reports each frame as sent (to a progress that is given) and
/// ends as told.
class RecordingPlayer : public MotionPlayer {
 public:
  PlayOutcome Play(const MotionPlayback& playback, const PlayRequest& request,
                   const PlayProgress& progress) override {
    played.push_back(playback);
    requests.push_back(request);
    std::size_t sent = 0;
    for (const PlayedFrame& frame : playback.frames) {
      if (sent == stopAfterFrames) break;
      ++sent;
      if (progress) progress(sent, frame.startMs);
    }
    PlayOutcome result = outcome;
    result.framesSent = sent;
    return result;
  }
  std::vector<MotionPlayback> played;
  std::vector<PlayRequest> requests;
  std::size_t stopAfterFrames = SIZE_MAX;
  PlayOutcome outcome;
};

}  // namespace kanbelogen
