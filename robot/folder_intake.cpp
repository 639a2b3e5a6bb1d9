#include "robot/folder_intake.h"

#include <algorithm>
#include <memory>

#include "conversion/numeric_text.h"

namespace kanbelogen {
namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

bool NameBefore(const FolderEntry& a, const FolderEntry& b) {
  const auto folded = [](char x, char y) {
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  };
  if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                   folded)) {
    return true;
  }
  if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                   folded)) {
    return false;
  }
  return a.name < b.name;
}

void ResetFolderState(RobotFolderState& state) {
  state.mstrIniFile.clear();
  state.mstrMotionFile.assign(1, std::string());
}

void Fail(std::string_view message, RobotFolderState& state, FolderIntakeWindow& window) {
  ResetFolderState(state);
  window.ClearList();
  window.ShowMessage(std::string(message), std::string(kIntakeErrorTitle));
}

std::string ChannelKey(int channel) {
  return "M" + std::to_string(channel);
}

bool IsDirectionText(const std::string& value) {
  return value == "+" || value == "-";
}

// Reads one calibration section channel by channel; each entry is stored as soon as it passes,
// and the first value that fails stops the reading.
template <typename IsValid>
bool ReadCalibrationSection(RobotFolderState& state, std::string_view section,
                            std::array<std::optional<std::string>, kChannelCount>& entries,
                            IsValid isValid) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    std::string value;
    state.mIniSet->KeyReadF(std::string(section), ChannelKey(channel), value, state.mstrIniFile);
    if (!isValid(value)) return false;
    entries[channel] = value;
  }
  return true;
}

}  // namespace

bool IsMotionFileName(std::string_view name) {
  return EndsWithIgnoringCase(name, "msf");
}

bool IsIniFileName(std::string_view name) {
  return EndsWithIgnoringCase(name, "ini");
}

std::vector<FolderEntry> FilesInIntakeOrder(const std::vector<FolderEntry>& entries) {
  std::vector<FolderEntry> files;
  files.reserve(entries.size());
  for (const FolderEntry& entry : entries) {
    if (entry.type == EntryType::kRegularFile) files.push_back(entry);
  }
  std::sort(files.begin(), files.end(), NameBefore);
  return files;
}

void TakeInRobotFolder(const std::vector<std::string>& droppedPaths, RobotFolderState& state,
                       FolderIntakeWindow& window, FileSystem& fileSystem) {
  ResetFolderState(state);
  window.TakeFocus();
  if (droppedPaths.empty()) return;

  const FolderListing listing = fileSystem.ListFolder(droppedPaths.front());
  if (listing.error) {
    Fail(kNotAFolderMessage, state, window);
    return;
  }
  const std::vector<FolderEntry> files = FilesInIntakeOrder(listing.entries);

  window.ClearList();
  std::vector<std::string> motionPaths;
  for (const FolderEntry& file : files) {
    if (!IsMotionFileName(file.name)) continue;
    window.AppendListEntry(file.name);
    motionPaths.push_back(file.path);
  }
  if (motionPaths.empty()) motionPaths.emplace_back();
  state.mstrMotionFile = std::move(motionPaths);

  for (const FolderEntry& file : files) {
    if (IsIniFileName(file.name)) state.mstrIniFile = file.path;
  }
  if (state.mstrIniFile.empty()) {
    Fail(kNoIniFileMessage, state, window);
    return;
  }

  if (!state.mIniSet) state.mIniSet = std::make_unique<clsIniSet>(fileSystem);
  const auto isNumeric = [](const std::string& value) { return IsNumericText(value); };
  if (!ReadCalibrationSection(state, kHomePositionSection, state.calibration.home, isNumeric)) {
    Fail(kBadHomePositionMessage, state, window);
    return;
  }
  if (!ReadCalibrationSection(state, kDirectionSection, state.calibration.direction,
                              IsDirectionText)) {
    Fail(kBadDirectionMessage, state, window);
    return;
  }

  if (window.ListCount() > 0) window.SelectListPosition(0);
}

}  // namespace kanbelogen
