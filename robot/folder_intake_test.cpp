/*
 * Tests the intake of a dropped robot folder, mostly on a fake file system and at the end on the
 * real disk. Helpers build INI texts from per-channel values, and the tests compare the result
 * with an expected FolderIntake, often as a whole, so that a member changed by mistake shows up
 * too. Most tests start from a calibration filled with "old", which shows which channels were
 * replaced before a failure. One test takes the settings class as the measure and requires the
 * single reading to agree with forty separate reads. The disk tests add links, a pipe and the
 * example folder, whose motions are also converted.
 */
#include "robot/folder_intake.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "conversion/numeric_text.h"
#include "robot/cls_ini_set.h"
#include "robot/fake_file_system.h"
#include "robot/motion_loading.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

using Kind = IntakeFailureKind;

// Per channel the value of its key, or std::nullopt for a key left out of the file.
using ChannelValues = std::array<std::optional<std::string>, kChannelCount>;

// Each channel gets a value of its own, so a mix-up of channels shows: HomeValues(90) runs from
// "90" at channel 0 to "109" at channel 19.
ChannelValues HomeValues(int base) {
  ChannelValues values;
  for (int k = 0; k < kChannelCount; ++k) values[k] = std::to_string(base + k);
  return values;
}

// Channel 0 and each multiple of firstMinus get "-", the others "+": DirectionValues(3) has "-" at
// 0, 3, 6, 9, 12, 15 and 18. firstMinus must not be 0, as it is a divisor.
ChannelValues DirectionValues(int firstMinus) {
  ChannelValues values;
  for (int k = 0; k < kChannelCount; ++k) values[k] = (k % firstMinus == 0) ? "-" : "+";
  return values;
}

// Writes one INI section with CR LF line ends. A channel without a value gets no line at all,
// which is how the tests make a missing key; an empty string gives "M7=" instead. keyLetter lets a
// test write the keys in another form, such as " m0".
std::string Section(const std::string& name, const ChannelValues& values,
                    const std::string& keyLetter = "M") {
  std::string text = "[" + name + "]\r\n";
  for (int k = 0; k < kChannelCount; ++k) {
    if (values[k]) text += keyLetter + std::to_string(k) + "=" + *values[k] + "\r\n";
  }
  return text;
}

// The comment line in front means that the first section does not start at the first byte of the
// file.
std::string RobotIni(const ChannelValues& home, const ChannelValues& direction) {
  return "; robot calibration\r\n" + Section("HomePosition", home) + "\r\n" +
         Section("Direction", direction);
}

// The calibration of a robot whose INI file holds home and direction.
RobotCalibration Calibration(const ChannelValues& home, const ChannelValues& direction) {
  return {home, direction};
}

// A calibration that an earlier drop left: every entry "old".
RobotCalibration Earlier() {
  RobotCalibration calibration;
  // "old" is neither numeric text nor a direction, so it cannot be mistaken for a value read from
  // a file.
  calibration.home.fill("old");
  calibration.direction.fill("old");
  return calibration;
}

// What a failed intake gives: no motion files, no INI file, and calibration.
FolderIntake Failure(Kind kind, std::string_view message, const RobotCalibration& calibration) {
  FolderIntake intake;
  intake.calibration = calibration;
  intake.failure = IntakeFailure{kind, std::string(message)};
  return intake;
}

// Keeps the order of the intake instead of sorting, so comparing these names also checks the list
// order.
std::vector<std::string> Names(const FolderIntake& intake) {
  std::vector<std::string> names;
  for (const MotionEntry& motion : intake.motions) names.push_back(motion.name);
  return names;
}

