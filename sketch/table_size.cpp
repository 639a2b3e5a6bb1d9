/*
 * Works out from a conversion how many bytes its tables take, whether their values fit a byte, and
 * whether a board's RAM holds them. The RAM comparison and its text take the byte count as an
 * argument, so a caller computes it once with TableBytes and passes it on.
 */
#include "sketch/table_size.h"

#include <algorithm>
#include <string>

#include "sketch/board_values.h"

namespace kanbelogen {

std::size_t TableBytes(const ConversionResult& result, ConversionMode mode) {
  constexpr std::size_t kServoRowBytes = 27;
  constexpr std::size_t kDigitalRowBytes = 9;
  constexpr std::size_t kHeaderBytes = 6 * 14;
  // The header block is written whenever the script has a pose or a digital line.
  const bool headers =
      mode == ConversionMode::kWireless && result.poseLineCount + result.digitalLineCount > 0;
  return result.servoFrames.size() * kServoRowBytes +
         result.digitalFrames.size() * kDigitalRowBytes + (headers ? kHeaderBytes : 0);
}

bool TableValuesFitBytes(const ConversionResult& result) {
  // An empty list of problems passes too. A negative wait is the one kind let through; a single
  // problem of another kind makes the result false.
  return std::ranges::all_of(FindBoardValueProblems(result), [](const BoardValueProblem& problem) {
    return problem.kind == BoardValueProblem::Kind::kNegativeWait;
  });
}

bool TablesNeedFlash(std::size_t tableBytes, const BoardDefinition& board) {
  // A missing RAM figure yields false before the optional is read.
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
