/*
 * Copies text from left to right, replacing what a terminal would act on by visible escapes. ASCII
 * bytes are judged by value alone. A byte from 0x80 up goes to the UTF-8 decoder, and the length
 * it returns tells how far to move on; length 0 marks a byte to be escaped by itself.
 */
#include "cli/terminal_text.h"

#include <cstdint>

namespace kanbelogen {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

void AppendCodePointEscape(std::string& out, char32_t codePoint) {
  // Four digits are enough because the caller passes nothing above 0x2069.
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(codePoint >> shift) & 0x0F];
}

bool IsBidirectionalControl(char32_t codePoint) {
  return (codePoint >= 0x202A && codePoint <= 0x202E) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// The length of the well-formed UTF-8 character at the start of bytes, with its code point;
// 0 when the bytes there are no such character.
std::size_t DecodeCharacter(std::string_view bytes, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t minimum = 0;
  // C0 and C1 could only begin overlong forms, and leads above F4 would pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // The bytes E0 80 AF decode to 0x2F, below the minimum 0x800, so this overlong form is refused.
  if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace

std::string VisibleOnTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
        AppendByteEscape(out, byte);
      } else {
        out += text[i];
      }
      ++i;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = DecodeCharacter(text.substr(i), codePoint);
    if (length == 0) {
      AppendByteEscape(out, byte);
      // Moves one byte only, so that a character after a broken lead survives: E6 41 gives \xE6
      // and then A.
      ++i;
      continue;
    }
    if (codePoint <= 0x9F || IsBidirectionalControl(codePoint)) {
      AppendCodePointEscape(out, codePoint);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

}  // namespace kanbelogen
