#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/calibration.h"
#include "result/result.h"
#include "robot/file_system.h"

namespace kanbelogen {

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

/// The INI sections of the robot calibration; their keys are "M0" to "M19".
inline constexpr std::string_view kHomePositionSection = "HomePosition";
inline constexpr std::string_view kDirectionSection = "Direction";

/// One motion script file of a robot folder.
struct MotionEntry {
  std::string name;  ///< file name with extension, as listed (UTF-8)
  std::string path;  ///< full path, for loading
  bool operator==(const MotionEntry&) const = default;
};

/// Why taking in a robot folder stopped.
enum class IntakeFailureKind { kNotAFolder, kNoIniFile, kBadHomePosition, kBadDirection };
/// Why taking in a robot folder stopped, and the text that tells the user: one of the four
/// messages above, lines separated by CR LF.
using IntakeFailure = Failure<IntakeFailureKind>;

/// What taking in a dropped robot folder gives.
struct FolderIntake {
  /// The folder's motion files in list order (by name ignoring ASCII letter case, then by exact
  /// name); empty after any failure. The first one is the one to load after a success.
  std::vector<MotionEntry> motions;
  /// True only for a drop of no path: the motion list keeps showing its entries, but none of
  /// them has a file any more (motions is empty). Otherwise the list shows motions.
  bool listKept = false;
  /// Full path of the INI file read (the last by name); empty when none, and after a failure.
  std::string iniFile;
  /// The calibration afterwards: the one given with every value read and judged valid replacing
  /// its channel's entry. A failure keeps the values read before the failing one.
  RobotCalibration calibration;
  /// Set when the intake failed; the message is to be shown after the list is emptied. It stands
  /// beside the other members, not in their place, since a failed intake still gives the
  /// calibration values read before it.
  std::optional<IntakeFailure> failure;
  bool operator==(const FolderIntake&) const = default;
};

/// True when name is a motion script file's: its last three characters are "msf", ignoring
/// letter case (no dot needed).
bool IsMotionFileName(std::string_view name);
/// True when name is an INI file's: its last three characters are "ini", ignoring letter case.
bool IsIniFileName(std::string_view name);

/// The regular files of a listing (symbolic links to them included) in the order the intake
/// walks them: by name ignoring ASCII letter case, then by exact name.
std::vector<FolderEntry> FilesInIntakeOrder(std::vector<FolderEntry> entries);

/// The INI file the intake reads among files in intake order (FilesInIntakeOrder): the last one
/// whose name is an INI file's; std::nullopt when there is none.
std::optional<FolderEntry> ChosenIniFile(const std::vector<FolderEntry>& files);

/// Takes in the robot folder of a drop: only the first of droppedPaths counts. Lists the
/// folder's motion files, picks its INI file (the last by name), reads that file once and takes
/// the 40 calibration values from it (section "HomePosition" keys M0 to M19, numeric text; then
/// section "Direction", "+" or "-"), stopping at the first missing or invalid one. calibration
/// is the calibration before the drop. A path that cannot be listed as a folder fails with
/// kNotAFolderMessage; an INI file that cannot be read reads as one without values. Never throws.
FolderIntake TakeInRobotFolder(const std::vector<std::string>& droppedPaths,
                               const RobotCalibration& calibration, FileSystem& fileSystem);

}  // namespace kanbelogen
