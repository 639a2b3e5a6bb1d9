#pragma once

#include <chrono>
#include <optional>

#include "conversion/held_pose.h"

namespace kanbelogen {

/// The shortest time between two live sends to the robot: at most 50 poses a second.
inline constexpr std::chrono::milliseconds kLiveSendSpacing{20};

/// Decides when live frames go to the robot: the newest frames offered wait, replacing older
/// ones not yet sent, until kLiveSendSpacing has passed since the last send; so a drag sends at
/// most one frame every kLiveSendSpacing, and always its final value.
class LiveSendQueue {
 public:
  using Clock = std::chrono::steady_clock;

  /// Keeps frames as the next to send, in place of any offered and not yet sent.
  void Offer(LiveFrames frames);
  /// Forgets the frames waiting, if any.
  void Drop() { waiting_.reset(); }
  bool HasWaiting() const { return waiting_.has_value(); }

  /// When the waiting frames may go, if nothing newer is offered meanwhile: now when
  /// kLiveSendSpacing has passed since the last send (or nothing was sent yet), else then.
  Clock::time_point DueAt(Clock::time_point now) const;
  /// Takes the waiting frames to be written at now, which counts as the time of a send.
  /// REQUIRES: HasWaiting() and DueAt(now) <= now.
  LiveFrames Take(Clock::time_point now);

 private:
  std::optional<LiveFrames> waiting_;
  std::optional<Clock::time_point> lastSent_;
};

}  // namespace kanbelogen
