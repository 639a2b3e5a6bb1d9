#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion.h"

namespace kanbelogen {

/// Appends the playback block to `resultText`: CR LF, CR LF, then one statement group per pose,
/// command and digital line of `lines` (a script split into lines) before its first end line, in
/// wireless mode with the headers m0/m1/m2 and DGm0/DGm1/DGm2. Pose n waits `poseDelays[n]` (0
/// when missing); a command line writes its GetWaitTime when that is not 0 (or out of range).
/// Returns the statement groups in the order written.
std::vector<PlaybackStep> MakeLoopCode(std::span<const std::string_view> lines, ConversionMode mode,
                                       std::span<const int16_t> poseDelays,
                                       std::string& resultText);

/// Appends the same text as MakeLoopCode, keeping no statement groups. With a sink, resultText
/// and then the block are handed to it in pieces (see TextWriter); resultText keeps the rest.
void AppendLoopCode(std::span<const std::string_view> lines, ConversionMode mode,
                    std::span<const int16_t> poseDelays, std::string& resultText,
                    ResultTextSink* sink = nullptr);

}  // namespace kanbelogen
