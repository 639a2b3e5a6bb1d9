#pragma once

#include <string>

namespace kanbelogen {

/// UTF-8 text as the UTF-16 of Windows' calls, and back; invalid UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace kanbelogen
