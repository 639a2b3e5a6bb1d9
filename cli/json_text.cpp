/*
 * Turns text into a quoted JSON string in one pass, copying whole UTF-8 characters and escaping
 * those that JSON or a terminal would act on.
 */
#include "cli/json_text.h"

#include "arduino/terminal_text.h"

namespace kanbelogen {
namespace {

void AppendEscape(std::string& out, char32_t codePoint) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  out += "\\u";
  // Writes four digits from the highest down, so 0x2028 gives "2028" and 9 gives "0009". Only code
  // points up to U+FFFF fit.
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(codePoint >> shift) & 0x0F];
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
      ++i;
      continue;
    }
    char32_t codePoint = static_cast<unsigned char>(c);
    const std::size_t length = codePoint < 0x80 ? 1 : Utf8CharacterAt(text.substr(i), codePoint);
    if (length == 0) {
      AppendEscape(out, 0xFFFD);
      // Moves on by a single byte, so a valid character right after a bad byte is still read.
      ++i;
    } else if (SteersTerminal(codePoint) || codePoint == '\t' || codePoint == 0x2028 ||
               codePoint == 0x2029) {
      AppendEscape(out, codePoint);
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out += '"';
  return out;
}

}  // namespace kanbelogen
