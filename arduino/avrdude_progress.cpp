/*
 * Reads avrdude's text output in two ways: as a progress figure and as a short excerpt.
 * ReadAvrdudeProgress picks whichever bar began last and counts its marks, while LastOutputLines
 * works independently of it. Both take the whole text on each call and keep no state in between.
 */
#include "arduino/avrdude_progress.h"

#include <algorithm>
#include <vector>

namespace kanbelogen {
namespace {

constexpr std::string_view kWritingBar = "Writing | ";
constexpr std::string_view kReadingBar = "Reading | ";

/// Where the last bar named label begins in output, or npos.
std::size_t LastBar(std::string_view output, std::string_view label) {
  return output.rfind(label);
}

/// The percent a bar shows: its "#" count (each 2 %) after its label at start.
int BarPercent(std::string_view output, std::size_t start, std::size_t labelLength) {
  // The label was found whole at start, so from is at most output.size() and the subtraction below
  // cannot wrap; a bar just begun gives 0 marks.
  const std::size_t from = start + labelLength;
  const std::size_t end = output.find_first_not_of('#', from);
  const std::size_t marks = (end == std::string_view::npos ? output.size() : end) - from;
  return static_cast<int>(std::min<std::size_t>(marks * 2, 100));
}

}  // namespace

std::optional<AvrdudeProgress> ReadAvrdudeProgress(std::string_view output) {
  const std::size_t writing = LastBar(output, kWritingBar);
  const std::size_t reading = LastBar(output, kReadingBar);
  const bool anyWriting = writing != std::string_view::npos;
  const bool anyReading = reading != std::string_view::npos;
  if (!anyWriting && !anyReading) return std::nullopt;
  AvrdudeProgress progress;
  // A read that follows the writing verifies it; a read on its own is all there is.
  if (anyReading && (!anyWriting || reading > writing)) {
    progress.phase = AvrdudeProgress::Phase::kVerifying;
    progress.percent = BarPercent(output, reading, kReadingBar.size());
    // After a writing bar, 10 marks are 20 % of the verifying and 50 + 20 / 2 = 60 overall.
    progress.overallPercent = anyWriting ? 50 + progress.percent / 2 : progress.percent;
    return progress;
  }
  progress.percent = BarPercent(output, writing, kWritingBar.size());
  progress.overallPercent = progress.percent / 2;
  return progress;
}

std::string LastOutputLines(std::string_view output, int count) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= output.size()) {
    std::size_t end = output.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = output.size();
    const std::string_view line = output.substr(start, end - start);
    // Splitting at CR and LF separately leaves an empty piece inside each CR LF, which is dropped
    // here like a blank line.
    if (line.find_first_not_of(" \t") != std::string_view::npos) lines.push_back(line);
    start = end + 1;
  }
  // A negative count acts as 0; first is then lines.size() and the result is empty.
  const std::size_t first = lines.size() > static_cast<std::size_t>(std::max(count, 0))
                                ? lines.size() - static_cast<std::size_t>(std::max(count, 0))
                                : 0;
  std::string joined;
  for (std::size_t index = first; index < lines.size(); ++index) {
    if (!joined.empty()) joined += "\r\n";
    joined += lines[index];
  }
  return joined;
}

}  // namespace kanbelogen
