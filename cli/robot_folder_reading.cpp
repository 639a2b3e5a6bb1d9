#include "cli/robot_folder_reading.h"

#include "cli/error_report.h"
#include "cli/failure_cause.h"

namespace kanbelogen {

std::optional<FolderIntake> ReadRobotFolder(const std::string& folder, Terminal& terminal,
                                            FileSystem& fileSystem, std::string_view reportAs) {
  FolderIntake intake = TakeInRobotFolder({folder}, RobotCalibration{}, fileSystem);
  if (!intake.failure) return intake;
  const std::string_view name = reportAs.empty() ? std::string_view(folder) : reportAs;
  ReportError(terminal, name, intake.failure->message);
  // The window's message stays as it is; the command line adds what lay behind it.
  if (auto cause = IntakeFailureCause(fileSystem, folder, *intake.failure)) {
    ReportError(terminal, name, std::string(kCausePrefix) + *cause);
  }
  return std::nullopt;
}

}  // namespace kanbelogen
