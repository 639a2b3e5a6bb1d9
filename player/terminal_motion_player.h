#pragma once

#include "conversion/motion_player.h"

namespace kanbelogen {

/// The MotionPlayer that `kanbelogen play` plays with: a SerialPlayer driven from the terminal.
/// It needs no display: without a Qt application it starts a plain one for the play. While it
/// plays, Ctrl+C (SIGINT) stops the play as the window's stop button does; a second Ctrl+C ends
/// the program.
class TerminalMotionPlayer : public MotionPlayer {
 public:
  PlayOutcome Play(const MotionPlayback& playback, const PlayRequest& request,
                   const PlayProgress& progress) override;
};

}  // namespace kanbelogen
