/*
 * Finds the folder of the running executable by asking the operating system, and joins folder and
 * file names. ExecutablePath has one branch per platform and reports failure as an empty path,
 * which ApplicationFolder turns into the current folder.
 */
#include "robot/application_folder.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#include <vector>
#endif

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// u8string gives char8_t elements in C++20, so the bytes are copied one by one into a plain
// string.
std::string FromPath(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path ExecutablePath() {
  std::error_code code;
#ifdef _WIN32
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A path that does not fit is cut and the returned length equals the buffer size, so only a
    // smaller length proves the path whole. Otherwise the buffer doubles, from 260 to 520 and so
    // on.
    if (length < buffer.size()) return fs::path(buffer.substr(0, length));
    buffer.resize(buffer.size() * 2);
  }
#elif defined(__APPLE__)
  uint32_t size = 0;
  // With size 0 this call only stores the needed size; the second one fetches the path.
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buffer(size + 1, '\0');
  if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
  const fs::path resolved = fs::canonical(fs::path(buffer.data()), code);
  return code ? fs::path(buffer.data()) : resolved;
#else
  const fs::path resolved = fs::read_symlink("/proc/self/exe", code);
  return code ? fs::path() : resolved;
#endif
}

}  // namespace

char PathSeparator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // "/" counts as an end on Windows too, where PathSeparator gives a backslash.
  const bool endsInSeparator =
      !folder.empty() && (folder.back() == PathSeparator() || folder.back() == '/');
  return endsInSeparator ? folder + name : folder + PathSeparator() + name;
}

std::string ApplicationFolder() {
  try {
    fs::path folder = ExecutablePath().parent_path();
    if (folder.empty()) {
      std::error_code code;
      folder = fs::current_path(code);
    }
    return FromPath(folder);
  } catch (...) {
    return ".";
  }
}

}  // namespace kanbelogen
