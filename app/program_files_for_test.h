#pragma once

// Files and shell words for the tests that run the programs through a POSIX shell.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kanbelogen {

/// The bytes of the file at path; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Makes the file at path hold bytes.
inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

/// text as one word of a POSIX shell, whatever it holds.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace kanbelogen
