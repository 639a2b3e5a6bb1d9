#include "robot/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace kanbelogen {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
constexpr UChar kUtf16Replacement = 0xFFFD;
// ICU counts in 32-bit integers: longer runs go to it in pieces of this size.
constexpr std::size_t kMaxRunLength = 1 << 20;

unsigned char ByteAt(std::string_view bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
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

// Writes U+FFFD for every sequence the converter cannot map, instead of ICU's own choice (which
// is U+001A for single bytes).
void SubstituteReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*,
                                    int32_t, UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kUtf16Replacement, 1, 0, error);
}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// The thread's CP932 converter, set up for U+FFFD on decoding and "?" on encoding; null when
// ICU cannot open it.
UConverter* ShiftJisConverter() {
  thread_local ConverterPtr converter = [] {
    UErrorCode error = U_ZERO_ERROR;
    ConverterPtr opened(ucnv_open("windows-31j", &error));
    if (U_FAILURE(error)) return ConverterPtr();
    ucnv_setToUCallBack(opened.get(), SubstituteReplacementCharacter, nullptr, nullptr, nullptr,
                        &error);
    ucnv_setSubstChars(opened.get(), "?", 1, &error);
    if (U_FAILURE(error)) return ConverterPtr();
    return opened;
  }();
  return converter.get();
}

void AppendUtf8(std::u16string_view text, std::string& out) {
  if (text.empty()) return;
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD,
                     nullptr, &error);
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length));
  error = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data() + start, length, nullptr, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &error);
  if (U_FAILURE(error)) out.resize(start);
}

// Decodes whole Shift-JIS characters (half-width katakana and double-byte characters) with ICU.
void AppendDecodedShiftJisRun(std::string_view run, std::string& out) {
  if (run.empty()) return;
  UConverter* converter = ShiftJisConverter();
  if (converter == nullptr) {
    for (std::size_t i = 0; i < run.size(); i += ShiftJisCharacterLength(run.substr(i))) {
      out += kUtf8Replacement;
    }
    return;
  }
  std::u16string decoded(run.size(), u'\0');
  UErrorCode error = U_ZERO_ERROR;
  ucnv_resetToUnicode(converter);
  const int32_t length =
      ucnv_toUChars(converter, decoded.data(), static_cast<int32_t>(decoded.size()), run.data(),
                    static_cast<int32_t>(run.size()), &error);
  if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING) {
    out += kUtf8Replacement;
    return;
  }
  decoded.resize(static_cast<std::size_t>(length));
  AppendUtf8(decoded, out);
}

std::string DecodeShiftJis(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  std::size_t runStart = 0;
  std::size_t index = 0;
  auto flushRun = [&] { AppendDecodedShiftJisRun(bytes.substr(runStart, index - runStart), out); };
  while (index < bytes.size()) {
    const unsigned char byte = ByteAt(bytes, index);
    const std::size_t length = ShiftJisCharacterLength(bytes.substr(index));
    // ASCII is taken as is: ICU's table swaps 0x1A, 0x1C and 0x7F, Windows does not.
    const bool plain = byte < 0x80;
    const bool convertible = length == 2 || IsHalfWidthKatakana(byte);
    if (!convertible) {
      flushRun();
      if (plain) {
        out += static_cast<char>(byte);
      } else {
        out += kUtf8Replacement;
      }
      index += length;
      runStart = index;
      continue;
    }
    index += length;
    if (index - runStart >= kMaxRunLength) {
      flushRun();
      runStart = index;
    }
  }
  flushRun();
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

void AppendUtf16(std::int32_t codePoint, std::u16string& out) {
  if (codePoint < 0x10000) {
    out += static_cast<char16_t>(codePoint);
    return;
  }
  codePoint -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
  out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

void AppendEncodedShiftJisRun(std::u16string_view run, std::string& out) {
  if (run.empty()) return;
  UConverter* converter = ShiftJisConverter();
  if (converter == nullptr) {
    out.append(run.size(), '?');
    return;
  }
  std::string encoded(run.size() * 2 + 2, '\0');
  UErrorCode error = U_ZERO_ERROR;
  ucnv_resetFromUnicode(converter);
  const int32_t length =
      ucnv_fromUChars(converter, encoded.data(), static_cast<int32_t>(encoded.size()), run.data(),
                      static_cast<int32_t>(run.size()), &error);
  if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING) {
    out.append(run.size(), '?');
    return;
  }
  out.append(encoded.data(), static_cast<std::size_t>(length));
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
    AppendUtf16(sequence.codePoint < 0 ? 0xFFFD : sequence.codePoint, run);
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
  std::u16string character;
  std::string encoded;
  for (std::size_t index = 0; index < text.size();) {
    const Utf8Sequence sequence = NextUtf8(text, index);
    if (sequence.codePoint < 0) return index;
    if (encoding == TextEncoding::kShiftJis && sequence.codePoint >= 0x80) {
      // The character alone through the encoder itself, which writes "?" for what it cannot map
      // and nothing at all for some (U+FEFF): held is what decodes back to the character.
      character.clear();
      AppendUtf16(sequence.codePoint, character);
      encoded.clear();
      AppendEncodedShiftJisRun(character, encoded);
      if (encoded == "?" || DecodeShiftJis(encoded) != text.substr(index, sequence.length)) {
        return index;
      }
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
