/*
 * Takes the process's UTF-16 command line, has the system split it into words, and returns the
 * words after the first converted to UTF-8; the argc and argv it is handed play no part.
 */
#define NOMINMAX
#include <windows.h>
// CommandLineToArgvW; it needs windows.h first.
#include <shellapi.h>

#include <string_view>

#include "app/program_arguments.h"

namespace kanbelogen {
namespace {

std::string ToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  // Without an output buffer the call only measures. The explicit length leaves the terminator out
  // of the count, so out ends up exactly as long as the text.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return {};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(ToUtf8(words[i]));
  // The words and their pointer array are one allocation, freed in one call once ToUtf8 has copied
  // them.
  LocalFree(words);
  return arguments;
}

}  // namespace kanbelogen
