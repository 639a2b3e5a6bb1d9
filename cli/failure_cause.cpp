/*
 * Finds a more exact reason for a failure that has already happened by asking the file system
 * again. MotionFileCause examines a single path; IntakeFailureCause examines a folder, and the
 * kind of failure decides whether its listing or its INI file is looked into. An empty result
 * means there is nothing to add to the general message. The probes see the file system as it is
 * now, so a problem that has since gone away also gives an empty result.
 */
#include "cli/failure_cause.h"

#include "robot/code_page.h"
#include "robot/ini_file_reading.h"

namespace kanbelogen {
namespace {

std::optional<std::string> KindCause(EntryType type) {
  switch (type) {
    case EntryType::kFolder:
      return "フォルダです。モーションファイル（.msf）を指定してください。";
    case EntryType::kOther:
      return "ファイルではありません（デバイス、FIFO またはソケット）。";
    case EntryType::kRegularFile:
      break;
  }
  return std::nullopt;
}

// Asks for the status first, so that a file or device given as the folder is named as such instead
// of by a listing error.
std::optional<std::string> ListingCause(FileSystem& fileSystem, const std::string& folder) {
  if (const std::optional<PathStatus> status = fileSystem.Status(folder)) {
    if (status->type == EntryType::kRegularFile) {
      return "フォルダではなくファイルです。ロボットのフォルダを指定してください。";
    }
    if (status->type == EntryType::kOther) {
      return "フォルダではありません（デバイス、FIFO またはソケット）。";
    }
  }
  const FolderListing listing = fileSystem.ListFolder(folder);
  if (!listing.error) return std::nullopt;
  // Counts as missing only if the path has no status and the listing reports kPathNotFound; any
  // other listing error is shown with its own reason.
  const bool missing =
      !fileSystem.Status(folder) && listing.error->kind == FileErrorKind::kPathNotFound;
  if (missing) return "フォルダが見つかりません。";
  return "フォルダを一覧できません: " + ReasonText(*listing.error);
}

std::optional<std::string> IniFileCause(FileSystem& fileSystem, const std::string& folder) {
  const FolderListing listing = fileSystem.ListFolder(folder);
  if (listing.error) return std::nullopt;
  const std::optional<FolderEntry> ini = ChosenIniFile(FilesInIntakeOrder(listing.entries));
  if (!ini) return std::nullopt;
  const IniFileReading reading = ReadIniFile(fileSystem, ini->path);
  if (reading.error) return ini->name + " を読み込めません: " + ReasonText(*reading.error);
  // The file was read here, but its encoding keeps the values from being found, so the cause names
  // the encoding.
  if (reading.document && LooksLikeUtf16(reading.document->Bytes())) {
    return ini->name + " は UTF-16 で書かれているため値を読めません。Shift-JIS か UTF-8 で保存し" +
           "てください。";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> MotionFileCause(FileSystem& fileSystem, const std::string& path) {
  if (const std::optional<PathStatus> status = fileSystem.Status(path)) {
    return KindCause(status->type);
  }
  // Without a status, a read is tried only for the error it reports; its bytes are never used.
  const FileBytes probe = fileSystem.ReadFile(path, 0);
  if (!probe.error || probe.error->kind == FileErrorKind::kNotFound) return std::nullopt;
  if (probe.error->kind == FileErrorKind::kPathNotFound) {
    return std::nullopt;  // its folder is missing: not found all the same
  }
  return ReasonText(*probe.error);
}

std::optional<std::string> IntakeFailureCause(FileSystem& fileSystem, const std::string& folder,
                                              const IntakeFailure& failure) {
  switch (failure.kind) {
    case IntakeFailureKind::kNotAFolder:
      return ListingCause(fileSystem, folder);
    // Both kinds concern values from the INI file, so they share one check.
    case IntakeFailureKind::kBadHomePosition:
    case IntakeFailureKind::kBadDirection:
      return IniFileCause(fileSystem, folder);
    case IntakeFailureKind::kNoIniFile:
      break;
  }
  return std::nullopt;
}

}  // namespace kanbelogen
