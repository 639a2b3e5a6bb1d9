// The CP932 table of Windows itself: code page 932 through MultiByteToWideChar and
// WideCharToMultiByte.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "robot/code_page_platform.h"

namespace kanbelogen::code_page_platform {
namespace {

constexpr UINT kCodePage932 = 932;
constexpr char16_t kUtf16Replacement = 0xFFFD;

// The length of the character that starts text, which holds whole characters only.
std::size_t CharacterLength(std::string_view text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  const bool halfWidth = lead >= 0xA1 && lead <= 0xDF;
  return lead < 0x80 || halfWidth || text.size() < 2 ? 1 : 2;
}

// Decodes bytes into out, which has room for bytes.size() code units; the length, or 0 when a
// code in bytes is unassigned (Windows would otherwise give U+30FB, the katakana middle dot,
// which CP932 also holds as a character of its own).
int DecodeStrictly(std::string_view bytes, wchar_t* out) {
  return MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, bytes.data(),
                             static_cast<int>(bytes.size()), out, static_cast<int>(bytes.size()));
}

}  // namespace

std::u16string DecodeShiftJisRun(std::string_view run) {
  if (run.empty()) return {};
  std::wstring decoded(run.size(), L'\0');
  const int length = DecodeStrictly(run, decoded.data());
  if (length > 0) return std::u16string(decoded.begin(), decoded.begin() + length);
  // A code of the run is unassigned: decode it character by character.
  std::u16string out;
  for (std::size_t at = 0; at < run.size();) {
    const std::size_t size = CharacterLength(run.substr(at));
    wchar_t character[2];
    const int count = DecodeStrictly(run.substr(at, size), character);
    if (count > 0) {
      out.append(character, character + count);
    } else {
      out += kUtf16Replacement;
    }
    at += size;
  }
  return out;
}

std::string EncodeShiftJisRun(std::u16string_view run) {
  if (run.empty()) return {};
  const std::wstring wide(run.begin(), run.end());
  std::string encoded(run.size() * 2, '\0');
  const int length = WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), encoded.data(),
                                         static_cast<int>(encoded.size()), "?", nullptr);
  if (length <= 0) return std::string(run.size(), '?');
  encoded.resize(static_cast<std::size_t>(length));
  return encoded;
}

}  // namespace kanbelogen::code_page_platform
