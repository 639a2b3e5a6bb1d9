#include "conversion/live_frames.h"

#include "conversion/step_sending.h"

namespace kanbelogen {
namespace {

constexpr int kDigitalHeaderStart = 3;

/// The count of headers sent in a series, kept small: only whether it is 0, and else its
/// parity, decides the next header.
int Held(int64_t sent) {
  if (sent == 0) return 0;
  return sent % 2 != 0 ? 1 : 2;
}

/// The next header of a series that has sent `sent` headers, and the count afterwards.
int Advance(int& sent) {
  const int header = HeaderInSeries(static_cast<int16_t>(sent));
  sent = Held(sent + 1);
  return header;
}

template <std::size_t N>
void Add(MotionPlayback& send, FrameSource source, const std::array<uint8_t, N>& bytes) {
  send.frames.push_back({source, 0, send.bytes.size(), N, 0});
  send.bytes.insert(send.bytes.end(), bytes.begin(), bytes.end());
}

}  // namespace

int LiveHeaderSequence::NextServoHeader() {
  return Advance(servoSent_);
}

int LiveHeaderSequence::NextDigitalHeader() {
  return kDigitalHeaderStart + Advance(digitalSent_);
}

void LiveHeaderSequence::FollowPlayed(const MotionPlayback& playback, std::size_t framesSent) {
  int64_t servo = 0;
  int64_t digital = 0;
  for (std::size_t i = 0; i < framesSent && i < playback.frames.size(); ++i) {
    const FrameSource& source = playback.frames[i].source;
    if (source.array != FrameArray::kHeader) continue;
    ++(source.index < kDigitalHeaderStart ? servo : digital);
  }
  // A play's series start again at m0 and DGm0 whatever came before them.
  if (servo > 0) servoSent_ = Held(servo);
  if (digital > 0) digitalSent_ = Held(digital);
}

MotionPlayback LiveSend(const LiveFrames& frames, ConversionMode mode,
                        LiveHeaderSequence& headers) {
  const bool wireless = mode == ConversionMode::kWireless;
  MotionPlayback send;
  const auto addHeader = [&send](int header) {
    Add(send, {FrameArray::kHeader, static_cast<int16_t>(header)}, WirelessHeaders()[header].bytes);
  };
  if (wireless) addHeader(headers.NextServoHeader());
  Add(send, {FrameArray::kDatas, frames.servoNumber}, frames.servoRow);
  if (frames.digitalRow) {
    if (wireless) addHeader(headers.NextDigitalHeader());
    Add(send, {FrameArray::kDGDatas, frames.digitalNumber}, *frames.digitalRow);
  }
  return send;
}

}  // namespace kanbelogen
