/*
 * Turns a system errno or a failure's kind into what the user is told: a number, a coarse Japanese
 * description and, for some kinds, a finer reason. FileErrorFromErrno picks the kind and stores
 * the coarse text as the message; number and detail are derived later from the kind alone. Kinds
 * that share a number also share a text, and the detail tells them apart. ELOOP, for example,
 * becomes kLinkLoop with number 76 and the path-not-found text, while ReasonText names the loop.
 */
#include "robot/file_error.h"

#include <cerrno>

namespace kanbelogen {
namespace {

constexpr std::string_view kInvalidArgumentText = "プロシージャの呼び出し、または引数が不正です。";
constexpr std::string_view kTooLargeText = "ファイルが大きすぎます。";
constexpr std::string_view kNotFoundText = "ファイルが見つかりません。";
constexpr std::string_view kDeviceIoText = "デバイス I/O エラーです。";
constexpr std::string_view kDiskFullText = "ディスクの空き容量が不足しています。";
// One text for reading and writing alike, unlike the classic "書き込みできません。".
constexpr std::string_view kPermissionDeniedText = "アクセスが拒否されました。";
constexpr std::string_view kInvalidPathText = "パス名が無効です。";
constexpr std::string_view kPathNotFoundText = "パスが見つかりません。";

FileError Of(FileErrorKind kind, std::string_view description) {
  return {kind, std::string(description)};
}

}  // namespace

int FileErrorNumber(FileErrorKind kind) {
  // The switch names every kind and has no default, so a compiler that warns of unhandled
  // enumerators points out a newly added one; without its own case it would get 76.
  switch (kind) {
    case FileErrorKind::kInvalidArgument:
      return 5;
    case FileErrorKind::kTooLarge:
      return 7;
    case FileErrorKind::kNotFound:
      return 53;
    case FileErrorKind::kDeviceIo:
      return 57;
    case FileErrorKind::kDiskFull:
    case FileErrorKind::kQuotaReached:
    case FileErrorKind::kFileSizeLimit:
      return 61;
    case FileErrorKind::kPermissionDenied:
    case FileErrorKind::kReadOnlyFileSystem:
      return 70;
    case FileErrorKind::kInvalidPath:
    case FileErrorKind::kIsAFolder:
      return 75;
    case FileErrorKind::kPathNotFound:
    case FileErrorKind::kNotAFolderOnPath:
    case FileErrorKind::kLinkLoop:
    case FileErrorKind::kPathTooLong:
      break;
  }
  return 76;
}

std::string_view FileErrorDetail(FileErrorKind kind) {
  switch (kind) {
    case FileErrorKind::kQuotaReached:
      return "ディスク使用量の上限に達しました。";
    case FileErrorKind::kFileSizeLimit:
      return "ファイルの大きさの上限を超えます。";
    case FileErrorKind::kReadOnlyFileSystem:
      return "読み取り専用のファイルシステムです。";
    case FileErrorKind::kIsAFolder:
      return "フォルダです。";
    case FileErrorKind::kNotAFolderOnPath:
      return "パスの途中にフォルダでないものがあります。";
    case FileErrorKind::kLinkLoop:
      return "シンボリックリンクが循環しています。";
    case FileErrorKind::kPathTooLong:
      return "パスが長すぎます。";
    // Empty tells ReasonText that the message already says everything. A new kind that borrows
    // another's text needs a case above, or its exact reason is lost.
    default:
      return "";
  }
}

std::string ReasonText(const FileError& error) {
  const std::string_view detail = FileErrorDetail(error.kind);
  return detail.empty() ? error.message : std::string(detail);
}

FileError InvalidArgumentError() {
  return Of(FileErrorKind::kInvalidArgument, kInvalidArgumentText);
}

FileError FileTooLargeError() {
  return Of(FileErrorKind::kTooLarge, kTooLargeText);
}

FileError FileNotFoundError() {
  return Of(FileErrorKind::kNotFound, kNotFoundText);
}

FileError DeviceIoError() {
  return Of(FileErrorKind::kDeviceIo, kDeviceIoText);
}

FileError DiskFullError() {
  return Of(FileErrorKind::kDiskFull, kDiskFullText);
}

FileError PermissionDeniedError() {
  return Of(FileErrorKind::kPermissionDenied, kPermissionDeniedText);
}

FileError InvalidPathError() {
  return Of(FileErrorKind::kInvalidPath, kInvalidPathText);
}

FileError PathNotFoundError() {
  return Of(FileErrorKind::kPathNotFound, kPathNotFoundText);
}

FileError FileErrorFromErrno(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return FileNotFoundError();
    case ENOTDIR:
      return Of(FileErrorKind::kNotAFolderOnPath, kPathNotFoundText);
    case ELOOP:
      return Of(FileErrorKind::kLinkLoop, kPathNotFoundText);
    case ENAMETOOLONG:
      return Of(FileErrorKind::kPathTooLong, kPathNotFoundText);
    case EACCES:
    case EPERM:
    // Writing to a program file while it is being executed gives ETXTBSY, which is shown as a
    // refusal, 70.
    case ETXTBSY:
      return PermissionDeniedError();
    case EROFS:
      return Of(FileErrorKind::kReadOnlyFileSystem, kPermissionDeniedText);
    case ENOSPC:
      return DiskFullError();
#ifdef EDQUOT
    // Not every C library defines EDQUOT; where it is missing, no errno leads to kQuotaReached.
    case EDQUOT:
      return Of(FileErrorKind::kQuotaReached, kDiskFullText);
#endif
    case EFBIG:
      return Of(FileErrorKind::kFileSizeLimit, kDiskFullText);
    case EISDIR:
      return Of(FileErrorKind::kIsAFolder, kInvalidPathText);
    case ENXIO:
    case ENODEV:
    case EINVAL:
      return InvalidPathError();
    // Every other value ends as 57, EIO and EMFILE among them, and so does 0: call this after a
    // failure, before another call changes errno.
    default:
      return DeviceIoError();
  }
}

}  // namespace kanbelogen
