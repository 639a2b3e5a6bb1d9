#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "robot/file_system.h"
#include "robot/ini_document.h"

namespace kanbelogen {

/// Reads, writes and deletes single values of an INI file. No operation reports to its caller:
/// every failure raises the Error event (synchronously, before the operation returns) and the
/// operation then returns normally.
///
/// Error's Message is "指定のINIファイルが見つかりません" when the current INI path names no
/// regular file (a symbolic link to one counts), and otherwise the failure's number, " , " and
/// its description (robot/file_error.h). Values come back cut to 1,023 bytes in the file's
/// encoding, and at their first NUL. Writes keep every line they do not concern byte for byte
/// and the file's encoding (a new file is Shift-JIS). Each write or delete is one
/// read-modify-write under the file's lock (FileSystem::LockFile), so that concurrent writers,
/// in this process or others, lose no edit; the file keeps its links, owner and attributes as
/// LockedFile::Write says.
class clsIniSet {
 public:
  /// A subscriber of Error; it receives Message by reference, and what it does with it is ignored.
  using ErrorHandler = std::function<void(std::string& Message)>;

  /// Uses fileSystem for every file access (the machine's by default).
  explicit clsIniSet(FileSystem& fileSystem = RealFileSystem());
  /// Uses fileSystem, with applicationFolder standing for the folder of the running program.
  clsIniSet(FileSystem& fileSystem, std::string applicationFolder);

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
  std::string applicationFolder_;

  // The application folder's path joined with gstrIniFileName.
  std::string FormedPath() const;
  // Reads into Value from the file at the current INI path.
  void ReadAtCurrentPath(const std::string& SecName, const std::string& KeyName,
                         std::string& Value);
  // The file at the current INI path after the existence test, or nothing after raising Error.
  std::optional<IniDocument> LoadCurrentFile();
  // Applies edit to the file at the current INI path under the file's lock and writes the
  // result back when it differs, raising Error on a failure.
  void EditCurrentFile(WhenMissing whenMissing, const std::function<void(IniDocument&)>& edit);
  void RaiseError(const std::string& Message);
  void RaiseError(const FileError& error);
};

}  // namespace kanbelogen