TEST(FolderIntakeTest, ListsTheMotionFilesByNameAndReadsTheCalibrationFromOneReading) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/walk.msf", "WALK\r\n");
  fileSystem.AddFile("/robot/Bow.msf", "BOW\r\n");
  fileSystem.AddFile("/robot/kanbelo.ini", RobotIni(HomeValues(90), DirectionValues(3)));
  fileSystem.AddFile("/robot/readme.txt", "");
  fileSystem.AddFile("/robot/digital.msf", "DIGITAL\r\n");

  // listKept and failure stay at their defaults, so the comparison also demands that the list is
  // replaced and nothing failed. "readme.txt" must not turn up among the motions.
  FolderIntake expected;
  expected.motions = {{"Bow.msf", "/robot/Bow.msf"},
                      {"digital.msf", "/robot/digital.msf"},
                      {"walk.msf", "/robot/walk.msf"}};
  expected.iniFile = "/robot/kanbelo.ini";
  expected.calibration = Calibration(HomeValues(90), DirectionValues(3));
  EXPECT_EQ(TakeInRobotFolder({"/robot"}, Earlier(), fileSystem), expected);
  // All 40 values must come from a single read of the file.
  EXPECT_EQ(fileSystem.ReadCount("/robot/kanbelo.ini"), 1);
  EXPECT_EQ(fileSystem.ReadCount("/robot/Bow.msf"), 0) << "loading is the caller's";
}

TEST(FolderIntakeTest, NoIniFileFailsWithItsMessageAndNoList) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/walk.msf", "WALK\r\n");
  fileSystem.AddFolder("/robot/settings.ini");  // a folder is no INI file
  // This file has valid content, but its name ends in "bak", so it must not be found.
  fileSystem.AddFile("/robot/robot.ini.bak", RobotIni(HomeValues(90), DirectionValues(2)));
  // "walk.msf" is in the folder, yet the expected result has no motions: a failed intake gives up
  // the list it had already collected.
  EXPECT_EQ(TakeInRobotFolder({"/robot"}, Earlier(), fileSystem),
            Failure(Kind::kNoIniFile,
                    "有効なiniファイルが見つかりませんでした。\r\n"
                    "カンベロ用のiniファイルが格納されているフォルダを指定してください。",
                    Earlier()));
}

// A folder without motions is a success with an empty list and no message, and its calibration is
// taken over.
TEST(FolderIntakeTest, AnIniFileWithoutMotionFilesReadsTheCalibrationSilently) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(100), DirectionValues(2)));
  FolderIntake expected;
  expected.iniFile = "/robot/robot.ini";
  expected.calibration = Calibration(HomeValues(100), DirectionValues(2));
  EXPECT_EQ(TakeInRobotFolder({"/robot"}, Earlier(), fileSystem), expected);
}

TEST(FolderIntakeTest, OfTwoIniFilesTheLastByNameCounts) {
  const std::string valid = RobotIni(HomeValues(90), DirectionValues(2));
  // ChannelValues{} leaves out every direction key, so this text passes all the home positions and
  // fails at the first direction.
  const std::string invalid = RobotIni(HomeValues(90), ChannelValues{});
  // One valid and one invalid INI file stand in the same folder. passes is true when the last by
  // name is the valid one, so a case shows which file was read by whether the intake succeeds.
  struct Case {
    const char* first;
    std::string firstText;
    const char* last;
    std::string lastText;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"a.ini", valid, "b.ini", invalid, false},
      {"a.ini", invalid, "b.ini", valid, true},
      // Letter case does not decide the order: "B.ini" comes after "a.ini".
      {"a.ini", invalid, "B.ini", valid, true},
      {"A.INI", valid, "b.Ini", invalid, false},
  };
  for (const Case& c : cases) {
    FakeFileSystem fileSystem;
    // Added last-first, so the listing's own order would pick the wrong one.
    fileSystem.AddFile(std::string("/robot/") + c.last, c.lastText);
    fileSystem.AddFile("/robot/walk.msf", "W\r\n");
    fileSystem.AddFile(std::string("/robot/") + c.first, c.firstText);
    const FolderIntake intake = TakeInRobotFolder({"/robot"}, Earlier(), fileSystem);
    // When the last file is invalid, the intake fails although the first one is valid: it does not
    // fall back on another file.
    EXPECT_EQ(intake.iniFile, c.passes ? std::string("/robot/") + c.last : "") << c.last;
    EXPECT_EQ(Names(intake),
              c.passes ? std::vector<std::string>{"walk.msf"} : std::vector<std::string>{})
        << c.last;
    EXPECT_EQ(intake.failure.has_value(), !c.passes) << c.last;
  }
}

