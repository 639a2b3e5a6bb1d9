#include "robot/motion_saving.h"

#include <cstdio>

#include "robot/motion_loading.h"

namespace kanbelogen {
namespace {

bool IsUtf8(TextEncoding encoding) {
  return encoding != TextEncoding::kShiftJis;
}

/// The line ends (CR LF, LF or CR) in text before offset.
std::size_t LineEndsBefore(std::string_view text, std::size_t offset) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < offset; ++at) {
    if (text[at] == '\n' || (text[at] == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n'))) {
      ++count;
    }
  }
  return count;
}

char32_t CodePointOf(std::string_view character) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(character[at]); };
  switch (character.size()) {
    case 2:
      return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
      return (char32_t{byte(0)} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 |
             (char32_t{byte(2)} & 0x3F) << 6 | (byte(3) & 0x3F);
    default:
      return character.empty() ? 0 : byte(0);
  }
}

/// The character of text at offset, which FindUnencodableCharacter gave, on the line that comes
/// firstLine lines after the start of text.
UnencodableCharacter CharacterAt(std::string_view text, std::size_t offset, std::size_t firstLine) {
  const std::size_t length = CharacterLength(text.substr(offset), TextEncoding::kUtf8);
  const std::string character(text.substr(offset, length));
  return {character, CodePointOf(character), firstLine + LineEndsBefore(text, offset)};
}

}  // namespace

ComposedMotionFile ComposeMotionFile(std::string_view text, std::string_view source,
                                     TextEncoding encoding) {
  ComposedMotionFile composed;
  const std::string lines = WithCrLfLineEnds(text);
  if (const auto offset = FindUnencodableCharacter(lines, encoding)) {
    composed.unencodable = CharacterAt(lines, *offset, 0);
    return composed;
  }
  std::string rest(source.substr(FindLoadedLines(source, true).end));
  const TextEncoding ownEncoding = MotionFileEncoding(source);
  if (!rest.empty() && IsUtf8(ownEncoding) != IsUtf8(encoding)) {
    rest = DecodeBytes(rest, ownEncoding);
    if (const auto offset = FindUnencodableCharacter(rest, encoding)) {
      composed.unencodable = CharacterAt(rest, *offset, LineEndsBefore(lines, lines.size()));
      return composed;
    }
    rest = EncodeFileText(rest, IsUtf8(encoding) ? TextEncoding::kUtf8 : encoding);
  }
  composed.bytes = EncodeFileText(lines, encoding) + rest;
  return composed;
}

std::string UnencodableCharacterQuestion(const UnencodableCharacter& character,
                                         TextEncoding encoding) {
  char codePoint[16];
  std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(character.codePoint));
  const char* encodingName = encoding == TextEncoding::kShiftJis ? "Shift-JIS" : "UTF-8";
  return std::to_string(character.lineIndex) + "行目の文字「" + character.character + "」（" +
         codePoint + "）は " + encodingName + " では保存できません。\r\nUTF-8 で保存しますか？";
}

}  // namespace kanbelogen
