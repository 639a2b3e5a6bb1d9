/*
 * Works out which arrays a playback step is sent from and how long the sketch then waits.
 * SendingOf picks the step's row and, in wireless mode, puts a header ahead of it, chosen by
 * HeaderInSeries from the step's number.
 */
#include "conversion/step_sending.h"

namespace kanbelogen {
namespace {

// Index of DGm0 in kWirelessHeaders, so the order of that table must stay: digital number 5 takes
// 3 + 1, which is DGm1.
constexpr int kDigitalHeaderStart = 3;

/// A header's bytes: 15, 90, what follows (39 a servo frame, 21 a digital frame), 19, the
/// header's number and eight times 255.
constexpr std::array<uint8_t, 13> HeaderBytes(uint8_t follows, uint8_t number) {
  return {15, 90, follows, 19, number, 255, 255, 255, 255, 255, 255, 255, 255};
}

constexpr std::array<WirelessHeader, 6> kWirelessHeaders{{
    {"m0", HeaderBytes(39, 0)},
    {"m1", HeaderBytes(39, 1)},
    {"m2", HeaderBytes(39, 2)},
    {"DGm0", HeaderBytes(21, 3)},
    {"DGm1", HeaderBytes(21, 4)},
    {"DGm2", HeaderBytes(21, 5)},
}};

/// Arduino's delay() takes an unsigned long.
constexpr int64_t kUnsignedLongRange = int64_t{1} << 32;

}  // namespace

const std::array<WirelessHeader, 6>& WirelessHeaders() {
  return kWirelessHeaders;
}

// Numbers 0, 1, 2, 3, 4 give 0, 1, 2, 1, 2: header 0 does not come back after the first frame.
int HeaderInSeries(int16_t number) {
  if (number == 0) return 0;
  return number % 2 != 0 ? 1 : 2;
}

std::size_t FrameLength(FrameArray array) {
  switch (array) {
    case FrameArray::kHeader:
      return 13;
    case FrameArray::kDatas:
      return 26;
    case FrameArray::kDGDatas:
      return 8;
  }
  return 0;
}

StepSending SendingOf(const PlaybackStep& step, ConversionMode mode) {
  StepSending sending;
  sending.delay = step.delay;
  const bool wireless = mode == ConversionMode::kWireless;
  auto add = [&](FrameArray array, int index) {
    // The slots fill in call order, so a header must be added before its row; two adds are the
    // most they hold.
    sending.frameSlots[sending.frameCount++] = FrameSource{array, static_cast<int16_t>(index)};
  };
  switch (step.kind) {
    case PlaybackStep::Kind::kPose:
      if (wireless) add(FrameArray::kHeader, HeaderInSeries(step.number));
      add(FrameArray::kDatas, step.number);
      break;
    case PlaybackStep::Kind::kDigital:
      if (wireless) add(FrameArray::kHeader, kDigitalHeaderStart + HeaderInSeries(step.number));
      add(FrameArray::kDGDatas, step.number);
      break;
    case PlaybackStep::Kind::kTimer:
      break;
  }
  return sending;
}

int64_t SketchDelayMs(int16_t value) {
  if (value >= 0) return value;
  // The sum is made in 64 bits: -1 gives 4294967295.
  return kUnsignedLongRange + value;
}

}  // namespace kanbelogen