TEST(FolderIntakeTest, FileNameRules) {
  // A file name and whether it counts as a motion file. Names without a dot pass, even "msf"
  // alone, while a trailing blank, a further extension or full-width letters do not.
  struct Case {
    const char* name;
    bool motion;
  };
  const std::vector<Case> cases = {
      {"WALK.MSF", true},     {"walk.Msf", true},      {"walkmsf", true},    {"msf", true},
      {"おじぎ.msf", true},   {"walk.msf.bak", false}, {"walk.ms", false},   {"sf", false},
      {"walk.ｍｓｆ", false}, {"walk.msf ", false},    {"robot.ini", false},
  };
  FakeFileSystem fileSystem;
  for (const Case& c : cases) {
    EXPECT_EQ(IsMotionFileName(c.name), c.motion) << c.name;
    // Each name goes into the folder too, so the same table checks the function alone and the
    // intake that uses it.
    fileSystem.AddFile(std::string("/robot/") + c.name, "");
  }
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  // These three have fitting names but must stay out: a folder, an entry that is neither file nor
  // folder, and a file one level down, as the intake does not look into subfolders.
  fileSystem.AddFolder("/robot/folder.msf");
  fileSystem.AddOther("/robot/fifo.msf");
  fileSystem.AddFile("/robot/sub/inner.msf", "");
  const FolderIntake intake = TakeInRobotFolder({"/robot"}, Earlier(), fileSystem);
  // "msf" comes first as m is before w. "WALK.MSF" and "walk.Msf" differ only in case, so the
  // capital goes first; "walkmsf" follows because "." sorts before "m". The Japanese name is last
  // since its bytes are above ASCII.
  EXPECT_EQ(Names(intake),
            (std::vector<std::string>{"msf", "WALK.MSF", "walk.Msf", "walkmsf", "おじぎ.msf"}));
  // Stops the test if the size is wrong, because the next line reads the element at index 4.
  ASSERT_EQ(intake.motions.size(), 5u);
  EXPECT_EQ(intake.motions[4].path, "/robot/おじぎ.msf");
}

// The names refused include "ni" and the empty name, both shorter than the ending, which must be
// turned down without reading outside the name.
TEST(FolderIntakeTest, IniFileNameRules) {
  for (const char* name : {"robot.ini", "ROBOT.INI", "robot.Ini", "robotini", "ini"}) {
    EXPECT_TRUE(IsIniFileName(name)) << name;
  }
  for (const char* name : {"robot.ini.bak", "robot.in", "ni", "", "robot.ｉｎｉ"}) {
    EXPECT_FALSE(IsIniFileName(name)) << name;
  }
}

// Both folders are complete, so a value of 50 or a "b.msf" in the result would show that the
// second one was used.
TEST(FolderIntakeTest, OnlyTheFirstDroppedItemCounts) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/first/a.msf", "A\r\n");
  fileSystem.AddFile("/first/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  fileSystem.AddFile("/second/b.msf", "B\r\n");
  fileSystem.AddFile("/second/robot.ini", RobotIni(HomeValues(50), DirectionValues(2)));
  const FolderIntake intake = TakeInRobotFolder({"/first", "/second"}, Earlier(), fileSystem);
  EXPECT_EQ(intake.motions, (std::vector<MotionEntry>{{"a.msf", "/first/a.msf"}}));
  EXPECT_EQ(intake.calibration.home[0], "90");
}

