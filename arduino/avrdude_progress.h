#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kanbelogen {

/// How far avrdude has come in writing a board, as its output says.
struct AvrdudeProgress {
  enum class Phase {
    kWriting,    ///< writing the flash ("Writing | ###")
    kVerifying,  ///< reading it back to verify it ("Reading | ###" after the writing)
  };
  Phase phase = Phase::kWriting;
  int percent = 0;  ///< of this phase, 0 to 100
  /// Of the whole upload: the writing is the first half, the verifying the second.
  int overallPercent = 0;
};

/// The progress that avrdude's output so far (its standard error, as it comes) tells: the last
/// bar it has begun, "Writing | " or "Reading | ", each "#" 2 % of it. Nothing before the first
/// bar.
std::optional<AvrdudeProgress> ReadAvrdudeProgress(std::string_view output);

/// The last `count` lines of a program's output that hold more than blanks, each without its
/// line end, joined by CR LF: what a message shows of it under 詳細.
std::string LastOutputLines(std::string_view output, int count);

}  // namespace kanbelogen
