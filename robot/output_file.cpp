#include "robot/output_file.h"

#include <algorithm>

namespace kanbelogen {

std::optional<std::string> OutputTargetProblem(FileSystem& fileSystem, const std::string& path,
                                               const std::vector<FileIdentity>& inputs) {
  const std::optional<PathStatus> status = fileSystem.Status(path);
  if (!status) return std::nullopt;
  if (status->type == EntryType::kFolder) return std::string(kOutputIsFolderMessage);
  if (status->type != EntryType::kRegularFile) return std::string(kOutputIsNoFileMessage);
  if (std::find(inputs.begin(), inputs.end(), status->identity) != inputs.end()) {
    return std::string(kOutputIsInputMessage);
  }
  return std::nullopt;
}

std::optional<std::string> WriteOutputFile(FileSystem& fileSystem, const std::string& path,
                                           std::string_view bytes,
                                           const std::vector<FileIdentity>& inputs) {
  if (auto problem = OutputTargetProblem(fileSystem, path, inputs)) return problem;
  if (const std::optional<FileError> error = fileSystem.ReplaceFile(path, bytes)) {
    return std::string(kOutputFailedMessage) + ReasonText(*error);
  }
  return std::nullopt;
}

}  // namespace kanbelogen
