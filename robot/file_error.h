#pragma once

#include <string>

namespace kanbelogen {

/// A failed file-system operation as it is reported to the user: an error number and a Japanese
/// description. A path that is not found has the number 76.
struct FileError {
  int number = 0;
  std::string description;
  /// The system's more exact reason where the number and description are coarser (a path too
  /// long, a loop of symbolic links), for the command line; empty otherwise. The window shows
  /// the description only.
  std::string detail = {};
};

/// The most exact account of error: its detail when it has one, otherwise its description.
const std::string& ReasonText(const FileError& error);

/// 5: an argument cannot be used (a name or value that the file cannot hold).
FileError InvalidArgumentError();
/// 7: the file is too large to be taken in.
FileError FileTooLargeError();
/// 53: the file does not exist.
FileError FileNotFoundError();
/// 57: reading or writing failed on the device.
FileError DeviceIoError();
/// 61: the disk has no room left.
FileError DiskFullError();
/// 70: the file or folder may not be accessed.
FileError PermissionDeniedError();
/// 75: the path names something that cannot be used as asked (a folder, a FIFO, a device).
FileError InvalidPathError();
/// 76: the path (folder) is not found.
FileError PathNotFoundError();

/// The failure for a system error number (errno) that a file operation reported, with a detail
/// where the number alone says less than the system did.
FileError FileErrorFromErrno(int errorNumber);

}  // namespace kanbelogen
