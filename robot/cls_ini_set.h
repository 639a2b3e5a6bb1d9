#pragma once

#include <functional>
#include <string>
#include <vector>

#include "robot/file_system.h"

namespace kanbelogen {

/// Reads, writes and deletes single values of an INI file. No operation reports to its caller:
/// every failure raises the Error event (synchronously, before the operation returns) and the
/// operation then returns normally.
class clsIniSet {
 public:
  /// A subscriber of Error; it receives Message by reference, and what it does with it is ignored.
  using ErrorHandler = std::function<void(std::string& Message)>;

  /// Uses fileSystem for every file access (the machine's by default).
  explicit clsIniSet(FileSystem& fileSystem = RealFileSystem());

  /// Name of the INI file relative to the application folder; used by KeyRead and KeyWrite.
  std::string gstrIniFileName;

  /// Removes the entry KeyName of section SecName from the file at the current INI path.
  void KeyDelete(std::string SecName, std::string KeyName);
  /// Writes Value as the entry KeyName of section SecName of the application folder's
  /// gstrIniFileName, creating the file, section or entry when missing.
  void KeyWrite(std::string SecName, std::string KeyName, std::string Value);
  /// Reads the entry KeyName of section SecName of the application folder's gstrIniFileName into
  /// Value ("" when missing); Value is unchanged after a failure.
  void KeyRead(std::string SecName, std::string KeyName, std::string& Value);
  /// As KeyRead, from the file at IniFileFullPath.
  void KeyReadF(std::string SecName, std::string KeyName, std::string& Value,
                std::string IniFileFullPath);

  /// The full path of the INI file of the latest operation.
  std::string IniFullPathFileName() const;
  /// Replaces the current INI path without any test.
  void IniFullPathFileName(std::string FullPathFileName);

  /// Subscribes handler to the Error event.
  void OnError(ErrorHandler handler);

 private:
  FileSystem& fileSystem_;
  std::string iniFullPathFileName_;
  std::vector<ErrorHandler> errorHandlers_;
};

}  // namespace kanbelogen
