/*
 * Adds up the flash and RAM a sketch takes from the section table avr-size prints, then compares
 * the sums with the board's limits. Reading fails as a whole when no .text line is found, while
 * lines that do not fit the pattern are passed over. The check reports the first limit exceeded,
 * flash before RAM.
 */
#include "arduino/section_sizes.h"

#include <charconv>

namespace kanbelogen {
namespace {

// Returns the next word and moves line past it, so repeated calls walk through the columns. At the
// end of the line the word is empty.
std::string_view NextWord(std::string_view& line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  std::size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(end);
  return word;
}

}  // namespace

std::optional<SectionSizes> ReadSectionSizes(std::string_view avrSizeOutput) {
  SectionSizes sizes;
  bool sawText = false;
  while (!avrSizeOutput.empty()) {
    const std::size_t end = avrSizeOutput.find('\n');
    std::string_view line = avrSizeOutput.substr(0, end);
    avrSizeOutput =
        end == std::string_view::npos ? std::string_view() : avrSizeOutput.substr(end + 1);
    const std::string_view name = NextWord(line);
    const std::string_view sizeText = NextWord(line);
    std::size_t size = 0;
    const auto [at, error] =
        std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    // The second word must be a number to its last character, which drops titles, column heads and
    // empty lines.
    if (error != std::errc() || at != sizeText.data() + sizeText.size()) continue;
    if (name == ".text") sawText = true;
    // .data counts twice: its starting values are stored in flash and copied to RAM. With .text
    // 1000, .data 20 and .bss 100, flash is 1020 and RAM is 120.
    if (name == ".text" || name == ".data" || name == ".bootloader") sizes.flashBytes += size;
    if (name == ".data" || name == ".bss" || name == ".noinit") sizes.ramBytes += size;
  }
  // Without this, unreadable output would give sizes of zero, which fit every board.
  if (!sawText) return std::nullopt;
  return sizes;
}

Result<void, FailureKind> CheckSizesFit(const SectionSizes& sizes, const BoardDefinition& board,
                                        bool tablesInFlash) {
  // A board without a stated limit passes, and so does a sketch that fills the limit exactly.
  if (board.flashBytes && sizes.flashBytes > *board.flashBytes) {
    return ToolFailure{FailureKind::kTooLarge,
                       "スケッチが大きすぎます: フラッシュ " + std::to_string(sizes.flashBytes) +
                           " B（" + board.name + " は " + std::to_string(*board.flashBytes) +
                           " B まで）。モーションを短くしてください。"};
  }
  if (board.ramBytes && sizes.ramBytes > *board.ramBytes) {
    std::string message = "スケッチが大きすぎます: RAM " + std::to_string(sizes.ramBytes) + " B（" +
                          board.name + " は " + std::to_string(*board.ramBytes) + " B まで）。";
    // The advice to move the tables to flash helps only while they are still in RAM.
    if (!tablesInFlash) {
      message +=
          "テーブルをフラッシュに置いてください（--flash、「テーブルをフラッシュに置く」）。";
    }
    return ToolFailure{FailureKind::kTooLarge, std::move(message)};
  }
  return {};
}

}  // namespace kanbelogen
