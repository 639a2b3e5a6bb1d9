#pragma once

// The CP932 tables that robot/code_page.cpp decodes and encodes with. Each platform has its own:
// code_page_icu.cpp (ICU's windows-31j) and code_page_windows.cpp (the system's code page 932,
// through MultiByteToWideChar and WideCharToMultiByte). Both give the same result for every
// character; code_page.cpp does everything else (ASCII, broken bytes, UTF-8) itself.

#include <string>
#include <string_view>

namespace kanbelogen::code_page_platform {

/// The longest run that either function takes at once: both platforms count in 32-bit integers.
inline constexpr std::size_t kMaxRunLength = 1 << 20;

/// Decodes run, whole CP932 characters only (double-byte codes whose lead and trail bytes are in
/// range, and half-width katakana 0xA1 to 0xDF), into UTF-16. A code to which CP932 assigns no
/// character becomes one U+FFFD. REQUIRES: run.size() <= kMaxRunLength.
std::u16string DecodeShiftJisRun(std::string_view run);

/// Encodes run, UTF-16 without ASCII and without surrogates, into CP932. A character that CP932
/// cannot hold becomes one "?". REQUIRES: run.size() <= kMaxRunLength.
std::string EncodeShiftJisRun(std::u16string_view run);

}  // namespace kanbelogen::code_page_platform
