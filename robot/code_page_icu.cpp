// The CP932 table of ICU (its converter "windows-31j"), for the platforms where ICU is the
// system's own or is packaged.

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>

#include "robot/code_page_platform.h"

namespace kanbelogen::code_page_platform {
namespace {

constexpr UChar kUtf16Replacement = 0xFFFD;

// Writes U+FFFD for every sequence the converter cannot map, instead of ICU's own choice (which
// is U+001A for single bytes).
void SubstituteReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*,
                                    int32_t, UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kUtf16Replacement, 1, 0, error);
}

// Writes "?" for every character the converter cannot map, invisible ones too (ICU's own
// substitution drops default-ignorable characters such as U+200B; Windows writes "?").
void SubstituteQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                            UChar32, UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, "?", 1, 0, error);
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
    ucnv_setFromUCallBack(opened.get(), SubstituteQuestionMark, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) return ConverterPtr();
    return opened;
  }();
  return converter.get();
}

// One U+FFFD for each character of run, for a converter that cannot be opened.
std::u16string AllReplaced(std::string_view run) {
  std::u16string out;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(run[i]);
    if (byte >= 0x80 && (byte < 0xA1 || byte > 0xDF)) ++i;  // a lead byte and its trail byte
    out += kUtf16Replacement;
  }
  return out;
}

}  // namespace

std::u16string DecodeShiftJisRun(std::string_view run) {
  UConverter* converter = ShiftJisConverter();
  if (converter == nullptr) return AllReplaced(run);
  std::u16string decoded(run.size(), u'\0');
  UErrorCode error = U_ZERO_ERROR;
  ucnv_resetToUnicode(converter);
  const int32_t length =
      ucnv_toUChars(converter, decoded.data(), static_cast<int32_t>(decoded.size()), run.data(),
                    static_cast<int32_t>(run.size()), &error);
  if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING) return AllReplaced(run);
  decoded.resize(static_cast<std::size_t>(length));
  return decoded;
}

std::string EncodeShiftJisRun(std::u16string_view run) {
  UConverter* converter = ShiftJisConverter();
  if (converter == nullptr) return std::string(run.size(), '?');
  std::string encoded(run.size() * 2 + 2, '\0');
  UErrorCode error = U_ZERO_ERROR;
  ucnv_resetFromUnicode(converter);
  const int32_t length =
      ucnv_fromUChars(converter, encoded.data(), static_cast<int32_t>(encoded.size()), run.data(),
                      static_cast<int32_t>(run.size()), &error);
  if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING) {
    return std::string(run.size(), '?');
  }
  encoded.resize(static_cast<std::size_t>(length));
  return encoded;
}

}  // namespace kanbelogen::code_page_platform
