#pragma once

#include <cstddef>
#include <optional>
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

/// As DecodeFileText, taking the bytes: the text keeps their memory when they are UTF-8 already,
/// so that a large input is not copied.
DecodedText DecodeFileBytes(std::string bytes);

/// The encoding DecodeFileText chooses for bytes: kUtf8WithBom when they start with a byte-order
/// mark, kUtf8 when they are valid UTF-8 (pure ASCII included), kShiftJis otherwise.
TextEncoding DetectEncoding(std::string_view bytes);

/// True when bytes look like UTF-16 text, which no robot tool writes and which reads as none of
/// the encodings above: they start with a UTF-16 byte-order mark (FF FE or FE FF), or at least
/// a third of their first 512 bytes are NUL, as the high bytes of ASCII characters are.
bool LooksLikeUtf16(std::string_view bytes);

/// True when bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

/// Decodes bytes known to be in encoding into UTF-8; no byte-order mark is looked for or
/// dropped. Undecodable bytes become U+FFFD. Never fails.
std::string DecodeBytes(std::string_view bytes, TextEncoding encoding);

/// The length in bytes of the character that starts bytes in encoding: 1 for a byte that starts
/// no complete character, 0 for empty bytes.
std::size_t CharacterLength(std::string_view bytes, TextEncoding encoding);

/// The longest start of bytes, in encoding, that holds at most maxBytes bytes and ends on a
/// character boundary.
std::string_view CutAtCharacter(std::string_view bytes, TextEncoding encoding,
                                std::size_t maxBytes);

/// Encodes UTF-8 text in the given encoding (with a byte-order mark for kUtf8WithBom).
/// Characters that CP932 cannot hold become "?". Never fails.
std::string EncodeFileText(std::string_view text, TextEncoding encoding);

/// The byte offset in text (UTF-8) of the first character that EncodeFileText cannot write in
/// encoding: for Shift-JIS the first whose bytes would not decode back to it (written as "?"), for
/// UTF-8 the first malformed sequence. std::nullopt when every character is written so that it
/// decodes back.
std::optional<std::size_t> FindUnencodableCharacter(std::string_view text, TextEncoding encoding);

}  // namespace kanbelogen
