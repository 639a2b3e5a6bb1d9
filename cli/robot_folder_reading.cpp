#include "cli/robot_folder_reading.h"

#include "cli/error_report.h"
#include "robot/folder_intake.h"

namespace kanbelogen {
namespace {

/// The window as the intake sees it, on the terminal: the list is kept, the first message is
/// kept for the caller, and selecting an entry loads nothing.
class TerminalIntakeWindow final : public FolderIntakeWindow {
 public:
  void SetMotionText(const std::string&) override {}
  void ShowMessage(const std::string& text, const std::string&) override {
    if (!message) message = text;
  }
  int ListCount() const override { return static_cast<int>(entries.size()); }
  int ListPosition() const override { return position; }
  void ClearList() override {
    entries.clear();
    position = -1;
  }
  void AppendListEntry(const std::string& text) override { entries.push_back(text); }
  void SelectListPosition(int index) override { position = index; }
  void TakeFocus() override {}

  std::vector<std::string> entries;
  int position = -1;
  std::optional<std::string> message;
};

}  // namespace

std::optional<RobotFolder> ReadRobotFolder(const std::string& folder, Terminal& terminal,
                                           FileSystem& fileSystem, std::string_view reportAs) {
  RobotFolder result;
  TerminalIntakeWindow window;
  TakeInRobotFolder({folder}, result.state, window, fileSystem);
  const std::string_view name = reportAs.empty() ? std::string_view(folder) : reportAs;
  if (window.message) {
    ReportError(terminal, name, *window.message);
    return std::nullopt;
  }
  // The intake ends without a message only when it succeeded or when it could not go on at all.
  if (result.state.mstrIniFile.empty()) {
    ReportError(terminal, name, kNotAFolderMessage);
    return std::nullopt;
  }
  result.motionNames = std::move(window.entries);
  return result;
}

}  // namespace kanbelogen
