/*
 * Turns the folder a user drops into a sorted list of motion files and a calibration of 20 home
 * positions and 20 directions. TakeInRobotFolder lists the folder, filters and sorts the entries,
 * picks the INI file from the end of that order and reads it once for both sections. Choosing the
 * INI file depends on the sorting, so the two steps cannot be swapped. The calibration is changed
 * in place channel by channel, so a failure part of the way leaves a mix of new and earlier
 * values, while the list and the INI path are emptied.
 */
#include "robot/folder_intake.h"

#include <algorithm>
#include <array>

#include "conversion/numeric_text.h"
#include "robot/ini_file_reading.h"

namespace kanbelogen {
namespace {

using CalibrationEntries = std::array<std::optional<std::string>, kChannelCount>;

// Bytes outside A to Z pass unchanged, so the bytes of a UTF-8 character are never altered and the
// locale plays no part.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view ending) {
  // Without this check the subtraction below would wrap around for a name shorter than the ending,
  // such as "sf".
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

// By name ignoring ASCII letter case, then by exact name.
bool NameBefore(const FolderEntry& a, const FolderEntry& b) {
  // Folded bytes decide first, then length, then the exact name. "WALK.MSF" and "walk.Msf" are
  // equal when folded and equally long, so the last step puts the capital "W" first.
  const std::size_t common = std::min(a.name.size(), b.name.size());
  for (std::size_t at = 0; at < common; ++at) {
    // As unsigned values the bytes of non-ASCII characters, 0x80 and up, sort after all ASCII
    // letters even where char is signed.
    const auto x = static_cast<unsigned char>(LowerAscii(a.name[at]));
    const auto y = static_cast<unsigned char>(LowerAscii(b.name[at]));
    if (x != y) return x < y;
  }
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;
}

// Ends the intake with failure: the list and the INI file are dropped, the calibration keeps
// what was stored before.
FolderIntake Failed(FolderIntake intake, IntakeFailureKind kind, std::string_view message) {
  intake.motions.clear();
  intake.iniFile.clear();
  intake.failure = IntakeFailure{kind, std::string(message)};
  return intake;
}

std::string ChannelKey(int channel) {
  return "M" + std::to_string(channel);
}

bool IsDirectionText(const std::string& value) {
  return value == "+" || value == "-";
}

// Takes one calibration section channel by channel from the INI file's lines (a file that could
// not be read has no values); each entry is stored as soon as it passes, and the first value
// that fails stops the reading.
template <typename IsValid>
bool ReadCalibrationSection(const std::optional<IniDocument>& ini, std::string_view section,
                            CalibrationEntries& entries, IsValid isValid) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    std::string value;
    // A missing key, a missing section and an unreadable file all become an empty value, which
    // neither check accepts, so they fail just as an empty entry does.
    if (ini) value = ini->Read(section, ChannelKey(channel), kIniValueMaxBytes).value_or("");
    if (!isValid(value)) return false;
    // Storing comes after the check, so the failing channel keeps its earlier entry. If M7 fails,
    // channels 0 to 6 are new and 7 to 19 are as before.
    entries[channel] = std::move(value);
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

std::vector<FolderEntry> FilesInIntakeOrder(std::vector<FolderEntry> entries) {
  // Dropping everything but regular files here keeps a folder named "settings.ini" from being
  // chosen as the INI file.
  std::erase_if(entries,
                [](const FolderEntry& entry) { return entry.type != EntryType::kRegularFile; });
  std::sort(entries.begin(), entries.end(), NameBefore);
  return entries;
}

std::optional<FolderEntry> ChosenIniFile(const std::vector<FolderEntry>& files) {
  // Searching from the end finds the last match, which is the last by name only when files is
  // sorted: of "a.ini" and "B.ini" it gives "B.ini".
  const auto last = std::find_if(files.rbegin(), files.rend(),
                                 [](const FolderEntry& file) { return IsIniFileName(file.name); });
  if (last == files.rend()) return std::nullopt;
  return *last;
}

FolderIntake TakeInRobotFolder(const std::vector<std::string>& droppedPaths,
                               const RobotCalibration& calibration, FileSystem& fileSystem) {
  FolderIntake intake;
  intake.calibration = calibration;
  // This return comes before any call to the file system, so a drop without paths reads nothing.
  if (droppedPaths.empty()) {
    intake.listKept = true;
    return intake;
  }

  FolderListing listing = fileSystem.ListFolder(droppedPaths.front());
  if (listing.error) {
    return Failed(std::move(intake), IntakeFailureKind::kNotAFolder, kNotAFolderMessage);
  }
  const std::vector<FolderEntry> files = FilesInIntakeOrder(std::move(listing.entries));
  for (const FolderEntry& file : files) {
    if (IsMotionFileName(file.name)) intake.motions.push_back({file.name, file.path});
  }
  if (const std::optional<FolderEntry> ini = ChosenIniFile(files)) intake.iniFile = ini->path;
  if (intake.iniFile.empty()) {
    return Failed(std::move(intake), IntakeFailureKind::kNoIniFile, kNoIniFileMessage);
  }

  // When the file cannot be read the document is empty, and the intake then ends with a bad home
  // position at channel 0.
  const std::optional<IniDocument> ini = ReadIniFile(fileSystem, intake.iniFile).document;
  const auto isNumeric = [](const std::string& value) { return IsNumericText(value); };
  if (!ReadCalibrationSection(ini, kHomePositionSection, intake.calibration.home, isNumeric)) {
    return Failed(std::move(intake), IntakeFailureKind::kBadHomePosition, kBadHomePositionMessage);
  }
  // Directions are read only after all home positions have passed, so a failure here leaves all 20
  // new home positions in the calibration.
  if (!ReadCalibrationSection(ini, kDirectionSection, intake.calibration.direction,
                              IsDirectionText)) {
    return Failed(std::move(intake), IntakeFailureKind::kBadDirection, kBadDirectionMessage);
  }
  return intake;
}

}  // namespace kanbelogen
