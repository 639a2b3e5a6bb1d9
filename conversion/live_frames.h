#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "conversion/conversion.h"
#include "conversion/held_pose.h"
#include "conversion/motion_playback.h"

namespace kanbelogen {

/// The wireless headers that go before the live frames of one connection to the robot. Each
/// series keeps the playback's order: the servo series m0 first, then m1 and m2 by turns, the
/// digital series DGm0, then DGm1 and DGm2 by turns; so a header never follows the header before
/// it in its series, and a radio receiver that ignores a repeated header never drops a frame.
class LiveHeaderSequence {
 public:
  /// The header (an index of WirelessHeaders(): 0 to 2) before the next servo row; advances.
  int NextServoHeader();
  /// The header (3 to 5) before the next digital row; advances.
  int NextDigitalHeader();
  /// Goes on after the first framesSent frames of playback went out on the connection: each
  /// series continues after the last header of it that they held, and is left as it was when
  /// they held none.
  void FollowPlayed(const MotionPlayback& playback, std::size_t framesSent);

 private:
  /// The headers each series has sent, held at 1 or 2 by parity once past 2.
  int servoSent_ = 0;
  int digitalSent_ = 0;
};

/// What one live send writes, as a playback of a single step at the motion's start, which a
/// serial player sends as it sends a play: the servo row, then the digital row where frames hold
/// one (the state before the first digital line as the DGDatas row -1); in wireless mode each
/// after the next header of its series from headers, which advances.
MotionPlayback LiveSend(const LiveFrames& frames, ConversionMode mode, LiveHeaderSequence& headers);

}  // namespace kanbelogen
