/*
 * Paces sends from one waiting slot and the time of the last send.
 */
#include "conversion/live_send_queue.h"

#include <utility>

namespace kanbelogen {

void LiveSendQueue::Offer(LiveFrames frames) {
  waiting_ = std::move(frames);
}

LiveSendQueue::Clock::time_point LiveSendQueue::DueAt(Clock::time_point now) const {
  if (!lastSent_ || now >= *lastSent_ + kLiveSendSpacing) return now;
  return *lastSent_ + kLiveSendSpacing;
}

LiveFrames LiveSendQueue::Take(Clock::time_point now) {
  LiveFrames frames = std::move(*waiting_);
  // A moved-from optional still holds a value, so without this reset HasWaiting() would stay true.
  waiting_.reset();
  lastSent_ = now;
  return frames;
}

}  // namespace kanbelogen
