#pragma once

#include <string>
#include <string_view>

namespace kanbelogen {

/// How a robot file's bytes are encoded.
enum class TextEncoding {
  kShiftJis,     ///< Shift-JIS (CP932, Windows-31J), as the robot's tools write it
  kUtf8,         ///< UTF-8 without a byte-order mark
  kUtf8WithBom,  ///< UTF-8 that starts with a byte-order mark
};

/// A file's text as Unicode (UTF-8) and the encoding it was read in.
struct DecodedText {
  std::string text;
  TextEncoding encoding = TextEncoding::kShiftJis;
};

/// Decodes a file's bytes: UTF-8 when they start with a byte-order mark (dropped from text) or
/// are valid UTF-8, otherwise CP932 with bytes below 0x80 as plain ASCII. Undecodable bytes
/// become U+FFFD. Never fails.
DecodedText DecodeFileText(std::string_view bytes);

/// Encodes UTF-8 text in the given encoding (with a byte-order mark for kUtf8WithBom).
/// Characters that CP932 cannot hold become "?". Never fails.
std::string EncodeFileText(std::string_view text, TextEncoding encoding);

}  // namespace kanbelogen
