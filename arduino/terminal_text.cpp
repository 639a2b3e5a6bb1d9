/*
 * Decodes UTF-8 one character at a time, to replace what would steer a terminal with visible
 * escapes and to count the columns a text takes. Both loops handle ASCII themselves and hand other
 * bytes to the one strict decoder, whose length of 0 makes them step over a single byte.
 */
#include "arduino/terminal_text.h"

#include <cstdint>
#include <utility>

namespace kanbelogen {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

// Writes exactly four digits, enough because the characters escaped this way all lie below
// U+10000; 0x202E gives 2, 0, 2, E.
void AppendCodePointEscape(std::string& out, char32_t codePoint) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(codePoint >> shift) & 0x0F];
}

bool IsBidirectionalControl(char32_t codePoint) {
  return (codePoint >= 0x202A && codePoint <= 0x202E) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069);
}

}  // namespace

std::size_t Utf8CharacterAt(std::string_view bytes, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t minimum = 0;
  // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so none of
  // them is accepted as a lead.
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
    // Each continuation byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // These can only be judged on the finished value: E0 80 AF decodes to 0x2F, below the minimum
  // 0x800, and ED A0 80 to the surrogate 0xD800.
  if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return 0;
  return length;
}

namespace {

bool IsWide(char32_t codePoint) {
  constexpr std::pair<char32_t, char32_t> kWide[] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
      {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
      {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
  };
  for (const auto& [first, last] : kWide) {
    if (codePoint >= first && codePoint <= last) return true;
  }
  return false;
}

}  // namespace

bool SteersTerminal(char32_t codePoint) {
  return (codePoint < 0x20 && codePoint != '\t') || (codePoint >= 0x7F && codePoint <= 0x9F) ||
         IsBidirectionalControl(codePoint);
}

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
    const std::size_t length = Utf8CharacterAt(text.substr(i), codePoint);
    // Only one byte is consumed, so the byte after a broken lead is examined afresh: in E3 1B the
    // ESC is still escaped.
    if (length == 0) {
      AppendByteEscape(out, byte);
      ++i;
      continue;
    }
    // A well-formed character of several bytes is at least U+0080, so the first test matches just
    // the C1 controls.
    if (codePoint <= 0x9F || IsBidirectionalControl(codePoint)) {
      AppendCodePointEscape(out, codePoint);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

std::size_t TerminalWidth(std::string_view text) {
  std::size_t width = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t codePoint = static_cast<unsigned char>(text[i]);
    const std::size_t length = codePoint < 0x80 ? 1 : Utf8CharacterAt(text.substr(i), codePoint);
    width += IsWide(codePoint) ? 2 : 1;
    i += length == 0 ? 1 : length;
  }
  return width;
}

}  // namespace kanbelogen
