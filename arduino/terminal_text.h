#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kanbelogen {

/// text made safe to show on a terminal: every character that could move the cursor, change
/// the terminal's state or reorder the line shows as a visible escape instead. Those are the C0
/// controls except the tab ("\x1B", "\x0A"), DEL ("\x7F"), the C1 controls ("\u009B") and the
/// bidirectional embeddings, overrides and isolates ("\u202E", "\u2066" to "\u2069"). A byte
/// that is not part of a UTF-8 character shows as "\xHH". Everything else, Japanese and the
/// backslash included, is kept as it is, so the result is one line when no line end is kept.
std::string VisibleOnTerminal(std::string_view text);

/// The length of the well-formed UTF-8 character at the start of bytes, with its code point in
/// codePoint; 0 when the bytes there are no such character (a stray byte, an overlong form, a
/// surrogate, a cut character). REQUIRES: bytes is not empty.
std::size_t Utf8CharacterAt(std::string_view bytes, char32_t& codePoint);

/// True for the characters VisibleOnTerminal shows as escapes: the C0 controls but the tab, DEL,
/// the C1 controls and the bidirectional embeddings, overrides and isolates.
bool SteersTerminal(char32_t codePoint);

/// The columns text takes on a terminal, for lining up a table: two for the wide characters of
/// East Asian scripts (kana, kanji, hangul, full-width forms), one for every other character.
/// REQUIRES: text is VisibleOnTerminal's (well-formed UTF-8 without controls).
std::size_t TerminalWidth(std::string_view text);

}  // namespace kanbelogen
