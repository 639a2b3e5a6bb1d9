#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/conversion.h"

namespace kanbelogen {

/// A value of a converted motion that the board cannot hold as its sketch declares it. A byte
/// table's value must be a whole number from 0 to 255: avr-g++ with warnings on refuses any other
/// as narrowing, and the Arduino IDE, which hides the warning, sends another byte. A negative
/// delay() waits 2^32 ms less its value, about 49.7 days.
struct BoardValueProblem {
  enum class Kind {
    kChannel,       ///< a channel's output value in a Datas row; channel names it
    kSpeedCode,     ///< the speed code of a Datas row
    kOutput,        ///< a digital output's state in a DGDatas row; channel names the output
    kNegativeWait,  ///< a delay below 0
  };
  Kind kind = Kind::kChannel;
  int16_t lineIndex = 0;  ///< the script line that wrote the row or the delay
  int channel = 0;
  double value = 0;
  bool operator==(const BoardValueProblem&) const = default;
};

/// Every such value of result, in script order, the values of one row in channel order (the
/// speed code first). Empty for a conversion that did not run to its end.
std::vector<BoardValueProblem> FindBoardValueProblems(const ConversionResult& result);

/// The warning about result's values for the user, lines separated by CR LF: one line for each
/// script line that holds such a value, naming its first one ("2行目: チャンネル 4 の値 100.5 は
/// 0〜255 に収まりません。"), at most ten lines and then how many more; empty when there is none.
std::string BoardValueWarning(const ConversionResult& result);

}  // namespace kanbelogen
