#include "cli/robot_folder_reading.h"

#include "cli/error_report.h"

namespace kanbelogen {

std::optional<FolderIntake> ReadRobotFolder(const std::string& folder, Terminal& terminal,
                                            FileSystem& fileSystem, std::string_view reportAs) {
  FolderIntake intake = TakeInRobotFolder({folder}, RobotCalibration{}, fileSystem);
  if (!intake.failure) return intake;
  ReportError(terminal, reportAs.empty() ? std::string_view(folder) : reportAs,
              intake.failure->message);
  return std::nullopt;
}

}  // namespace kanbelogen
