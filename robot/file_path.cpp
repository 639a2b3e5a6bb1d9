/*
 * Handles paths by their spelling: a text becomes an fs::path, is normalised and is turned back
 * into bytes. Only AbsolutePath asks the system, for the current folder. ShownName may return
 * other bytes than the real name, so its result is for display and not for opening files.
 */
#include "robot/file_path.h"

#include <filesystem>
#include <system_error>

#include "robot/code_page.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// The texts' bytes pass through u8string unchanged on POSIX systems, whether they are UTF-8 or
// not; on Windows, where paths are UTF-16, they are UTF-8.
fs::path ToPath(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string FromPath(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path Normal(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  // lexically_normal keeps a final separator: "a/b/" has an empty filename, and parent_path makes
  // it "a/b". A root such as "/" has no relative part and stays.
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

}  // namespace

std::string NormalPath(const std::string& path) {
  return FromPath(Normal(ToPath(path)));
}

std::string AbsolutePath(const std::string& path) {
  std::error_code code;
  const fs::path absolute = fs::absolute(ToPath(path), code);
  // If the current folder cannot be found out, the result can still be relative.
  return FromPath(Normal(code ? ToPath(path) : absolute));
}

bool SamePath(const std::string& a, const std::string& b) {
  return Normal(ToPath(a)) == Normal(ToPath(b));
}

std::string FolderOf(const std::string& path) {
  // A bare name such as "a.txt" gives an empty text, not ".".
  return FromPath(Normal(ToPath(path)).parent_path());
}

std::string FileNameOf(const std::string& path) {
  return FromPath(Normal(ToPath(path)).filename());
}

std::string ShownName(const std::string& name) {
  if (IsValidUtf8(name)) return name;
  return DecodeBytes(name, TextEncoding::kShiftJis);
}

std::string ShownFileName(const std::string& path) {
  return ShownName(FileNameOf(path));
}

}  // namespace kanbelogen
