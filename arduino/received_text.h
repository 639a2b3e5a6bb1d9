#pragma once

#include <string>
#include <string_view>

namespace kanbelogen {

/// Turns the bytes a board sends into text for the terminal, piece by piece as they arrive: a
/// line end (LF, or CR LF) ends a line; every other byte that could steer the terminal shows as
/// a visible escape, as VisibleOnTerminal shows it (ESC "\x1B", a lone CR "\x0D", a byte that is
/// no UTF-8 "\xFF"); everything else, Japanese in UTF-8 included, is shown as it is. A character,
/// or a CR that an LF may follow, cut off at the end of a piece is held back until the next piece
/// shows what it is, or until Flush.
class ReceivedText {
 public:
  /// The text of bytes, after what was held back.
  std::string Take(std::string_view bytes);

  /// What is held back, shown as it stands (a lone CR, the bytes of a cut character); nothing is
  /// held afterwards. For when no more bytes came for a while, and at the end.
  std::string Flush();

 private:
  std::string held_;
};

}  // namespace kanbelogen
