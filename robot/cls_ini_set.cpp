/*
 * Turns each read, write or delete of a single value into an operation on the whole file: the
 * bytes become an IniDocument, one entry is looked up or edited, and a changed document is written
 * back. The current INI path ties the calls together: KeyRead, KeyReadF and KeyWrite set it before
 * they touch the file, while KeyDelete works on whatever an earlier call or the setter left there.
 * Failures end in RaiseError, which calls the subscribers in the order they subscribed.
 */
#include "robot/cls_ini_set.h"

#include <utility>

#include "robot/application_folder.h"
#include "robot/ini_file_reading.h"

namespace kanbelogen {
namespace {

constexpr char kMissingFileMessage[] = "指定のINIファイルが見つかりません";

}  // namespace

clsIniSet::clsIniSet(FileSystem& fileSystem) : clsIniSet(fileSystem, ApplicationFolder()) {}

// The file system is held by reference and must outlive this object.
clsIniSet::clsIniSet(FileSystem& fileSystem, std::string applicationFolder)
    : fileSystem_(fileSystem), applicationFolder_(std::move(applicationFolder)) {}

void clsIniSet::KeyDelete(std::string SecName, std::string KeyName) {
  // Tested ahead of the lock, so that a missing file gives the fixed message and not the numbered
  // one of a failed lock.
  if (!fileSystem_.IsRegularFile(iniFullPathFileName_)) {
    RaiseError(kMissingFileMessage);
    return;
  }
  EditCurrentFile(WhenMissing::kFail,
                  [&](IniDocument& document) { document.Delete(SecName, KeyName); });
}

void clsIniSet::KeyWrite(std::string SecName, std::string KeyName, std::string Value) {
  // Comes before the argument test, so even a refused write moves the current path.
  iniFullPathFileName_ = FormedPath();
  // Refusing here, before EditCurrentFile runs with kCreate, keeps a bad argument from creating a
  // file.
  if (!IniDocument::CanWrite(SecName, KeyName, Value)) {
    RaiseError(InvalidArgumentError());
    return;
  }
  EditCurrentFile(WhenMissing::kCreate,
                  [&](IniDocument& document) { document.Write(SecName, KeyName, Value); });
}

void clsIniSet::KeyRead(std::string SecName, std::string KeyName, std::string& Value) {
  iniFullPathFileName_ = FormedPath();
  ReadAtCurrentPath(SecName, KeyName, Value);
}

void clsIniSet::KeyReadF(std::string SecName, std::string KeyName, std::string& Value,
                         std::string IniFileFullPath) {
  iniFullPathFileName_ = std::move(IniFileFullPath);
  ReadAtCurrentPath(SecName, KeyName, Value);
}

std::string clsIniSet::IniFullPathFileName() const {
  return iniFullPathFileName_;
}

void clsIniSet::IniFullPathFileName(std::string FullPathFileName) {
  iniFullPathFileName_ = std::move(FullPathFileName);
}

void clsIniSet::OnError(ErrorHandler handler) {
  errorHandlers_.push_back(std::move(handler));
}

std::string clsIniSet::FormedPath() const {
  return JoinPath(applicationFolder_, gstrIniFileName);
}

void clsIniSet::ReadAtCurrentPath(const std::string& SecName, const std::string& KeyName,
                                  std::string& Value) {
  const std::optional<IniDocument> document = LoadCurrentFile();
  if (!document) return;
  Value = document->Read(SecName, KeyName, kIniValueMaxBytes).value_or("");
}

std::optional<IniDocument> clsIniSet::LoadCurrentFile() {
  IniFileReading reading = ReadIniFile(fileSystem_, iniFullPathFileName_);
  if (reading.missing) {
    RaiseError(kMissingFileMessage);
  } else if (reading.error) {
    RaiseError(*reading.error);
  }
  return std::move(reading.document);
}

void clsIniSet::EditCurrentFile(WhenMissing whenMissing,
                                const std::function<void(IniDocument&)>& edit) {
  // The lock covers the read, the edit and the write, so that a concurrent writer's edit is
  // read before this one is made, and none is lost.
  const FileLocking locking = fileSystem_.LockFile(iniFullPathFileName_, whenMissing);
  if (!locking) {
    RaiseError(locking.failure());
    return;
  }
  LockedFile& file = **locking;
  const FileBytes read = file.Read(kIniFileMaxBytes);
  IniFileReading reading = IniFileOfBytes(read);
  // A failed read can still carry the first part of the file; going on would replace the whole
  // file by that part.
  if (reading.error) {
    RaiseError(*reading.error);
    return;
  }
  edit(*reading.document);
  const std::string edited = reading.document->Bytes();
  // An edit without effect, such as deleting an absent entry, ends here and the file is not
  // written at all.
  if (edited == read.bytes) return;
  if (const FileResult<void> written = file.Write(edited); !written) RaiseError(written.failure());
}

void clsIniSet::RaiseError(const std::string& Message) {
  // By index and up to the count at the start: a handler may subscribe another one.
  const std::size_t count = errorHandlers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy, because a handler that calls OnError can make the vector reallocate and so destroy
    // the function object that is still running.
    const ErrorHandler handler = errorHandlers_[i];
    std::string message = Message;  // each handler's changes stay its own
    handler(message);
  }
}

void clsIniSet::RaiseError(const FileError& error) {
  RaiseError(std::to_string(FileErrorNumber(error.kind)) + " , " + error.message);
}

}  // namespace kanbelogen