TEST(FolderIntakeTest, WhatIsNoFolderFailsWithTheFolderMessageAndKeepsTheCalibration) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/a.msf", "A\r\n");
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  fileSystem.AddFile("/locked/a.msf", "A\r\n");
  // This folder exists and holds a file, but listing it is refused; the user gets the same message
  // as for a missing folder.
  fileSystem.FailListing("/locked", PermissionDeniedError());
  // The first drop has a file in front and a valid folder behind it. It must fail, since the
  // intake does not go on to the next path.
  const std::vector<std::vector<std::string>> drops = {
      {"/robot/a.msf", "/robot"}, {"/missing"}, {""}, {"/locked"}};
  for (const auto& drop : drops) {
    EXPECT_EQ(TakeInRobotFolder(drop, Earlier(), fileSystem),
              Failure(Kind::kNotAFolder, "有効なフォルダを指定してください。", Earlier()))
        << drop[0];
  }
}

TEST(FolderIntakeTest, ADropOfNoPathKeepsTheListAndTheCalibration) {
  FakeFileSystem fileSystem;
  FolderIntake expected;
  expected.listKept = true;
  expected.calibration = Earlier();
  EXPECT_EQ(TakeInRobotFolder({}, Earlier(), fileSystem), expected);
  // A count of 0 shows that the result comes without a look at the disk.
  EXPECT_EQ(fileSystem.ListCount(), 0);
}

// One value put into a single channel of an otherwise valid INI file, for the home position and
// the direction tests alike. stored differs from value where blanks are trimmed: " 90 " is kept as
// "90".
struct ValueCase {
  const char* name;
  std::optional<std::string> value;   ///< std::nullopt: the key is missing
  std::optional<std::string> stored;  ///< what the channel then holds; std::nullopt: it fails
};

// Puts each value at channel 7, so that there are channels before it to be replaced and channels
// after it to be left alone.
TEST(FolderIntakeTest, HomePositionValuesAreNumericTextAndAFailureKeepsTheChannelsBefore) {
  const std::vector<ValueCase> cases = {
      {"negative", "-15", "-15"},
      {"blanks around", " 90 ", "90"},
      {"fraction", "12.5", "12.5"},
      {"plus sign", "+7", "+7"},
      {"letters", "abc", std::nullopt},
      {"empty", "", std::nullopt},
      {"missing key", std::nullopt, std::nullopt},
      {"two numbers", "90 91", std::nullopt},
      {"full-width digits", "９０", std::nullopt},
  };
  for (const ValueCase& c : cases) {
    ChannelValues home = HomeValues(90);
    home[7] = c.value;
    FakeFileSystem fileSystem;
    fileSystem.AddFile("/robot/walk.msf", "WALK\r\n");
    fileSystem.AddFile("/robot/robot.ini", RobotIni(home, DirectionValues(2)));
    const FolderIntake intake = TakeInRobotFolder({"/robot"}, Earlier(), fileSystem);
    if (c.stored) {
      // The expected home positions take the stored form, since the file holds the text with its
      // blanks and the calibration does not.
      home[7] = c.stored;
      EXPECT_FALSE(intake.failure.has_value()) << c.name;
      EXPECT_EQ(intake.calibration, Calibration(home, DirectionValues(2))) << c.name;
      continue;
    }
    // Expected after a failure at channel 7: home 0 to 6 hold "90" to "96", home 7 to 19 and all
    // the directions still hold "old".
    RobotCalibration kept = Earlier();
    for (int k = 0; k < 7; ++k) kept.home[k] = std::to_string(90 + k);
    EXPECT_EQ(intake, Failure(Kind::kBadHomePosition,
                              "iniファイル内の値が不正でした。\r\n"
                              "「ホーム」データが不正もしくは見つかりませんでした。",
                              kept))
        << c.name;
  }
}

