/*
 * Works out which INI keys a trim changed and writes them back through clsIniSet. TrimChanges only
 * compares two calibrations and touches no file; its list is what SaveTrimChanges takes. Writing
 * goes key by key without rollback, so a failure midway leaves the earlier keys changed.
 */
#include "robot/calibration_trim.h"

#include <optional>

#include "conversion/conversion.h"
#include "robot/cls_ini_set.h"
#include "robot/file_path.h"
#include "robot/folder_intake.h"

namespace kanbelogen {
namespace {

constexpr char kNotWrittenMessage[] = "iniファイルに書き込めませんでした。";
constexpr char kMissingFileMessage[] = "指定のINIファイルが見つかりません";

std::string Key(int channel) {
  return "M" + std::to_string(channel);
}

}  // namespace

std::vector<IniKeyChange> TrimChanges(const RobotCalibration& before,
                                      const RobotCalibration& edited) {
  std::vector<IniKeyChange> changes;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const std::optional<std::string>& home = edited.home[channel];
    // The comparison goes by the position's value while the change carries edited's text, so "90"
    // to " 90.0 " gives no entry but "90" to "93" gives "93".
    if (home && HomePositionOf(before, channel) != HomePositionOf(edited, channel)) {
      changes.push_back({std::string(kHomePositionSection), Key(channel), *home});
    }
  }
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const std::optional<std::string>& direction = edited.direction[channel];
    // Directions are compared as optional text, so one that was unset before and is filled now
    // counts as changed.
    if (direction && before.direction[channel] != direction) {
      changes.push_back({std::string(kDirectionSection), Key(channel), *direction});
    }
  }
  return changes;
}

Result<void, TrimSaveProblem> SaveTrimChanges(FileSystem& fileSystem, const std::string& iniPath,
                                              const std::vector<IniKeyChange>& changes) {
  // Tested before the first KeyWrite, and also when changes is empty: a missing file is a failure
  // even with nothing to write.
  if (!fileSystem.IsRegularFile(iniPath)) {
    return Failure<TrimSaveProblem>{TrimSaveProblem::kMissingFile,
                                    std::string(kNotWrittenMessage) + "\r\n" + kMissingFileMessage};
  }
  // KeyWrite writes the file named gstrIniFileName in the folder the class stands in.
  clsIniSet settings(fileSystem, FolderOf(iniPath));
  settings.gstrIniFileName = FileNameOf(iniPath);
  std::optional<std::string> error;
  settings.OnError([&error](std::string& Message) {
    // Keeps the first message should the handler run more than once for a key.
    if (!error) error = Message;
  });
  for (const IniKeyChange& change : changes) {
    settings.KeyWrite(change.section, change.key, change.value);
    // KeyWrite's failure arrives through the handler, so error is looked at after each key, before
    // the next one is written.
    if (error) {
      return Failure<TrimSaveProblem>{TrimSaveProblem::kNotWritten,
                                      std::string(kNotWrittenMessage) + "\r\n" + *error};
    }
  }
  return {};
}

}  // namespace kanbelogen
