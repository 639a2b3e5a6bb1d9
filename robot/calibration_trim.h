#pragma once

#include <string>
#include <vector>

#include "conversion/calibration.h"
#include "result/result.h"
#include "robot/file_system.h"

namespace kanbelogen {

// Trimming the robot's calibration: which keys of its INI file a trim changed, and writing them
// back through the settings class.

/// One value of the robot's INI file that a trim sets.
struct IniKeyChange {
  std::string section;  ///< "HomePosition" or "Direction"
  std::string key;      ///< "M0" to "M19"
  std::string value;    ///< UTF-8
  bool operator==(const IniKeyChange&) const = default;
};

/// The keys that turn before into edited: "HomePosition" "Mn" for each channel whose home
/// position has another value (a number written otherwise, such as "90" for " 90", is the same),
/// then "Direction" "Mn" for each whose direction differs, in channel order, each with edited's
/// text. An entry of edited never filled is no change.
std::vector<IniKeyChange> TrimChanges(const RobotCalibration& before,
                                      const RobotCalibration& edited);

/// Why a trim was not saved.
enum class TrimSaveProblem {
  kMissingFile,  ///< the INI file is gone: a new one would hold only the changed keys
  kNotWritten,   ///< the settings class reported a failure
};

/// Writes changes into the INI file at iniPath, one key after the other, with clsIniSet's
/// KeyWrite (the file's other lines, comments, encoding and line ends stay as they are). Refused
/// when no regular file is at iniPath. The first failure stops the writing: the keys before it
/// are written; its message is "iniファイルに書き込めませんでした。", CR LF and the settings
/// class's message.
Result<void, TrimSaveProblem> SaveTrimChanges(FileSystem& fileSystem, const std::string& iniPath,
                                              const std::vector<IniKeyChange>& changes);

}  // namespace kanbelogen