// The same check for directions, with the value at channel 12. Full-width signs and "+-" must
// fail, because the whole value has to be exactly one ASCII sign.
TEST(FolderIntakeTest, DirectionsArePlusOrMinusAndAFailureKeepsEveryHomeAndTheChannelsBefore) {
  const std::vector<ValueCase> cases = {
      {"plus", "+", "+"},
      {"minus", "-", "-"},
      {"blanks around", " - ", "-"},
      {"full-width plus", "＋", std::nullopt},
      {"plus and minus", "+-", std::nullopt},
      {"digit", "1", std::nullopt},
      {"empty", "", std::nullopt},
      {"missing key", std::nullopt, std::nullopt},
  };
  for (const ValueCase& c : cases) {
    ChannelValues direction = DirectionValues(2);
    direction[12] = c.value;
    FakeFileSystem fileSystem;
    fileSystem.AddFile("/robot/walk.msf", "WALK\r\n");
    fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), direction));
    const FolderIntake intake = TakeInRobotFolder({"/robot"}, Earlier(), fileSystem);
    if (c.stored) {
      direction[12] = c.stored;
      EXPECT_FALSE(intake.failure.has_value()) << c.name;
      EXPECT_EQ(intake.calibration, Calibration(HomeValues(90), direction)) << c.name;
      continue;
    }
    // The directions are read second, so all 20 home positions are already new. Directions 0 to 11
    // follow the pattern of the file, and 12 to 19 are still "old".
    RobotCalibration kept = Earlier();
    kept.home = HomeValues(90);
    for (int k = 0; k < 12; ++k) kept.direction[k] = DirectionValues(2)[k];
    EXPECT_EQ(intake, Failure(Kind::kBadDirection,
                              "iniファイル内の値が不正でした。\r\n"
                              "「回転方向」データが不正もしくは見つかりませんでした。",
                              kept))
        << c.name;
  }
}

TEST(FolderIntakeTest, AnIniFileThatCannotBeReadHasNoHomePositions) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/walk.msf", "W\r\n");
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  // The content is valid, so only the read error can make the intake fail. It is reported as a bad
  // home position, not as an error of its own, and no channel has been replaced by then.
  fileSystem.FailReading("/robot/robot.ini", 40, DeviceIoError());
  EXPECT_EQ(TakeInRobotFolder({"/robot"}, Earlier(), fileSystem),
            Failure(Kind::kBadHomePosition, kBadHomePositionMessage, Earlier()));
}

// The calibration that forty reads through the settings class give, judged value by value as
// the intake judges them, with the failure at the first value that does not pass.
std::pair<RobotCalibration, std::optional<Kind>> ReadThroughSettingsClass(
    FileSystem& fileSystem, const std::string& iniPath) {
  clsIniSet iniSet(fileSystem, "/app");
  // Starts from the same earlier calibration that the test gives the intake, so that the results
  // can be compared after a failure as well.
  RobotCalibration calibration = Earlier();
  for (int k = 0; k < kChannelCount; ++k) {
    // A new string for each key means that the text of the channel before cannot pass for the
    // value of a missing key.
    std::string value;
    iniSet.KeyReadF("HomePosition", "M" + std::to_string(k), value, iniPath);
    // Checking before storing mirrors the intake: the channel that fails keeps "old".
    if (!IsNumericText(value)) return {calibration, Kind::kBadHomePosition};
    calibration.home[k] = value;
  }
  for (int k = 0; k < kChannelCount; ++k) {
    std::string value;
    iniSet.KeyReadF("Direction", "M" + std::to_string(k), value, iniPath);
    if (value != "+" && value != "-") return {calibration, Kind::kBadDirection};
    calibration.direction[k] = value;
  }
  return {calibration, std::nullopt};
}

// text with every from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains from is not
  // replaced again. from must not be empty, or the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Runs both ways of reading over the same file and requires the same calibration and the same kind
