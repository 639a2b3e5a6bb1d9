#pragma once

#include <string>
#include <string_view>

namespace kanbelogen {

/// text as a JSON string, quotes included, for output that scripts read: the quote, the
/// backslash and every control character escaped (C0 and DEL, the C1 controls, the line and
/// paragraph separators and the bidirectional controls as \uXXXX), so that the output is safe on
/// a terminal too. A byte that is not part of a UTF-8 character becomes U+FFFD, which keeps the
/// output valid JSON.
std::string JsonString(std::string_view text);

}  // namespace kanbelogen
