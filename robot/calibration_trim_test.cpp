/*
 * Tests the comparison of calibrations and the saving of changes, the latter against a fake file
 * system so that contents can be compared byte for byte and a locking failure can be provoked. One
 * test feeds the saved file back through TakeInRobotFolder, which shows that the written values
 * are also the ones read.
 */
#include "robot/calibration_trim.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "robot/fake_file_system.h"
#include "robot/file_error.h"
#include "robot/folder_intake.h"

namespace kanbelogen {
namespace {

// Fills all the channels alike, so that whatever TrimChanges lists comes from the edits a test
// makes afterwards.
RobotCalibration Calibration(const char* home, const char* direction) {
  RobotCalibration calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    calibration.home[channel] = home;
    calibration.direction[channel] = direction;
  }
  return calibration;
}

TEST(TrimChanges, ListsTheKeysWhoseValuesChanged) {
  const RobotCalibration before = Calibration("90", "+");
  RobotCalibration edited = before;
  EXPECT_TRUE(TrimChanges(before, edited).empty());
  // Channel 12 is edited before channel 3, yet M3 is expected first: the order comes from the
  // channel loop, not from the edits.
  edited.home[12] = "93";
  edited.home[3] = "88";
  edited.direction[5] = "-";
  edited.home[7] = " 90.0 ";    // the same number
  edited.direction[8].reset();  // never filled: nothing to write
  EXPECT_EQ(TrimChanges(before, edited), (std::vector<IniKeyChange>{
                                             {"HomePosition", "M3", "88"},
                                             {"HomePosition", "M12", "93"},
                                             {"Direction", "M5", "-"},
                                         }));
}

std::string ExampleIni() {
  // Binary mode keeps CR LF as it is on platforms that translate line ends. A file that cannot be
  // opened gives an empty string, which the test's first assertion catches.
  std::ifstream in(KANBELOGEN_EXAMPLES_DIR "/kanbelo.ini", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // EXPECT rather than ASSERT, since ASSERT returns without a value and this function returns a
  // string. A missing from is reported and the text comes back unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The example robot's INI file: Shift-JIS, comments above each key, CR LF. Only the three values
// change, byte for byte; the intake then reads them.
TEST(SaveTrimChanges, WritesTheChangedValuesAndKeepsEveryOtherByte) {
  const std::string before = ExampleIni();
  // Checks the example itself before anything is saved, so an edited example fails here and not as
  // a puzzling difference further down.
  ASSERT_NE(before.find("\r\nM1=112\r\n"), std::string::npos);
  FakeFileSystem files;
  files.AddFile("/robot/kanbelo.ini", before);
  const std::vector<IniKeyChange> changes = {
      {"HomePosition", "M1", "115"}, {"HomePosition", "M10", "111"}, {"Direction", "M4", "+"}};
  ASSERT_TRUE(SaveTrimChanges(files, "/robot/kanbelo.ini", changes).ok());
  // The line ends on both sides tie the match to a whole line: without them "M1=112" would also
  // match the start of "M1=1125". Only the first match is replaced.
  std::string expected = Replaced(before, "\r\nM1=112\r\n", "\r\nM1=115\r\n");
  expected = Replaced(expected, "\r\nM10=115\r\n", "\r\nM10=111\r\n");
  // M4 of [Direction] is its only "M4=-" line; M4 of [HomePosition] holds a number.
  expected = Replaced(expected, "\r\nM4=-\r\n", "\r\nM4=+\r\n");
  EXPECT_EQ(files.FileContent("/robot/kanbelo.ini"), expected);
  // The intake starts from an empty RobotCalibration, so the three values checked below have to
  // come from the saved file.
  const FolderIntake intake = TakeInRobotFolder({"/robot"}, RobotCalibration{}, files);
  ASSERT_FALSE(intake.failure);
  EXPECT_EQ(intake.calibration.home[1], "115");
  EXPECT_EQ(intake.calibration.home[10], "111");
  EXPECT_EQ(intake.calibration.direction[4], "+");
}

TEST(SaveTrimChanges, SaysWhyNothingOrNotAllWasWritten) {
  FakeFileSystem files;
  const auto missing = SaveTrimChanges(files, "/robot/kanbelo.ini", {{"HomePosition", "M1", "5"}});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure().kind, TrimSaveProblem::kMissingFile);
  EXPECT_EQ(missing.failure().message,
            "iniファイルに書き込めませんでした。\r\n指定のINIファイルが見つかりません");
  // The refused save must not have created the file either.
  EXPECT_FALSE(files.FileContent("/robot/kanbelo.ini")) << "a file of the changed keys alone";

  files.AddFile("/robot/kanbelo.ini", "[HomePosition]\r\nM1=3\r\n");
  // The file exists this time, so the regular-file test passes and the failure comes from the
  // settings class, hence kNotWritten.
  files.FailLocking("/robot/kanbelo.ini", PermissionDeniedError());
  const auto refused = SaveTrimChanges(files, "/robot/kanbelo.ini", {{"HomePosition", "M1", "5"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure().kind, TrimSaveProblem::kNotWritten);
  // The second line is the settings class's own message: the error number, " , " and the error's
  // text.
  EXPECT_EQ(refused.failure().message,
            "iniファイルに書き込めませんでした。\r\n" +
                std::to_string(FileErrorNumber(FileErrorKind::kPermissionDenied)) + " , " +
                PermissionDeniedError().message);
  // The only key failed, so the content is still the original, M1=3.
  EXPECT_EQ(files.FileContent("/robot/kanbelo.ini"), "[HomePosition]\r\nM1=3\r\n");
}

}  // namespace
}  // namespace kanbelogen
