#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "arduino/board_catalog.h"
#include "arduino/board_job.h"
#include "arduino/tool_failure.h"
#include "conversion/conversion.h"
#include "result/result.h"
#include "system/installed_core.h"

namespace kanbelogen {

class FileSystem;

/// Where and how a motion's sketch is uploaded.
struct UploadRequest {
  BoardDefinition board;
  std::string port;            ///< the serial port the board hangs on
  bool tablesInFlash = false;  ///< the sketch keeps its tables in program memory
};

/// A board job ready to run, with the folder it builds in. When it goes it removes what the job
/// made that must not stay: the build folder, with the sketch and everything the build wrote in
/// it, and the core's work folder when the job did not publish it into the cache; whether the
/// job succeeded, failed, was cancelled or never ran. Move-only.
class PreparedUpload {
 public:
  PreparedUpload(PreparedUpload&& other) noexcept;
  PreparedUpload& operator=(PreparedUpload&& other) noexcept;
  ~PreparedUpload();

  /// The job. REQUIRES: not taken.
  BoardJob& Job() { return *job_; }
  /// Hands the job to a runner of its own; the folders stay this object's to remove.
  /// REQUIRES: not taken.
  BoardJob TakeJob();
  const std::string& BuildFolder() const { return buildFolder_; }

 private:
  friend Result<PreparedUpload, FailureKind> PrepareUpload(FileSystem&, const InstalledCore&,
                                                           std::span<const ConversionResult* const>,
                                                           std::string_view, const UploadRequest&);
  PreparedUpload(FileSystem& files, std::string buildFolder);
  void RemoveFolders();

  FileSystem* files_;
  std::string buildFolder_;
  std::string coreWorkFolder_;
  std::optional<BoardJob> job_;
};

/// The one way from converted motions and their whole sketch (sketchText, written from them:
/// one motion's sketch, or a library of several; or, with no motions, a sketch of its own such
/// as the bridge or the user's) to a board job, for the command line and the window alike. In
/// order: refuses a motion without a pose line (kNoPoses) or with a table value that does not fit a
/// byte (kValueNotAByte), and a board that cannot be written (CheckUploadable); removes what killed
/// jobs of this user left behind (RemoveJobLeftovers); makes the build folder
/// (kanbelogen-upload-*, files' CreateTemporaryFolder) and writes the sketch there as sketch.ino
/// (WriteOutputFile), either failing with kFolderFailure; and makes the job (MakeBoardJob) with
/// the core cache of PrivateCoreCacheFolder, or, where none is safe, with the core built in the
/// build folder and not kept. A failure leaves no folder behind. Every message is the exact text
/// the user is shown.
Result<PreparedUpload, FailureKind> PrepareUpload(FileSystem& files, const InstalledCore& core,
                                                  std::span<const ConversionResult* const> motions,
                                                  std::string_view sketchText,
                                                  const UploadRequest& request);

/// PrepareUpload for the sketch of one motion.
inline Result<PreparedUpload, FailureKind> PrepareUpload(FileSystem& files,
                                                         const InstalledCore& core,
                                                         const ConversionResult& motion,
                                                         std::string_view sketchText,
                                                         const UploadRequest& request) {
  const ConversionResult* const motions[] = {&motion};
  return PrepareUpload(files, core, motions, sketchText, request);
}

}  // namespace kanbelogen
