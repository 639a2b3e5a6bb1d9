#pragma once

#include <string>

namespace kanbelogen {

/// A failed file-system operation as the window reports it: an error number and a Japanese
/// description. A path that is not found has the number 76.
struct FileError {
  int number = 0;
  std::string description;
};

/// 53: the file does not exist.
FileError FileNotFoundError();
/// 57: reading or writing failed on the device.
FileError DeviceIoError();
/// 70: the file or folder may not be accessed.
FileError PermissionDeniedError();
/// 76: the path (folder) is not found.
FileError PathNotFoundError();

}  // namespace kanbelogen
