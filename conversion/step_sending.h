#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "conversion/conversion.h"

namespace kanbelogen {

// What the generated sketch does for each playback step: the frames it writes to Serial, in
// order, and the delay() that follows them. The sketch writer spells these as statements, the
// timing model adds up the delays and the playback sends the frames' bytes at their times.

/// The arrays the sketch sends frames from.
enum class FrameArray {
  kHeader,   ///< one of the six wireless header arrays m0, m1, m2, DGm0, DGm1, DGm2
  kDatas,    ///< a row of the servo data table
  kDGDatas,  ///< a row of the digital data table
};

/// One frame the sketch writes: its array and, for a header, the header's number 0 to 5 (m0 to
/// DGm2), for a table, the row.
struct FrameSource {
  FrameArray array = FrameArray::kDatas;
  int16_t index = 0;
  bool operator==(const FrameSource&) const = default;
};

/// A wireless header array: its name in the sketch and the 13 bytes it sends (the array is
/// declared with 14 elements).
struct WirelessHeader {
  std::string_view name;
  std::array<uint8_t, 13> bytes;
};

/// m0, m1 and m2, sent before servo frames, then DGm0, DGm1 and DGm2, before digital frames.
const std::array<WirelessHeader, 6>& WirelessHeaders();

/// The header of a series that goes before frame `number` (pose number or digital number): 0
/// for number 0, then 1 for odd numbers and 2 for even ones. REQUIRES: number >= 0.
int HeaderInSeries(int16_t number);

/// The bytes one write of a frame of the array sends: 13 for a header, 26 for a Datas row, 8
/// for a DGDatas row (one less than each row's declared width).
std::size_t FrameLength(FrameArray array);

/// What one playback step does: up to two frames (a wireless header, then the step's row), then
/// delay(delay). A timer step writes no frame.
struct StepSending {
  std::array<FrameSource, 2> frameSlots{};
  std::size_t frameCount = 0;
  int16_t delay = 0;

  std::span<const FrameSource> Frames() const { return {frameSlots.data(), frameCount}; }
};

/// What the sketch does for step in mode: in wireless mode a pose step writes m0/m1/m2 before
/// its Datas row and a digital step DGm0/DGm1/DGm2 before its DGDatas row; the delay is the
/// step's.
StepSending SendingOf(const PlaybackStep& step, ConversionMode mode);

/// The time delay(value) waits on an Arduino, in milliseconds. delay() takes an unsigned long,
/// so a negative value waits 2^32 + value ms (about 49.7 days).
int64_t SketchDelayMs(int16_t value);

}  // namespace kanbelogen
