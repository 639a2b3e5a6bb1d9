#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/script_lines.h"

namespace kanbelogen {

/// A field of a script line, as a range of the line's bytes (UTF-8).
struct FieldRange {
  std::size_t begin = 0;
  std::size_t length = 0;  ///< 0 for an empty field
  bool operator==(const FieldRange&) const = default;
};

/// A field that converts, but seldom as it was meant, and the text that tells the user why.
struct FieldWarning {
  FieldRange range;
  std::string message;
  bool operator==(const FieldWarning&) const = default;
};

/// How a conversion that reaches a script line reads it.
struct LineCheck {
  LineKind kind = LineKind::kIgnored;
  /// Every field at which the conversion would stop, in line order; the whole line when the line
  /// lies at the line limit. Empty when the line converts.
  std::vector<FieldRange> rejectedFields;
  /// The message box text the conversion shows when it stops at this line; std::nullopt when the
  /// line converts.
  std::optional<std::string> message;
  /// Every pose field that converts but sets its channel to 0 because its offset text is not
  /// numeric (5+x, 5+1x, 5+), in line order, with the text that tells so (ZeroingFieldMessage).
  std::vector<FieldWarning> warnings;
  bool operator==(const LineCheck&) const = default;
};

/// The text of the box that reports the malformed line at lineIndex: "不適切な文字列を検出",
/// the index in decimal, "行目 ", CR LF and the whole line.
std::string MalformedLineMessage(std::size_t lineIndex, std::string_view line);

/// The text that tells that a pose field with this sign sets `channel` to 0, its offset text not
/// being numeric: "+ の後ろが数値ではないため、チャンネル 5 は 0 になります".
std::string ZeroingFieldMessage(int channel, bool plus);

/// Checks line, found at lineIndex, with the readers the conversion uses: a pose field that
/// ReadPoseField rejects, a digital field that ReadDigitalField rejects, an S or W field whose
/// value lies beyond 16 bits, and the line at index kLineLimit (the first a script may not hold).
/// Every such field is listed, although the conversion stops at the first; so is every pose field
/// that sets its channel to 0 (warnings), which is no error. A conversion reads no
/// line after the first end line and none past kLineLimit; this function does not know of earlier
/// lines, so callers that walk a script stop checking there.
LineCheck CheckScriptLine(std::string_view line, std::size_t lineIndex);

}  // namespace kanbelogen
