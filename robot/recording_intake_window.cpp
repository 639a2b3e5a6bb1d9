/*
 * Stands in for a window by keeping its state in plain fields. Each call that changes something
 * also adds a line to events, so a test can check the order as well as the result; the two queries
 * add nothing.
 */
#include "robot/recording_intake_window.h"

#include <utility>

#include "robot/motion_loading.h"

namespace kanbelogen {

// The first text is stored without an event. state and fileSystem are kept by reference and must
// outlive the window.
RecordingIntakeWindow::RecordingIntakeWindow(RobotFolderState& state, FileSystem& fileSystem,
                                             std::string initialMotionText)
    : motionText(std::move(initialMotionText)), state_(state), fileSystem_(fileSystem) {}

void RecordingIntakeWindow::SetMotionText(const std::string& text) {
  motionText = text;
  events.push_back("text:" + text);
}

void RecordingIntakeWindow::ShowMessage(const std::string& text, const std::string& title) {
  messages.push_back(title + "|" + text);
  events.push_back("message[" + title + "]:" + text);
}

int RecordingIntakeWindow::ListCount() const {
  return static_cast<int>(list.size());
}

int RecordingIntakeWindow::ListPosition() const {
  return position;
}

void RecordingIntakeWindow::ClearList() {
  list.clear();
  position = -1;
  events.push_back("clear");
}

void RecordingIntakeWindow::AppendListEntry(const std::string& text) {
  list.push_back(text);
  events.push_back("append:" + text);
}

void RecordingIntakeWindow::SelectListPosition(int index) {
  position = index;
  events.push_back("select:" + std::to_string(index));
  // Runs last, so the handler finds the new position and whatever it records follows the select
  // line.
  LoadSelectedMotion(state_, *this, fileSystem_);
}

void RecordingIntakeWindow::TakeFocus() {
  events.push_back("focus");
}

}  // namespace kanbelogen
