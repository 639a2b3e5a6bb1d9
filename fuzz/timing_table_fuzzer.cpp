// Fuzzes the timing table with arbitrary played steps (any kind, line index, speed code, travel,
// start and delay, the delays as long as the sketch's unsigned waits make them), and checks: one
// row per step between the header and the total; every row and the header are equally wide on
// the terminal; every value reads back as the step's own and ends exactly where its column's
// header ends; a timer or digital row shows no speed code or travel; the total line gives the
// total in milliseconds and seconds.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/duration_text.h"
#include "cli/timing_table.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_limit.h"

namespace kanbelogen::fuzz {
namespace {

/// Arduino waits at most 2^32 - 1 ms in one delay().
constexpr int64_t kLongestDelay = (int64_t{1} << 32) - 1;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    Check(end != std::string_view::npos, "every line of the table ends with a line feed");
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

/// A word of a line, the terminal column of its first character and the one just after its
/// last.
struct Word {
  std::string text;
  std::size_t start = 0;
  std::size_t end = 0;
};

/// The words of line, split at blanks, with their end columns (ASCII takes one column, every
/// other character two).
std::vector<Word> Words(std::string_view line, std::size_t& width) {
  std::vector<Word> words;
  width = 0;
  bool inWord = false;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ') {
      inWord = false;
      ++width;
      continue;
    }
    if (!inWord) words.push_back({"", width, width});
    inWord = true;
    words.back().text += c;
    if (byte < 0x80) {
      ++width;
    } else if ((byte & 0xC0) != 0x80) {
      width += 2;
    }
    words.back().end = width;
  }
  return words;
}

/// The word the table shows for kind, read from a table of one step of that kind: the labels
/// themselves are the unit test's to check; here every row must show its kind's.
std::string LabelOf(PlaybackStep::Kind kind) {
  static const std::vector<std::pair<PlaybackStep::Kind, std::string>> labels = [] {
    std::vector<std::pair<PlaybackStep::Kind, std::string>> found;
    for (const PlaybackStep::Kind each :
         {PlaybackStep::Kind::kPose, PlaybackStep::Kind::kTimer, PlaybackStep::Kind::kDigital}) {
      MotionPreview preview;
      PreviewStep step;
      step.kind = each;
      preview.steps.push_back(step);
      const std::string table = TimingTable(preview);
      std::size_t width = 0;
      const std::vector<Word> words = Words(Lines(table).at(1), width);
      Check(words.size() >= 2, "a row shows its line and its kind");
      found.push_back({each, words[1].text});
    }
    Check(found[0].second != found[1].second && found[1].second != found[2].second &&
              found[0].second != found[2].second,
          "each kind has a label of its own");
    return found;
  }();
  for (const auto& [each, label] : labels) {
    if (each == kind) return label;
  }
  Check(false, "every kind has a label");
  return "";
}

void CheckRow(std::string_view line, const PreviewStep& step, const std::vector<Word>& header,
              std::size_t headerWidth) {
  std::size_t width = 0;
  const std::vector<Word> words = Words(line, width);
  Check(width == headerWidth, "every row is as wide as the header");
  const bool pose = step.kind == PlaybackStep::Kind::kPose;
  std::vector<std::pair<std::string, std::size_t>> expected;  // value, header word it ends under
  expected.push_back({std::to_string(step.lineIndex), 0});
  expected.push_back({LabelOf(step.kind), 1});
  if (pose) {
    expected.push_back({std::to_string(step.speedCode), 2});
    expected.push_back({std::to_string(step.largestTravel), 3});
  }
  expected.push_back({std::to_string(step.durationMs), 4});
  expected.push_back({std::to_string(step.startMs + step.durationMs), 5});
  Check(words.size() == expected.size(), "a row holds its step's values and no other words");
  for (std::size_t k = 0; k < expected.size(); ++k) {
    Check(words[k].text == expected[k].first, "each value is the step's own");
    const std::size_t column = expected[k].second;
    if (column == 1) {
      Check(words[k].start == header[1].start, "the kind starts where its header starts");
      continue;
    }
    Check(words[k].end == header[column].end, "each value ends where its column's header ends");
  }
}

PreviewStep DrawStep(FuzzedDataProvider& input, int64_t& now) {
  PreviewStep step;
  step.kind = input.PickValueInArray(
      {PlaybackStep::Kind::kPose, PlaybackStep::Kind::kTimer, PlaybackStep::Kind::kDigital});
  step.lineIndex = input.ConsumeIntegralInRange<int16_t>(0, 32767);
  step.speedCode = input.ConsumeIntegral<int16_t>();
  step.largestTravel = input.ConsumeIntegral<int16_t>();
  step.durationMs = input.ConsumeIntegralInRange<int64_t>(0, kLongestDelay);
  step.startMs = now;
  now += step.durationMs;
  return step;
}

void FuzzOne(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  MotionPreview preview;
  int64_t now = 0;
  const int steps = input.ConsumeIntegralInRange<int>(0, 64);
  for (int i = 0; i < steps; ++i) preview.steps.push_back(DrawStep(input, now));
  preview.totalMs = now;

  const std::string table = TimingTable(preview);
  const std::vector<std::string_view> lines = Lines(table);
  Check(lines.size() == preview.steps.size() + 2, "a header, one row per step, the total");
  std::size_t headerWidth = 0;
  const std::vector<Word> header = Words(lines.front(), headerWidth);
  Check(header.size() == 6, "the header names six columns");
  for (std::size_t i = 0; i < preview.steps.size(); ++i) {
    CheckRow(lines[i + 1], preview.steps[i], header, headerWidth);
  }
  Check(lines.back() == "合計 " + std::to_string(now) + " ms (" + SecondsText(now) + " 秒)",
        "the total line gives the total in ms and in seconds");
}

}  // namespace
}  // namespace kanbelogen::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(data, size);
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
