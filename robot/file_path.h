#pragma once

#include <string>

namespace kanbelogen {

// Paths are texts of the platform's bytes: UTF-8 where the names are, and on POSIX systems
// whatever bytes a name holds (a Shift-JIS name from a Japanese archive stays Shift-JIS), so that
// a file is always written back under the name it was read from.

/// path with "." and ".." resolved and without a separator at its end (a root keeps its own).
std::string NormalPath(const std::string& path);

/// path made absolute against the current folder, then normal (NormalPath).
std::string AbsolutePath(const std::string& path);

/// True when a and b spell the same path once "." and ".." are resolved and a separator at the
/// end is dropped; links are not followed.
bool SamePath(const std::string& a, const std::string& b);

/// The folder path lies in: path without its last name (NormalPath first).
std::string FolderOf(const std::string& path);

/// The last name of path, its bytes as they are.
std::string FileNameOf(const std::string& path);

/// A file name as the user is shown it, UTF-8: the name itself when it is UTF-8, otherwise its
/// bytes read as Shift-JIS, the encoding of the robot's tools and of Japanese archives.
std::string ShownName(const std::string& name);

/// The last name of path as the user is shown it (ShownName).
std::string ShownFileName(const std::string& path);

}  // namespace kanbelogen
