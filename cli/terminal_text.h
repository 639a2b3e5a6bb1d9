#pragma once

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

}  // namespace kanbelogen
