#pragma once

#include <string>
#include <vector>

#include "robot/folder_intake.h"
#include "robot/robot_folder_state.h"

namespace kanbelogen {

/// The window as the folder intake and the motion loading see it, kept in memory for tests and
/// benchmarks: Combo1's entries and position, txtMotion's text, the message boxes shown, and
/// every call in order. Selecting a position runs the selection handler at once, as the window
/// does.
class RecordingIntakeWindow final : public FolderIntakeWindow {
 public:
  RecordingIntakeWindow(RobotFolderState& state, FileSystem& fileSystem,
                        std::string initialMotionText = "");

  void SetMotionText(const std::string& text) override;
  void ShowMessage(const std::string& text, const std::string& title) override;
  int ListCount() const override;
  int ListPosition() const override;
  void ClearList() override;
  void AppendListEntry(const std::string& text) override;
  void SelectListPosition(int index) override;
  void TakeFocus() override;

  std::vector<std::string> list;
  int position = -1;
  std::string motionText;
  /// Each box shown, as "title|text".
  std::vector<std::string> messages;
  /// Every call in order: "text:…", "message[title]:…", "clear", "append:…", "select:k", "focus".
  std::vector<std::string> events;

 private:
  RobotFolderState& state_;
  FileSystem& fileSystem_;
};

}  // namespace kanbelogen
