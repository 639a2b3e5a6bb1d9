/*
 * Checks an output path and then replaces the file there as a whole. WriteOutputFile asks
 * OutputTargetProblem first and goes on to the replacement only when that finds nothing against
 * the target. Both get the file system as a parameter, so the same rules run on the disk and on a
 * fake.
 */
#include "robot/output_file.h"

#include <algorithm>

namespace kanbelogen {

namespace {

Failure<OutputFailure> Refused(OutputFailure kind, std::string_view message) {
  return {kind, std::string(message)};
}

}  // namespace

std::optional<Failure<OutputFailure>> OutputTargetProblem(FileSystem& fileSystem,
                                                          const std::string& path,
                                                          const std::vector<FileIdentity>& inputs) {
  const std::optional<PathStatus> status = fileSystem.Status(path);
  // No status is no refusal: the path may be a new name. One that cannot be created, say in a
  // folder that does not exist, fails later in ReplaceFile with its own reason.
  if (!status) return std::nullopt;
  if (status->type == EntryType::kFolder) {
    return Refused(OutputFailure::kFolder, kOutputIsFolderMessage);
  }
  if (status->type != EntryType::kRegularFile) {
    return Refused(OutputFailure::kNotAFile, kOutputIsNoFileMessage);
  }
  if (std::find(inputs.begin(), inputs.end(), status->identity) != inputs.end()) {
    return Refused(OutputFailure::kInput, kOutputIsInputMessage);
  }
  return std::nullopt;
}

Result<void, OutputFailure> WriteOutputFile(FileSystem& fileSystem, const std::string& path,
                                            std::string_view bytes,
                                            const std::vector<FileIdentity>& inputs) {
  if (auto problem = OutputTargetProblem(fileSystem, path, inputs)) return *problem;
  if (const FileResult<void> written = fileSystem.ReplaceFile(path, bytes); !written) {
    return Refused(OutputFailure::kNotWritten,
                   std::string(kOutputFailedMessage) + ReasonText(written.failure()));
  }
  return {};
}

}  // namespace kanbelogen
