#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "robot/code_page.h"

namespace kanbelogen {

/// A character of a motion that the encoding it is to be saved in cannot hold.
struct UnencodableCharacter {
  std::string character;  ///< the character, UTF-8
  char32_t codePoint = 0;
  std::size_t lineIndex = 0;  ///< its line, counted from 0 as the conversion's messages count
  bool operator==(const UnencodableCharacter&) const = default;
};

/// A motion file's new content, or the character that keeps it from being written.
struct ComposedMotionFile {
  std::string bytes;  ///< empty when unencodable is set
  std::optional<UnencodableCharacter> unencodable;
};

/// The bytes of a motion file whose loaded lines are replaced by text (the motion box, UTF-8):
/// text in encoding, every line ended by CR LF, followed by the lines of source (the file's
/// bytes before saving; empty for a new file) after the first 256, which loading left out. Those
/// are kept byte for byte when encoding is the file's own (MotionFileEncoding: Shift-JIS, or
/// UTF-8 with or without a byte-order mark), and otherwise turned from the file's encoding into
/// encoding. When the result would hold a character that encoding cannot, nothing is composed
/// and the first such character is named.
ComposedMotionFile ComposeMotionFile(std::string_view text, std::string_view source,
                                     TextEncoding encoding);

/// The question when a motion holds a character that encoding cannot hold: it names the line,
/// the character and its code point, and asks whether to save as UTF-8 instead.
std::string UnencodableCharacterQuestion(const UnencodableCharacter& character,
                                         TextEncoding encoding);

}  // namespace kanbelogen