// of failure. The expected values are not written down, so the settings class is the measure, and
// a change to its reading rules must be made for the intake too.
TEST(FolderIntakeTest, TheOneReadingGivesWhatFortyReadsOfTheSettingsClassGive) {
  // Several cases change one line of this text through Replaced, which works only while the line
  // is there: HomeValues(90) gives "M0=90", "M1=91" and "M4=94". With other base values those
  // cases would quietly test the unchanged text.
  const std::string valid = RobotIni(HomeValues(90), DirectionValues(3));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"valid", valid},
      {"letter case and blanks in names",
       Section(" homeposition ", HomeValues(80), " m") + Section("DIRECTION", DirectionValues(4))},
      {"the first of two sections wins", Section("HomePosition", HomeValues(10)) +
                                             Section("HomePosition", HomeValues(20)) +
                                             Section("Direction", DirectionValues(2))},
      {"the first of two keys wins",
       Replaced(valid, "[HomePosition]\r\n", "[HomePosition]\r\nM3=33\r\n")},
      {"quoted values", Replaced(Replaced(valid, "M0=90", "M0=\"7\""), "M1=91", "M1=' 8 '")},
      {"a 2,000-digit value is cut to 1,023 digits",
       Replaced(valid, "M4=94", "M4=" + std::string(2000, '7'))},
      {"LF line ends", Replaced(valid, "\r\n", "\n")},
      {"CR line ends", Replaced(valid, "\r\n", "\r")},
      {"a UTF-8 file with a byte-order mark and Japanese comments",
       "\xEF\xBB\xBF; カンベロ\r\n" + valid},
      {"a Shift-JIS comment", "; \x83\x4A\x83\x93\x83\x78\x83\x8D\r\n" + valid},
      {"keys outside their section", "M0=1\r\n[Other]\r\nM1=2\r\n" + valid},
      {"the first section's missing key is not looked for in the second",
       Section("HomePosition", ChannelValues{"1"}) + valid},
      {"a missing direction", RobotIni(HomeValues(90), ChannelValues{})},
      {"no sections at all", "M0=90\r\n"},
      {"an empty file", ""},
      {"over 1 MiB", std::string(1024 * 1024, ';') + "\r\n" + valid},
  };
  for (const auto& c : cases) {
    FakeFileSystem fileSystem;
    fileSystem.AddFile("/robot/robot.ini", c.bytes);
    const auto [calibration, failure] = ReadThroughSettingsClass(fileSystem, "/robot/robot.ini");
    const FolderIntake intake = TakeInRobotFolder({"/robot"}, Earlier(), fileSystem);
    EXPECT_EQ(intake.calibration, calibration) << c.name;
    // The intake's failure is reduced to its kind, as the helper gives no message. Two empty
    // optionals are equal, so a success on both sides passes.
    EXPECT_EQ(intake.failure ? std::optional<Kind>(intake.failure->kind) : std::nullopt, failure)
        << c.name;
  }
}

// Feeds the calibration of one intake into the next, as happens with two drops in a row.
TEST(FolderIntakeTest, ASecondDropStartsFromTheCalibrationOfTheFirstAndReplacesItWholly) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/one/a.msf", "A\r\n");
  fileSystem.AddFile("/one/b.msf", "B\r\n");
  fileSystem.AddFile("/one/one.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  fileSystem.AddFile("/two/c.msf", "C\r\n");
  // Base 110 and step 5 differ from the first folder, so a value carried over from it would show
  // in the comparison.
  fileSystem.AddFile("/two/two.ini", RobotIni(HomeValues(110), DirectionValues(5)));
  const FolderIntake first = TakeInRobotFolder({"/one"}, Earlier(), fileSystem);
  // Nothing of the first folder may be left: neither "a.msf" and "b.msf" nor its calibration,
  // since the second INI file has all 40 values.
  FolderIntake expected;
  expected.motions = {{"c.msf", "/two/c.msf"}};
  expected.iniFile = "/two/two.ini";
  expected.calibration = Calibration(HomeValues(110), DirectionValues(5));
  EXPECT_EQ(TakeInRobotFolder({"/two"}, first.calibration, fileSystem), expected);
}

// The machine's file system, on a folder made for each test.
class FolderIntakeOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name of the running test keeps the folders of different tests apart.
    folder = fs::path(::testing::TempDir()) /
             (std::string("kanbelogen-intake-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended early may have left, since the folder has the same name each
    // time.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Binary mode keeps the line ends as given; in text mode Windows would turn each LF into CR LF.
  // The stream is a temporary object, so the file is closed before the next statement.
  void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Gives the path as UTF-8 bytes on every system, the form in which the intake returns its paths.
  std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }

  fs::path folder;
};

