#include "sketch/table_size.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "conversion/channel_value_text.h"

namespace kanbelogen {
namespace {

bool IsByteText(std::string_view text) {
  if (text.empty() || text.size() > 3) return false;
  if (!std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return false;
  return std::stoi(std::string(text)) <= 255;
}

bool IsByte(int value) {
  return value >= 0 && value <= 255;
}

}  // namespace

std::size_t TableBytes(const ConversionResult& result, ConversionMode mode) {
  constexpr std::size_t kServoRowBytes = 27;
  constexpr std::size_t kDigitalRowBytes = 9;
  constexpr std::size_t kHeaderBytes = 6 * 14;
  // The header block is written whenever a wireless conversion writes anything at all.
  const bool headers = mode == ConversionMode::kWireless && !result.resultText.empty();
  return result.servoFrames.size() * kServoRowBytes +
         result.digitalFrames.size() * kDigitalRowBytes + (headers ? kHeaderBytes : 0);
}

bool TableValuesFitBytes(const ConversionResult& result) {
  for (const ServoFrame& frame : result.servoFrames) {
    if (!IsByte(frame.speedCode)) return false;
    const auto fitsByte = [](double value) { return IsByteText(ChannelValueText(value)); };
    if (!std::ranges::all_of(OutputValues(result, frame), fitsByte)) return false;
  }
  for (const DigitalFrame& frame : result.digitalFrames) {
    if (!std::ranges::all_of(frame.states, [](int16_t state) { return IsByte(state); })) {
      return false;
    }
  }
  return true;
}

bool TablesNeedFlash(std::size_t tableBytes, const BoardDefinition& board) {
  return board.ramBytes && tableBytes > *board.ramBytes;
}

std::string TableFiguresText(std::size_t tableBytes, const BoardDefinition& board) {
  std::string text = "テーブル " + std::to_string(tableBytes) + " B";
  if (!board.ramBytes) return text;
  text += " / " + board.name + " の RAM " + std::to_string(*board.ramBytes) + " B";
  if (TablesNeedFlash(tableBytes, board)) text += "（RAM に収まりません）";
  return text;
}

}  // namespace kanbelogen
