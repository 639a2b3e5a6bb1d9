#include "robot/cls_ini_set.h"

#include <utility>

#include "robot/application_folder.h"

namespace kanbelogen {
namespace {

// The read buffer of the classic profile functions: a value keeps at most one byte less.
constexpr std::size_t kValueBufferBytes = 1024;
// A robot's settings file holds a few kilobytes. A larger file is refused rather than read and
// parsed whole on each of the intake's forty reads, which would stall the window.
constexpr std::size_t kMaxIniFileBytes = 1024 * 1024;

constexpr char kMissingFileMessage[] = "指定のINIファイルが見つかりません";

}  // namespace

clsIniSet::clsIniSet(FileSystem& fileSystem) : clsIniSet(fileSystem, ApplicationFolder()) {}

clsIniSet::clsIniSet(FileSystem& fileSystem, std::string applicationFolder)
    : fileSystem_(fileSystem), applicationFolder_(std::move(applicationFolder)) {}

void clsIniSet::KeyDelete(std::string SecName, std::string KeyName) {
  if (!fileSystem_.IsRegularFile(iniFullPathFileName_)) {
    RaiseError(kMissingFileMessage);
    return;
  }
  std::optional<IniDocument> document = LoadCurrentFile();
  if (!document) return;
  if (!document->Delete(SecName, KeyName)) return;
  SaveCurrentFile(*document);
}

void clsIniSet::KeyWrite(std::string SecName, std::string KeyName, std::string Value) {
  iniFullPathFileName_ = FormedPath();
  if (!IniDocument::CanWrite(SecName, KeyName, Value)) {
    RaiseError(InvalidArgumentError());
    return;
  }
  const bool exists = fileSystem_.IsRegularFile(iniFullPathFileName_);
  std::optional<IniDocument> document = exists ? LoadCurrentFile() : IniDocument("");
  if (!document) return;
  const std::string before = document->Bytes();
  document->Write(SecName, KeyName, Value);
  if (exists && document->Bytes() == before) return;
  SaveCurrentFile(*document);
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
  if (!fileSystem_.IsRegularFile(iniFullPathFileName_)) {
    RaiseError(kMissingFileMessage);
    return;
  }
  const std::optional<IniDocument> document = LoadCurrentFile();
  if (!document) return;
  Value = document->Read(SecName, KeyName, kValueBufferBytes - 1).value_or("");
}

std::optional<IniDocument> clsIniSet::LoadCurrentFile() {
  const FileBytes read = fileSystem_.ReadFile(iniFullPathFileName_, kMaxIniFileBytes);
  if (read.error) {
    RaiseError(*read.error);
    return std::nullopt;
  }
  if (read.truncated) {
    RaiseError(FileTooLargeError());
    return std::nullopt;
  }
  return IniDocument(read.bytes);
}

void clsIniSet::SaveCurrentFile(const IniDocument& document) {
  if (const std::optional<FileError> error =
          fileSystem_.ReplaceFile(iniFullPathFileName_, document.Bytes())) {
    RaiseError(*error);
  }
}

void clsIniSet::RaiseError(const std::string& Message) {
  // By index and up to the count at the start: a handler may subscribe another one.
  const std::size_t count = errorHandlers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const ErrorHandler handler = errorHandlers_[i];
    std::string message = Message;  // each handler's changes stay its own
    handler(message);
  }
}

void clsIniSet::RaiseError(const FileError& error) {
  RaiseError(std::to_string(error.number) + " , " + error.description);
}

}  // namespace kanbelogen