#ifndef _WIN32
// Built only off Windows, as mkfifo and the header for it belong to POSIX.
TEST_F(FolderIntakeOnDiskTest, LinksToRegularFilesCountAndOtherKindsDoNot) {
  fs::create_directories(folder / "data");
  Write(folder / "data" / "real.msf", "REAL\r\n");
  Write(folder / "data" / "robot.txt", RobotIni(HomeValues(90), DirectionValues(2)));
  fs::create_symlink(folder / "data" / "real.msf", folder / "a_link.msf");
  // The link is named "robot.ini" and its target "robot.txt": the name in the dropped folder
  // decides, not that of the file behind it.
  fs::create_symlink(folder / "data" / "robot.txt", folder / "robot.ini");
  // The target does not exist, so there is no regular file behind this link and it must not be
  // listed.
  fs::create_symlink(folder / "nowhere.msf", folder / "broken.msf");
  fs::create_directories(folder / "folder.msf");
  ASSERT_EQ(::mkfifo((folder / "fifo.msf").c_str(), 0600), 0);
  Write(folder / "\xE6\xAD\xA9\xE3\x81\x8F.msf", "WALK\r\n");  // 歩く.msf

  // "real.msf" lies in the subfolder "data" and may only appear through its link, not under its
  // own name.
  const FolderIntake intake = TakeInRobotFolder({PathText(folder)}, Earlier(), RealFileSystem());
  EXPECT_EQ(intake.motions,
            (std::vector<MotionEntry>{{"a_link.msf", PathText(folder / "a_link.msf")},
                                      {"\xE6\xAD\xA9\xE3\x81\x8F.msf",
                                       PathText(folder / "\xE6\xAD\xA9\xE3\x81\x8F.msf")}}));
  // The path given is that of the link, not of its target.
  EXPECT_EQ(intake.iniFile, PathText(folder / "robot.ini"));
  EXPECT_EQ(intake.calibration, Calibration(HomeValues(90), DirectionValues(2)));
  // Loading by the listed path follows the link and yields the content of the target.
  EXPECT_EQ(ReadMotionFile(RealFileSystem(), intake.motions[0].path).text, "REAL\r\n");
}
#endif

// Takes the examples all the way from the folder to converted motions. It relies on their names
// and values, so a motion added to that folder or a new calibration there needs a change here.
TEST_F(FolderIntakeOnDiskTest, TheExampleFolderTakesInAndEveryMotionConverts) {
  // Starts from a default calibration instead of "old", so the values checked below and used for
  // converting come from the example INI file.
  const FolderIntake intake =
      TakeInRobotFolder({KANBELOGEN_EXAMPLES_DIR}, RobotCalibration{}, RealFileSystem());
  // The text after << is evaluated only when the assertion fails, so the failure is not
  // dereferenced when it is empty.
  ASSERT_FALSE(intake.failure.has_value()) << intake.failure->message;
  EXPECT_EQ(Names(intake),
            (std::vector<std::string>{"bow.msf", "digital_demo.msf", "walk.msf", "手を振る.msf"}));
  EXPECT_EQ(intake.calibration.home[0], "98");
  EXPECT_EQ(intake.calibration.direction[3], "-");
  for (const MotionEntry& motion : intake.motions) {
    const MotionFileText loaded = ReadMotionFile(RealFileSystem(), motion.path);
    EXPECT_FALSE(loaded.error.has_value()) << motion.name;
    // The calibration just taken in goes straight into the conversion, which shows that the values
    // accepted by the intake are ones the conversion can use.
    const ConversionResult result = ConvertMotion(loaded.text, intake.calibration);
    EXPECT_FALSE(result.failure.has_value()) << motion.name << ": " << result.failure->message;
    EXPECT_FALSE(result.servoFrames.empty()) << motion.name;
    EXPECT_FALSE(result.playback.empty()) << motion.name;
  }
  // The first motion in list order is "bow.msf". Its opening comment shows that Japanese text
  // comes through the loading as UTF-8 with its CR LF kept.
  EXPECT_TRUE(ReadMotionFile(RealFileSystem(), intake.motions[0].path)
                  .text.starts_with(";おじぎ（挨拶）\r\n"));
}

}  // namespace
}  // namespace kanbelogen
