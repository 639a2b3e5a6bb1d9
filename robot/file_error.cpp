#include "robot/file_error.h"

#include <cerrno>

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

FileError FileErrorFromErrno(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return FileNotFoundError();
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return PathNotFoundError();
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return PermissionDeniedError();
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return DiskFullError();
    case EISDIR:
    case ENXIO:
    case ENODEV:
    case EINVAL:
      return InvalidPathError();
    default:
      return DeviceIoError();
  }
}

}  // namespace kanbelogen
