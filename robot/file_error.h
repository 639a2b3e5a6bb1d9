#pragma once

#include <string>
#include <string_view>

#include "result/result.h"

namespace kanbelogen {

/// Why a file-system operation failed. Each kind has the error number the user is shown
/// (FileErrorNumber); the kinds that share a number tell the system's more exact reason apart
/// (FileErrorDetail), for the command line.
enum class FileErrorKind {
  kInvalidArgument,     ///< 5: a name or value that the file cannot hold
  kTooLarge,            ///< 7: the file is too large to be taken in
  kNotFound,            ///< 53: the file does not exist
  kDeviceIo,            ///< 57: reading or writing failed on the device
  kDiskFull,            ///< 61: the disk has no room left
  kQuotaReached,        ///< 61: the user's share of the disk is used up
  kFileSizeLimit,       ///< 61: the file would grow past the largest size allowed
  kPermissionDenied,    ///< 70: the file or folder may not be accessed
  kReadOnlyFileSystem,  ///< 70: the file system may not be written at all
  kInvalidPath,         ///< 75: the path names something that cannot be used as asked
  kIsAFolder,           ///< 75: the path names a folder
  kPathNotFound,        ///< 76: the path (folder) is not found
  kNotAFolderOnPath,    ///< 76: something on the way to the file is no folder
  kLinkLoop,            ///< 76: symbolic links on the path name each other in a loop
  kPathTooLong,         ///< 76: the path or a name in it is too long
};

/// A failed file-system operation as it is reported to the user: its kind and its Japanese
/// description, the message the window shows.
using FileError = Failure<FileErrorKind>;

/// A file-system operation's value, or its failure.
template <typename T>
using FileResult = Result<T, FileErrorKind>;

/// The error number of kind: 5, 7, 53, 57, 61, 70, 75 or 76 (a missing path is 76).
int FileErrorNumber(FileErrorKind kind);

/// The system's more exact reason that kind stands for where its number and description are
/// coarser (a path too long, a loop of symbolic links); empty otherwise.
std::string_view FileErrorDetail(FileErrorKind kind);

/// The most exact account of error: the detail of its kind when it has one, otherwise its
/// description.
std::string ReasonText(const FileError& error);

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

/// The failure for a system error number (errno) that a file operation reported, of the kind
/// that says most exactly what the system did.
FileError FileErrorFromErrno(int errorNumber);

}  // namespace kanbelogen
