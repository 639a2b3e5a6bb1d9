#include "robot/code_page.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "robot/code_page_platform.h"

namespace kanbelogen {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
constexpr std::int32_t kReplacementCodePoint = 0xFFFD;
using code_page_platform::kMaxRunLength;

unsigned char ByteAt(std::string_view bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

// True when the eight bytes at `at` are all ASCII: most of a motion script, which the UTF-8
// test then passes over a word at a time.
bool IsAsciiWord(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return (word & 0x8080808080808080u) == 0;
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// A decoded UTF-8 sequence: its code point (or -1 when malformed) and its length in bytes.
struct Utf8Sequence {
  std::int32_t codePoint = -1;
  std::size_t length = 1;
};

// Reads the UTF-8 sequence at bytes[index]; a malformed one counts as its first byte alone.
Utf8Sequence NextUtf8(std::string_view bytes, std::size_t index) {
  const unsigned char lead = ByteAt(bytes, index);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  std::int32_t codePoint = 0;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;  // no surrogates
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;  // nothing past U+10FFFF
  } else {
    return {};
  }
  if (index + length > bytes.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char trail = ByteAt(bytes, index + i);
    const bool valid = i == 1 ? InRange(trail, secondLow, secondHigh) : InRange(trail, 0x80, 0xBF);
    if (!valid) return {};
    codePoint = (codePoint << 6) | (trail & 0x3F);
  }
  return {codePoint, length};
}

bool IsShiftJisLead(unsigned char byte) {
  return InRange(byte, 0x81, 0x9F) || InRange(byte, 0xE0, 0xFC);
}

bool IsShiftJisTrail(unsigned char byte) {
  return InRange(byte, 0x40, 0x7E) || InRange(byte, 0x80, 0xFC);
}

bool IsHalfWidthKatakana(unsigned char byte) {
  return InRange(byte, 0xA1, 0xDF);
}

std::size_t ShiftJisCharacterLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (IsShiftJisLead(ByteAt(bytes, 0)) && bytes.size() > 1 && IsShiftJisTrail(ByteAt(bytes, 1))) {
    return 2;
  }
  return 1;
}

// Appends the UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD. The bytes are
// written into room made once: a code unit takes at most three, a pair of them four.
void AppendUtf8(std::u16string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + 3 * text.size());
  char* at = out.data() + start;
  const auto put = [&at](std::int32_t byte) { *at++ = static_cast<char>(byte); };
  for (std::size_t index = 0; index < text.size(); ++index) {
    std::int32_t codePoint = text[index];
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
      const bool paired = codePoint <= 0xDBFF && index + 1 < text.size() &&
                          text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF;
      if (paired) {
        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[index + 1] - 0xDC00);
        ++index;
      } else {
        codePoint = kReplacementCodePoint;
      }
    }
    if (codePoint < 0x80) {
      put(codePoint);
    } else if (codePoint < 0x800) {
      put(0xC0 | (codePoint >> 6));
      put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
      put(0xE0 | (codePoint >> 12));
      put(0x80 | ((codePoint >> 6) & 0x3F));
      put(0x80 | (codePoint & 0x3F));
    } else {
      put(0xF0 | (codePoint >> 18));
      put(0x80 | ((codePoint >> 12) & 0x3F));
      put(0x80 | ((codePoint >> 6) & 0x3F));
      put(0x80 | (codePoint & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
}

// The length of the character at bytes[index] that the platform's table decodes: 2 for a lead
// byte followed by a trail byte, 1 for half-width katakana, 0 for ASCII and for a byte that
// starts no character.
std::size_t TableCharacterLength(std::string_view bytes, std::size_t index) {
  const unsigned char byte = ByteAt(bytes, index);
  if (IsShiftJisLead(byte) && index + 1 < bytes.size() &&
      IsShiftJisTrail(ByteAt(bytes, index + 1))) {
    return 2;
  }
  return IsHalfWidthKatakana(byte) ? 1 : 0;
}

// Takes bytes in turns: a run of ASCII, appended as it is (ICU's table swaps 0x1A, 0x1C and 0x7F,
// Windows does not); a run of whole characters, decoded with the platform's table in one call;
// then a byte that starts no character, which becomes U+FFFD.
std::string DecodeShiftJis(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  std::size_t index = 0;
  while (index < bytes.size()) {
    std::size_t end = index;
    while (end < bytes.size() && ByteAt(bytes, end) < 0x80) ++end;
    out.append(bytes.data() + index, end - index);
    index = end;
    for (std::size_t length = 0; end < bytes.size(); end += length) {
      length = TableCharacterLength(bytes, end);
      if (length == 0 || end + length - index > kMaxRunLength) break;
    }
    if (end > index) {
      AppendUtf8(code_page_platform::DecodeShiftJisRun(bytes.substr(index, end - index)), out);
      index = end;
    } else if (index < bytes.size()) {
      out += kUtf8Replacement;
      ++index;
    }
  }
  return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  for (std::size_t index = 0; index < bytes.size();) {
    const Utf8Sequence sequence = NextUtf8(bytes, index);
    if (sequence.codePoint < 0) {
      out += kUtf8Replacement;
    } else {
      out.append(bytes.substr(index, sequence.length));
    }
    index += sequence.length;
  }
  return out;
}

// False for what CP932 cannot hold although a table may give it bytes: code points beyond the
// Basic Multilingual Plane, and those that tables write one way only, as bytes that read back
// as no character or as another one. Windows writes U+0080 as the byte 0x80 and U+F8F0 to
// U+F8F3 as 0xA0 and 0xFD to 0xFF; ICU writes U+F86F as 0x8782, which reads as U+2116 (No).
// The private-use characters that CP932 does hold, its user-defined area 0xF040 to 0xF9FC,
// end at U+E757.
bool MayBeInShiftJis(std::int32_t codePoint) {
  return codePoint >= 0 && codePoint != 0x80 && codePoint < 0x10000 &&
         !(codePoint > 0xE757 && codePoint <= 0xF8FF);
}

void AppendEncodedShiftJisRun(std::u16string_view run, std::string& out) {
  if (run.empty()) return;
  out += code_page_platform::EncodeShiftJisRun(run);
}

std::string EncodeShiftJis(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::u16string run;
  for (std::size_t index = 0; index < text.size();) {
    const Utf8Sequence sequence = NextUtf8(text, index);
    index += sequence.length;
    if (sequence.codePoint >= 0 && sequence.codePoint < 0x80) {
      AppendEncodedShiftJisRun(run, out);
      run.clear();
      out += static_cast<char>(sequence.codePoint);
      continue;
    }
    if (!MayBeInShiftJis(sequence.codePoint)) {
      AppendEncodedShiftJisRun(run, out);
      run.clear();
      out += '?';
      continue;
    }
    run += static_cast<char16_t>(sequence.codePoint);
    if (run.size() >= kMaxRunLength) {
      AppendEncodedShiftJisRun(run, out);
      run.clear();
    }
  }
  AppendEncodedShiftJisRun(run, out);
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t index = 0; index < bytes.size();) {
    if (index + sizeof(std::uint64_t) <= bytes.size() && IsAsciiWord(bytes.data() + index)) {
      index += sizeof(std::uint64_t);
      continue;
    }
    if (ByteAt(bytes, index) < 0x80) {
      ++index;
      continue;
    }
    const Utf8Sequence sequence = NextUtf8(bytes, index);
    if (sequence.codePoint < 0) return false;
    index += sequence.length;
  }
  return true;
}

bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const std::string_view start = bytes.substr(0, 512);
  const auto nuls = static_cast<std::size_t>(std::count(start.begin(), start.end(), '\0'));
  return start.size() >= 2 && nuls * 3 >= start.size();
}

TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) return TextEncoding::kUtf8WithBom;
  return IsValidUtf8(bytes) ? TextEncoding::kUtf8 : TextEncoding::kShiftJis;
}

std::string DecodeBytes(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::kShiftJis) return DecodeShiftJis(bytes);
  return SanitizeUtf8(bytes);
}

DecodedText DecodeFileText(std::string_view bytes) {
  const TextEncoding encoding = DetectEncoding(bytes);
  if (encoding == TextEncoding::kUtf8WithBom) bytes.remove_prefix(kByteOrderMark.size());
  return {DecodeBytes(bytes, encoding), encoding};
}

DecodedText DecodeFileBytes(std::string bytes) {
  const TextEncoding encoding = DetectEncoding(bytes);
  if (encoding == TextEncoding::kUtf8) return {std::move(bytes), encoding};
  if (encoding == TextEncoding::kUtf8WithBom &&
      IsValidUtf8(std::string_view(bytes).substr(kByteOrderMark.size()))) {
    bytes.erase(0, kByteOrderMark.size());
    return {std::move(bytes), encoding};
  }
  return DecodeFileText(bytes);
}

std::string EncodeFileText(std::string_view text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kShiftJis:
      return EncodeShiftJis(text);
    case TextEncoding::kUtf8WithBom:
      return std::string(kByteOrderMark) + SanitizeUtf8(text);
    case TextEncoding::kUtf8:
      break;
  }
  return SanitizeUtf8(text);
}

std::optional<std::size_t> FindUnencodableCharacter(std::string_view text, TextEncoding encoding) {
  for (std::size_t index = 0; index < text.size();) {
    const Utf8Sequence sequence = NextUtf8(text, index);
    if (sequence.codePoint < 0) return index;
    if (encoding == TextEncoding::kShiftJis && sequence.codePoint >= 0x80) {
      // The character alone through the encoder itself, which writes "?" for what it cannot
      // hold: held is what decodes back to the character.
      const std::string_view character = text.substr(index, sequence.length);
      const std::string encoded = EncodeShiftJis(character);
      if (encoded == "?" || DecodeShiftJis(encoded) != character) return index;
    }
    index += sequence.length;
  }
  return std::nullopt;
}

std::size_t CharacterLength(std::string_view bytes, TextEncoding encoding) {
  if (bytes.empty()) return 0;
  if (encoding == TextEncoding::kShiftJis) return ShiftJisCharacterLength(bytes);
  return NextUtf8(bytes, 0).length;
}

std::string_view CutAtCharacter(std::string_view bytes, TextEncoding encoding,
                                std::size_t maxBytes) {
  if (bytes.size() <= maxBytes) return bytes;
  std::size_t end = 0;
  while (end < bytes.size()) {
    const std::size_t length = CharacterLength(bytes.substr(end), encoding);
    if (end + length > maxBytes) break;
    end += length;
  }
  return bytes.substr(0, end);
}

}  // namespace kanbelogen
