/*
 * Turns a path, or bytes already read, into an IniDocument or the reason there is none;
 * ReadIniFile hands the result of its single read to IniFileOfBytes.
 */
#include "robot/ini_file_reading.h"

namespace kanbelogen {

IniFileReading ReadIniFile(FileSystem& fileSystem, const std::string& path) {
  IniFileReading reading;
  if (!fileSystem.IsRegularFile(path)) {
    reading.missing = true;
    return reading;
  }
  return IniFileOfBytes(fileSystem.ReadFile(path, kIniFileMaxBytes));
}

IniFileReading IniFileOfBytes(const FileBytes& read) {
  IniFileReading reading;
  // Tested first, so a failed read never yields a document from partial bytes.
  if (read.error) {
    reading.error = read.error;
  } else if (read.truncated) {
    reading.error = FileTooLargeError();
  } else {
    reading.document.emplace(read.bytes);
  }
  return reading;
}

}  // namespace kanbelogen
