/*
 * Turns converted motions and a sketch's text into a board job, and cleans up the folders that job
 * uses. PrepareUpload refuses bad motions and boards before it makes anything, then hands the new
 * build folder to a PreparedUpload at once, so that each later return cleans up through its
 * destructor. The FileSystem is kept as a pointer and must outlive the PreparedUpload.
 */
#include "system/upload_preparation.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "arduino/upload_plan.h"
#include "robot/file_system.h"
#include "robot/output_file.h"
#include "sketch/table_size.h"
#include "system/board_job_setup.h"
#include "system/core_cache.h"
#include "system/job_leftovers.h"

namespace kanbelogen {
namespace {

// The error_code overload gives an empty path instead of throwing when TMPDIR names no folder, so
// this returns an empty string then.
std::string TemporaryFolder() {
  std::error_code error;
  const std::u8string folder = std::filesystem::temp_directory_path(error).u8string();
  return std::string(folder.begin(), folder.end());
}

}  // namespace

PreparedUpload::PreparedUpload(FileSystem& files, std::string buildFolder)
    : files_(&files), buildFolder_(std::move(buildFolder)) {}

// The folder names are exchanged for empty ones because a moved-from string may keep its text, and
// other's destructor would then remove folders that now belong here.
PreparedUpload::PreparedUpload(PreparedUpload&& other) noexcept
    : files_(other.files_),
      buildFolder_(std::exchange(other.buildFolder_, {})),
      coreWorkFolder_(std::exchange(other.coreWorkFolder_, {})),
      job_(std::move(other.job_)) {
  // A moved-from optional still holds a value, so it is emptied by hand.
  other.job_.reset();
}

PreparedUpload& PreparedUpload::operator=(PreparedUpload&& other) noexcept {
  if (this != &other) {
    // Must come before the members are overwritten: the old folders are removed through the old
    // files_.
    RemoveFolders();
    files_ = other.files_;
    buildFolder_ = std::exchange(other.buildFolder_, {});
    coreWorkFolder_ = std::exchange(other.coreWorkFolder_, {});
    job_ = std::move(other.job_);
    other.job_.reset();
  }
  return *this;
}

PreparedUpload::~PreparedUpload() {
  RemoveFolders();
}

void PreparedUpload::RemoveFolders() {
  // A published core's work folder is gone already: the cache took it by a rename.
  for (const std::string* folder : {&coreWorkFolder_, &buildFolder_}) {
    // What cannot be removed now is swept as a leftover by a later upload.
    if (!folder->empty()) static_cast<void>(files_->RemoveFolder(*folder));
  }
  // With the names cleared, a second call does nothing.
  coreWorkFolder_.clear();
  buildFolder_.clear();
}

BoardJob PreparedUpload::TakeJob() {
  BoardJob job = std::move(*job_);
  job_.reset();
  return job;
}

Result<PreparedUpload, FailureKind> PrepareUpload(FileSystem& files, const InstalledCore& core,
                                                  std::span<const ConversionResult* const> motions,
                                                  std::string_view sketchText,
                                                  const UploadRequest& request) {
  // The two checks are separate loops, so a library with both faults reports the missing pose
  // whichever motion comes first.
  for (const ConversionResult* motion : motions) {
    if (motion->servoFrames.empty()) {
      return ToolFailure{FailureKind::kNoPoses,
                         "ポーズ行がないため、書き込むスケッチを作れません。"};
    }
  }
  for (const ConversionResult* motion : motions) {
    if (!TableValuesFitBytes(*motion)) {
      return ToolFailure{FailureKind::kValueNotAByte,
                         "0〜255 に収まらない値があるため、書き込めません。"};
    }
  }
  if (auto uploadable = CheckUploadable(request.board); !uploadable) return uploadable.failure();

  const std::optional<std::string> cache = PrivateCoreCacheFolder(ProcessEnvironment);
  RemoveJobLeftovers(TemporaryFolder(), cache, std::chrono::system_clock::now());
  const FileResult<std::string> created = files.CreateTemporaryFolder(kBuildFolderPrefix);
  if (!created) {
    return ToolFailure{FailureKind::kFolderFailure, "ビルド用の一時フォルダを作れません。"};
  }
  const std::string& folder = *created;
  PreparedUpload prepared(files, folder);
  const std::string sketchPath = folder + "/sketch.ino";
  if (const auto written = WriteOutputFile(files, sketchPath, sketchText); !written) {
    return ToolFailure{FailureKind::kFolderFailure, written.failure().message};
  }
  // "/tmp/kanbelogen-upload-1" gives "1". The search runs from the end because a parent folder's
  // name may hold the prefix too.
  const std::string suffix =
      folder.substr(folder.rfind(kBuildFolderPrefix) + kBuildFolderPrefix.size());
  auto job = MakeBoardJob(core, request.board, sketchPath, folder, cache.value_or(folder + "/core"),
                          suffix, request.port, request.tablesInFlash);
  if (!job) return job.failure();
  // Read before the next line moves the job away.
  prepared.coreWorkFolder_ = job->Core().workFolder;
  prepared.job_.emplace(std::move(job).value());
  return prepared;
}

}  // namespace kanbelogen
