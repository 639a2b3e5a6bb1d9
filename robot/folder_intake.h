#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "robot/file_system.h"
#include "robot/motion_loading.h"
#include "robot/robot_folder_state.h"

namespace kanbelogen {

/// Title of the intake's message boxes.
inline constexpr std::string_view kIntakeErrorTitle = "エラー";
/// The message when the folder holds no INI file.
inline constexpr std::string_view kNoIniFileMessage =
    "有効なiniファイルが見つかりませんでした。\r\n"
    "カンベロ用のiniファイルが格納されているフォルダを指定してください。";
/// The message when a home position is missing or not numeric text.
inline constexpr std::string_view kBadHomePositionMessage =
    "iniファイル内の値が不正でした。\r\n"
    "「ホーム」データが不正もしくは見つかりませんでした。";
/// The message when a direction is missing or neither "+" nor "-".
inline constexpr std::string_view kBadDirectionMessage =
    "iniファイル内の値が不正でした。\r\n"
    "「回転方向」データが不正もしくは見つかりませんでした。";
/// The message when the dropped path is not a folder that can be listed.
inline constexpr std::string_view kNotAFolderMessage = "有効なフォルダを指定してください。";

/// The INI sections and the key prefix of the robot calibration.
inline constexpr std::string_view kHomePositionSection = "HomePosition";
inline constexpr std::string_view kDirectionSection = "Direction";

/// The window's operations that the folder intake uses, besides those of the loading.
class FolderIntakeWindow : public MotionLoadingWindow {
 public:
  /// Empties Combo1: no entries and no selection afterwards.
  virtual void ClearList() = 0;
  /// Appends an entry to the end of Combo1 without selecting anything.
  virtual void AppendListEntry(const std::string& text) = 0;
  /// Selects position index of Combo1; the list's selection handler (LoadSelectedMotion) runs
  /// before this returns, as for a choice by the user.
  virtual void SelectListPosition(int index) = 0;
  /// Gives the window the input focus.
  virtual void TakeFocus() = 0;
};

/// True when name is a motion script file's: its last three characters are "msf", ignoring
/// letter case (no dot needed).
bool IsMotionFileName(std::string_view name);
/// True when name is an INI file's: its last three characters are "ini", ignoring letter case.
bool IsIniFileName(std::string_view name);

/// The regular files of a listing (symbolic links to them included) in the order the intake
/// walks them: by name ignoring ASCII letter case, then by exact name.
std::vector<FolderEntry> FilesInIntakeOrder(const std::vector<FolderEntry>& entries);

/// Takes in the robot folder dropped onto lblIniFile (only the first of droppedPaths counts):
/// lists its motion files in Combo1 and their paths in state.mstrMotionFile, reads the 40
/// calibration values of its INI file (the last by name) through state.mIniSet into
/// state.calibration, and selects entry 0. Every failure shows its message titled "エラー"
/// after emptying Combo1 and resetting mstrIniFile and mstrMotionFile (one empty entry); the
/// calibration entries read before the failure keep their new values. An empty drop does nothing
/// beyond the reset and the focus.
void TakeInRobotFolder(const std::vector<std::string>& droppedPaths, RobotFolderState& state,
                       FolderIntakeWindow& window, FileSystem& fileSystem);

}  // namespace kanbelogen
