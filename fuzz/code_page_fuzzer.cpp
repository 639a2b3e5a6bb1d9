// Fuzzes the decoding of a robot file's bytes and the encoding back, and checks: the text is
// always UTF-8; UTF-8 input comes back unchanged (its byte-order mark dropped); bytes that can
// only be single-byte Shift-JIS characters decode one character each, ASCII as itself; and what
// is decoded encodes back to bytes that decode to the same text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_limit.h"
#include "fuzz/utf8_validity.h"
#include "robot/code_page.h"

namespace kanbelogen::fuzz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

/// Decodes one code point of well-formed UTF-8 at text[at] and moves at past it.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  }
  at += length;
  return codePoint;
}

/// Bytes without any Shift-JIS lead byte are single-byte characters only: ASCII stays itself
/// (0x1A, 0x1C and 0x7F included) and 0xA1 to 0xDF are the half-width katakana.
void CheckSingleByteText(std::string_view bytes, std::string_view text) {
  Check(CodePointCount(text) == bytes.size(), "each single-byte character decodes to one");
  std::size_t at = 0;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const char32_t decoded = NextCodePoint(text, at);
    if (byte < 0x80) Check(decoded == byte, "an ASCII byte decodes to itself");
    if (byte >= 0xA1 && byte <= 0xDF) {
      Check(decoded == 0xFF61 + (byte - 0xA1), "a katakana byte decodes to half-width katakana");
    }
  }
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

void CheckShiftJis(std::string_view bytes, const DecodedText& decoded) {
  bool anyLead = false;
  for (char c : bytes) anyLead = anyLead || IsShiftJisLeadByte(static_cast<unsigned char>(c));
  if (!anyLead) CheckSingleByteText(bytes, decoded.text);

  const std::string encoded = EncodeFileText(decoded.text, TextEncoding::kShiftJis);
  // Bytes that happen to form UTF-8 are read as UTF-8 by design; only others must come back.
  if (IsValidUtf8(encoded)) return;
  const DecodedText again = DecodeFileText(encoded);
  Check(again.encoding == TextEncoding::kShiftJis, "re-encoded Shift-JIS stays Shift-JIS");
  Check(again.text == ReplaceAll(decoded.text, kReplacement, "?"),
        "decoded Shift-JIS text encodes back to the same text, undecodable bytes as ?");
}

void CheckUtf8RoundTrip(const DecodedText& decoded) {
  const std::string encoded = EncodeFileText(decoded.text, decoded.encoding);
  const DecodedText again = DecodeFileText(encoded);
  Check(again.encoding == decoded.encoding && again.text == decoded.text,
        "UTF-8 text encodes back to bytes that decode to the same text and encoding");
}

/// The cut keeps whole characters only, at most maxBytes of them, and no fewer than fit.
void CheckCut(std::string_view bytes, TextEncoding encoding, std::size_t maxBytes) {
  const std::string_view cut = CutAtCharacter(bytes, encoding, maxBytes);
  Check(cut.size() <= maxBytes && bytes.substr(0, cut.size()) == cut,
        "the cut is a start of the bytes no longer than asked");
  std::size_t boundary = 0;
  while (boundary < cut.size()) {
    const std::size_t length = CharacterLength(bytes.substr(boundary), encoding);
    Check(length >= 1, "every character has a length");
    boundary += length;
  }
  Check(boundary == cut.size(), "the cut ends on a character boundary");
  if (cut.size() < bytes.size()) {
    Check(cut.size() + CharacterLength(bytes.substr(cut.size()), encoding) > maxBytes,
          "the cut keeps every character that fits");
  }
}

void FuzzOne(std::string_view bytes) {
  const DecodedText decoded = DecodeFileText(bytes);
  Check(IsValidUtf8(decoded.text), "decoded text is UTF-8");

  if (bytes.starts_with(kByteOrderMark)) {
    Check(decoded.encoding == TextEncoding::kUtf8WithBom, "a byte-order mark means UTF-8");
    const std::string_view rest = bytes.substr(kByteOrderMark.size());
    if (IsValidUtf8(rest)) Check(decoded.text == rest, "UTF-8 after the mark comes back as is");
    CheckUtf8RoundTrip(decoded);
  } else if (IsValidUtf8(bytes)) {
    Check(decoded.encoding == TextEncoding::kUtf8, "valid UTF-8 is read as UTF-8");
    Check(decoded.text == bytes, "valid UTF-8 comes back as is");
    CheckUtf8RoundTrip(decoded);
  } else {
    Check(decoded.encoding == TextEncoding::kShiftJis, "other bytes are read as Shift-JIS");
    CheckShiftJis(bytes, decoded);
  }

  // Any UTF-8 text encodes to Shift-JIS without failing, and to UTF-8 unchanged.
  if (IsValidUtf8(bytes)) {
    const std::string asShiftJis = EncodeFileText(bytes, TextEncoding::kShiftJis);
    Check(asShiftJis.size() <= 2 * bytes.size(), "a character takes at most two Shift-JIS bytes");
    Check(EncodeFileText(bytes, TextEncoding::kUtf8) == bytes, "UTF-8 encodes to itself");
  }

  const TextEncoding encoding = DetectEncoding(bytes);
  Check(encoding == decoded.encoding, "the detected encoding is the one decoded in");
  for (std::size_t maxBytes :
       {bytes.size() / 2, bytes.size() ? bytes.size() - 1 : 0, std::size_t{1023}}) {
    CheckCut(bytes, encoding, maxBytes);
  }
}

}  // namespace
}  // namespace kanbelogen::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(std::string_view(reinterpret_cast<const char*>(data), size));
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
