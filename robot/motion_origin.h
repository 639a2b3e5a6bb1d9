#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "robot/code_page.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// What a motion file was on the disk when its text was loaded or last saved, so that a save
/// notices what another program did to it meanwhile.
struct MotionFileState {
  /// The file that writing to the path writes, symbolic links followed (FileSystem::WriteTarget).
  std::string writeTarget;
  bool existed = false;  ///< false when no file was there
  FileIdentity identity;
  std::uint64_t size = 0;
  std::size_t contentHash = 0;  ///< ContentHash of its bytes
  bool operator==(const MotionFileState&) const = default;
};

/// The file the motion box's text belongs to: where a save writes it back, in which encoding,
/// and the file's lines after the loaded ones, taken from the file once when it was loaded and
/// kept from then on, so that every save writes exactly the box and those lines.
struct MotionOrigin {
  std::string path;  ///< the file's path as it was listed or chosen; empty for text of no file
  /// The encoding a save writes; rest is in it (Shift-JIS, or UTF-8 for both kinds of UTF-8).
  TextEncoding encoding = TextEncoding::kShiftJis;
  std::string rest;  ///< the bytes after the loaded lines
  /// Why the lines after the loaded ones are not known (the file was too large to take whole,
  /// or could not be read to its end), to tell the user when a save would lose them.
  std::optional<std::string> restUnknown;
  MotionFileState state;
  bool operator==(const MotionOrigin&) const = default;
};

/// The hash of a file's bytes that MotionFileState keeps: equal bytes, equal hashes.
inline std::size_t ContentHash(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

}  // namespace kanbelogen
