#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "robot/file_error.h"
#include "robot/file_system.h"
#include "robot/ini_document.h"

namespace kanbelogen {

/// A value read from an INI file keeps at most this many bytes in the file's encoding: the
/// classic profile functions' 1,024-byte buffer less its terminator.
inline constexpr std::size_t kIniValueMaxBytes = 1023;
/// An INI file larger than this is refused rather than read: a robot's settings file holds a few
/// kilobytes.
inline constexpr std::size_t kIniFileMaxBytes = 1024 * 1024;

/// An INI file read whole for its values, or why it could not be.
struct IniFileReading {
  /// The file's lines; set only when the file was read.
  std::optional<IniDocument> document;
  /// The path names no regular file (empty, missing, a folder, a FIFO).
  bool missing = false;
  /// Reading failed, or the file holds more than kIniFileMaxBytes (FileTooLargeError()).
  std::optional<FileError> error;
};

/// Reads the INI file at path once, after testing that it is a regular file. Never throws.
IniFileReading ReadIniFile(FileSystem& fileSystem, const std::string& path);

/// The INI file whose bytes read gives, read with a limit of kIniFileMaxBytes: its document, or
/// the read's failure (FileTooLargeError() when the file held more).
IniFileReading IniFileOfBytes(const FileBytes& read);

}  // namespace kanbelogen
