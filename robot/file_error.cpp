#include "robot/file_error.h"

#include <cerrno>
#include <utility>

namespace kanbelogen {

FileError InvalidArgumentError() {
  return {5, "プロシージャの呼び出し、または引数が不正です。"};
}

FileError FileTooLargeError() {
  return {7, "ファイルが大きすぎます。"};
}

FileError FileNotFoundError() {
  return {53, "ファイルが見つかりません。"};
}

FileError DeviceIoError() {
  return {57, "デバイス I/O エラーです。"};
}

FileError DiskFullError() {
  return {61, "ディスクの空き容量が不足しています。"};
}

// One text for reading and writing alike, unlike the classic "書き込みできません。".
FileError PermissionDeniedError() {
  return {70, "アクセスが拒否されました。"};
}

FileError InvalidPathError() {
  return {75, "パス名が無効です。"};
}

FileError PathNotFoundError() {
  return {76, "パスが見つかりません。"};
}

const std::string& ReasonText(const FileError& error) {
  return error.detail.empty() ? error.description : error.detail;
}

namespace {

FileError WithDetail(FileError error, std::string detail) {
  error.detail = std::move(detail);
  return error;
}

}  // namespace

FileError FileErrorFromErrno(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return FileNotFoundError();
    case ENOTDIR:
      return WithDetail(PathNotFoundError(), "パスの途中にフォルダでないものがあります。");
    case ELOOP:
      return WithDetail(PathNotFoundError(), "シンボリックリンクが循環しています。");
    case ENAMETOOLONG:
      return WithDetail(PathNotFoundError(), "パスが長すぎます。");
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return PermissionDeniedError();
    case EROFS:
      return WithDetail(PermissionDeniedError(), "読み取り専用のファイルシステムです。");
    case ENOSPC:
      return DiskFullError();
#ifdef EDQUOT
    case EDQUOT:
      return WithDetail(DiskFullError(), "ディスク使用量の上限に達しました。");
#endif
    case EFBIG:
      return WithDetail(DiskFullError(), "ファイルの大きさの上限を超えます。");
    case EISDIR:
      return WithDetail(InvalidPathError(), "フォルダです。");
    case ENXIO:
    case ENODEV:
    case EINVAL:
      return InvalidPathError();
    default:
      return DeviceIoError();
  }
}

}  // namespace kanbelogen
