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
#include "robot/fake_file_system.h"
#include "robot/recording_intake_window.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

using Events = std::vector<std::string>;

// Per channel the value of its key, or std::nullopt for a key left out of the file.
using ChannelValues = std::array<std::optional<std::string>, kChannelCount>;

ChannelValues HomeValues(int base) {
  ChannelValues values;
  for (int k = 0; k < kChannelCount; ++k) values[k] = std::to_string(base + k);
  return values;
}

ChannelValues DirectionValues(int firstMinus) {
  ChannelValues values;
  for (int k = 0; k < kChannelCount; ++k) values[k] = (k % firstMinus == 0) ? "-" : "+";
  return values;
}

std::string Section(const std::string& name, const ChannelValues& values,
                    const std::string& keyLetter = "M") {
  std::string text = "[" + name + "]\r\n";
  for (int k = 0; k < kChannelCount; ++k) {
    if (values[k]) text += keyLetter + std::to_string(k) + "=" + *values[k] + "\r\n";
  }
  return text;
}

std::string RobotIni(const ChannelValues& home, const ChannelValues& direction) {
  return "; robot calibration\r\n" + Section("HomePosition", home) + "\r\n" +
         Section("Direction", direction);
}

class FolderIntakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int k = 0; k < kChannelCount; ++k) {
      state.calibration.home[k] = "old";
      state.calibration.direction[k] = "old";
    }
  }

  void Drop(const std::vector<std::string>& paths) {
    window.events.clear();
    TakeInRobotFolder(paths, state, window, fileSystem);
  }

  void ExpectResetAndEmptyList() {
    EXPECT_EQ(state.mstrIniFile, "");
    EXPECT_EQ(state.mstrMotionFile, std::vector<std::string>{""});
    EXPECT_TRUE(window.list.empty());
  }

  FakeFileSystem fileSystem;
  RobotFolderState state;
  RecordingIntakeWindow window{state, fileSystem};
};

TEST_F(FolderIntakeTest, ListsTheMotionFilesByNameReadsTheCalibrationAndLoadsTheFirst) {
  fileSystem.AddFile("/robot/walk.msf", "WALK\r\n");
  fileSystem.AddFile("/robot/Bow.msf", "BOW\r\n");
  fileSystem.AddFile("/robot/kanbelo.ini", RobotIni(HomeValues(90), DirectionValues(3)));
  fileSystem.AddFile("/robot/readme.txt", "");
  fileSystem.AddFile("/robot/digital.msf", "DIGITAL\r\n");
  Drop({"/robot"});

  EXPECT_EQ(window.list, (std::vector<std::string>{"Bow.msf", "digital.msf", "walk.msf"}));
  EXPECT_EQ(state.mstrMotionFile,
            (std::vector<std::string>{"/robot/Bow.msf", "/robot/digital.msf", "/robot/walk.msf"}));
  EXPECT_EQ(state.mstrIniFile, "/robot/kanbelo.ini");
  for (int k = 0; k < kChannelCount; ++k) {
    EXPECT_EQ(state.calibration.home[k], std::to_string(90 + k)) << k;
    EXPECT_EQ(state.calibration.direction[k], k % 3 == 0 ? "-" : "+") << k;
  }
  EXPECT_EQ(window.events, (Events{"focus", "clear", "append:Bow.msf", "append:digital.msf",
                                   "append:walk.msf", "select:0", "text:", "text:BOW\r\n"}));
  ASSERT_TRUE(state.mIniSet);
  EXPECT_EQ(state.mIniSet->IniFullPathFileName(), "/robot/kanbelo.ini");
}

TEST_F(FolderIntakeTest, ChoosingAnotherEntryLoadsItsFile) {
  fileSystem.AddFile("/robot/a.msf", "A\r\n");
  fileSystem.AddFile("/robot/b.msf", "B\r\n");
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  Drop({"/robot"});
  window.SelectListPosition(1);
  EXPECT_EQ(window.motionText, "B\r\n");
}

TEST_F(FolderIntakeTest, NoIniFileShowsItsMessageAndEmptiesTheList) {
  fileSystem.AddFile("/robot/walk.msf", "WALK\r\n");
  fileSystem.AddFolder("/robot/settings.ini");  // a folder is no INI file
  window.motionText = "kept\r\n";
  Drop({"/robot"});

  ExpectResetAndEmptyList();
  EXPECT_EQ(window.motionText, "kept\r\n");
  EXPECT_EQ(window.events,
            (Events{"focus", "clear", "append:walk.msf", "clear",
                    "message[エラー]:有効なiniファイルが見つかりませんでした。\r\n"
                    "カンベロ用のiniファイルが格納されているフォルダを指定してください。"}));
  EXPECT_EQ(state.calibration.home[0], "old");
}

TEST_F(FolderIntakeTest, AnIniFileWithoutMotionFilesReadsTheCalibrationSilently) {
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(100), DirectionValues(2)));
  window.motionText = "kept\r\n";
  Drop({"/robot"});

  EXPECT_EQ(window.events, (Events{"focus", "clear"}));
  EXPECT_EQ(state.mstrMotionFile, std::vector<std::string>{""});
  EXPECT_EQ(state.mstrIniFile, "/robot/robot.ini");
  EXPECT_TRUE(window.list.empty());
  EXPECT_EQ(window.motionText, "kept\r\n");
  EXPECT_EQ(state.calibration.home[19], "119");
  EXPECT_EQ(state.calibration.direction[19], "+");
}

TEST_F(FolderIntakeTest, OfTwoIniFilesTheLastByNameCounts) {
  const std::string valid = RobotIni(HomeValues(90), DirectionValues(2));
  const std::string invalid = RobotIni(HomeValues(90), ChannelValues{});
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
    FakeFileSystem caseFileSystem;
    RobotFolderState caseState;
    RecordingIntakeWindow caseWindow(caseState, caseFileSystem);
    // Added last-first, so the listing's own order would pick the wrong one.
    caseFileSystem.AddFile(std::string("/robot/") + c.last, c.lastText);
    caseFileSystem.AddFile("/robot/walk.msf", "W\r\n");
    caseFileSystem.AddFile(std::string("/robot/") + c.first, c.firstText);
    TakeInRobotFolder({"/robot"}, caseState, caseWindow, caseFileSystem);
    EXPECT_EQ(caseState.mstrIniFile, c.passes ? std::string("/robot/") + c.last : "") << c.last;
    EXPECT_EQ(caseWindow.motionText, c.passes ? "W\r\n" : "") << c.last;
    EXPECT_EQ(caseWindow.events.back().starts_with("message[エラー]:"), !c.passes) << c.last;
  }
}

TEST_F(FolderIntakeTest, FileNameRules) {
  struct Case {
    const char* name;
    bool motion;
  };
  const std::vector<Case> cases = {
      {"WALK.MSF", true},     {"walk.Msf", true},      {"walkmsf", true},    {"msf", true},
      {"おじぎ.msf", true},   {"walk.msf.bak", false}, {"walk.ms", false},   {"sf", false},
      {"walk.ｍｓｆ", false}, {"walk.msf ", false},    {"robot.ini", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMotionFileName(c.name), c.motion) << c.name;
    fileSystem.AddFile(std::string("/robot/") + c.name, "");
  }
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  fileSystem.AddFolder("/robot/folder.msf");
  fileSystem.AddOther("/robot/fifo.msf");
  fileSystem.AddFile("/robot/sub/inner.msf", "");
  Drop({"/robot"});
  EXPECT_EQ(window.list,
            (std::vector<std::string>{"msf", "WALK.MSF", "walk.Msf", "walkmsf", "おじぎ.msf"}));
  EXPECT_EQ(state.mstrMotionFile[4], "/robot/おじぎ.msf");
}

TEST_F(FolderIntakeTest, IniFileNameRules) {
  for (const char* name : {"robot.ini", "ROBOT.INI", "robot.Ini", "robotini", "ini"}) {
    EXPECT_TRUE(IsIniFileName(name)) << name;
  }
  for (const char* name : {"robot.ini.bak", "robot.in", "ni", "", "robot.ｉｎｉ"}) {
    EXPECT_FALSE(IsIniFileName(name)) << name;
  }
}

TEST_F(FolderIntakeTest, OnlyTheFirstDroppedItemCounts) {
  fileSystem.AddFile("/first/a.msf", "A\r\n");
  fileSystem.AddFile("/first/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  fileSystem.AddFile("/second/b.msf", "B\r\n");
  fileSystem.AddFile("/second/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  Drop({"/first", "/second"});
  EXPECT_EQ(window.list, std::vector<std::string>{"a.msf"});
  EXPECT_EQ(window.motionText, "A\r\n");
}

TEST_F(FolderIntakeTest, NotAFolderShowsItsMessageAndEmptiesTheList) {
  fileSystem.AddFile("/robot/a.msf", "A\r\n");
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  fileSystem.AddFile("/locked/a.msf", "A\r\n");
  fileSystem.FailListing("/locked", PermissionDeniedError());
  const std::vector<std::vector<std::string>> drops = {
      {"/robot/a.msf", "/robot"}, {"/missing"}, {""}, {"/locked"}};
  for (const auto& drop : drops) {
    Drop({"/robot"});
    ASSERT_EQ(window.list.size(), 1u);
    window.motionText = "kept\r\n";
    Drop(drop);
    ExpectResetAndEmptyList();
    EXPECT_EQ(window.motionText, "kept\r\n") << drop[0];
    EXPECT_EQ(window.events,
              (Events{"focus", "clear", "message[エラー]:有効なフォルダを指定してください。"}))
        << drop[0];
    // The calibration of the earlier folder stays.
    EXPECT_EQ(state.calibration.home[5], "95") << drop[0];
  }
}

TEST_F(FolderIntakeTest, AnEmptyDropOnlyResetsThePaths) {
  fileSystem.AddFile("/robot/a.msf", "A\r\n");
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  Drop({"/robot"});
  Drop({});
  EXPECT_EQ(window.events, Events{"focus"});
  EXPECT_EQ(state.mstrIniFile, "");
  EXPECT_EQ(state.mstrMotionFile, std::vector<std::string>{""});
}

struct ValueCase {
  const char* name;
  std::optional<std::string> value;   ///< std::nullopt: the key is missing
  std::optional<std::string> stored;  ///< what the channel then holds; std::nullopt: it fails
};

TEST_F(FolderIntakeTest, HomePositionValues) {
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
    SetUp();
    ChannelValues home = HomeValues(90);
    home[7] = c.value;
    fileSystem.AddFile("/robot/walk.msf", "WALK\r\n");
    fileSystem.AddFile("/robot/robot.ini", RobotIni(home, DirectionValues(2)));
    window.motionText = "kept\r\n";
    Drop({"/robot"});
    if (c.stored) {
      EXPECT_EQ(state.calibration.home[7], c.stored) << c.name;
      EXPECT_EQ(window.motionText, "WALK\r\n") << c.name;
      continue;
    }
    ExpectResetAndEmptyList();
    EXPECT_EQ(window.events.back(),
              "message[エラー]:iniファイル内の値が不正でした。\r\n"
              "「ホーム」データが不正もしくは見つかりませんでした。")
        << c.name;
    EXPECT_EQ(window.motionText, "kept\r\n") << c.name;
    for (int k = 0; k < kChannelCount; ++k) {
      EXPECT_EQ(state.calibration.home[k], k < 7 ? std::to_string(90 + k) : "old")
          << c.name << " channel " << k;
      EXPECT_EQ(state.calibration.direction[k], "old") << c.name << " channel " << k;
    }
  }
}

TEST_F(FolderIntakeTest, DirectionValues) {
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
    SetUp();
    ChannelValues direction = DirectionValues(2);
    direction[12] = c.value;
    fileSystem.AddFile("/robot/walk.msf", "WALK\r\n");
    fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), direction));
    window.motionText = "kept\r\n";
    Drop({"/robot"});
    if (c.stored) {
      EXPECT_EQ(state.calibration.direction[12], c.stored) << c.name;
      EXPECT_EQ(window.motionText, "WALK\r\n") << c.name;
      continue;
    }
    ExpectResetAndEmptyList();
    EXPECT_EQ(window.events.back(),
              "message[エラー]:iniファイル内の値が不正でした。\r\n"
              "「回転方向」データが不正もしくは見つかりませんでした。")
        << c.name;
    EXPECT_EQ(window.motionText, "kept\r\n") << c.name;
    for (int k = 0; k < kChannelCount; ++k) {
      EXPECT_EQ(state.calibration.home[k], std::to_string(90 + k)) << c.name << " channel " << k;
      EXPECT_EQ(state.calibration.direction[k], k < 12 ? (k % 2 == 0 ? "-" : "+") : "old")
          << c.name << " channel " << k;
    }
  }
}

TEST_F(FolderIntakeTest, SectionAndKeyNamesMatchIgnoringLetterCase) {
  const std::string ini =
      Section("homeposition", HomeValues(80), "m") + Section("DIRECTION", DirectionValues(4), "M");
  fileSystem.AddFile("/robot/robot.ini", ini);
  Drop({"/robot"});
  EXPECT_EQ(window.events, (Events{"focus", "clear"}));
  EXPECT_EQ(state.calibration.home[3], "83");
  EXPECT_EQ(state.calibration.direction[4], "-");
}

TEST_F(FolderIntakeTest, ASecondDropReplacesTheFirstWholly) {
  fileSystem.AddFile("/one/a.msf", "A\r\n");
  fileSystem.AddFile("/one/b.msf", "B\r\n");
  fileSystem.AddFile("/one/one.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  fileSystem.AddFile("/two/c.msf", "C\r\n");
  fileSystem.AddFile("/two/two.ini", RobotIni(HomeValues(110), DirectionValues(5)));
  Drop({"/one"});
  Drop({"/two"});
  EXPECT_EQ(window.list, std::vector<std::string>{"c.msf"});
  EXPECT_EQ(state.mstrMotionFile, std::vector<std::string>{"/two/c.msf"});
  EXPECT_EQ(state.mstrIniFile, "/two/two.ini");
  EXPECT_EQ(window.motionText, "C\r\n");
  for (int k = 0; k < kChannelCount; ++k) {
    EXPECT_EQ(state.calibration.home[k], std::to_string(110 + k)) << k;
    EXPECT_EQ(state.calibration.direction[k], k % 5 == 0 ? "-" : "+") << k;
  }
}

TEST_F(FolderIntakeTest, AFirstFileThatFailsToLoadStillEndsTheIntake) {
  fileSystem.AddFile("/robot/a.msf", "A1\r\nA2\r\n");
  fileSystem.AddFile("/robot/robot.ini", RobotIni(HomeValues(90), DirectionValues(2)));
  fileSystem.FailReading("/robot/a.msf", 5, DeviceIoError());
  Drop({"/robot"});
  EXPECT_EQ(window.motionText, "A1\r\n");
  EXPECT_EQ(window.events.back(),
            "message[Kanbelogen]:下記のエラーが発生しました。\r\nデバイス I/O エラーです。");
  EXPECT_EQ(state.mstrIniFile, "/robot/robot.ini");
  EXPECT_EQ(window.list.size(), 1u);
}

// The machine's file system, on a folder made for each test.
class FolderIntakeOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             (std::string("kanbelogen-intake-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }

  fs::path folder;
  RobotFolderState state;
  RecordingIntakeWindow window{state, RealFileSystem()};
};

#ifndef _WIN32
TEST_F(FolderIntakeOnDiskTest, LinksToRegularFilesCountAndOtherKindsDoNot) {
  fs::create_directories(folder / "data");
  Write(folder / "data" / "real.msf", "REAL\r\n");
  Write(folder / "data" / "robot.txt", RobotIni(HomeValues(90), DirectionValues(2)));
  fs::create_symlink(folder / "data" / "real.msf", folder / "a_link.msf");
  fs::create_symlink(folder / "data" / "robot.txt", folder / "robot.ini");
  fs::create_symlink(folder / "nowhere.msf", folder / "broken.msf");
  fs::create_directories(folder / "folder.msf");
  ASSERT_EQ(::mkfifo((folder / "fifo.msf").c_str(), 0600), 0);
  Write(folder / "\xE6\xAD\xA9\xE3\x81\x8F.msf", "WALK\r\n");  // 歩く.msf

  TakeInRobotFolder({PathText(folder)}, state, window, RealFileSystem());
  EXPECT_EQ(window.list, (std::vector<std::string>{"a_link.msf", "\xE6\xAD\xA9\xE3\x81\x8F.msf"}));
  EXPECT_EQ(state.mstrIniFile, PathText(folder / "robot.ini"));
  EXPECT_EQ(window.motionText, "REAL\r\n");
  EXPECT_EQ(state.calibration.home[1], "91");
  window.SelectListPosition(1);
  EXPECT_EQ(window.motionText, "WALK\r\n");
}
#endif

TEST_F(FolderIntakeOnDiskTest, TheExampleFolderTakesInAndEveryMotionConverts) {
  TakeInRobotFolder({KANBELOGEN_EXAMPLES_DIR}, state, window, RealFileSystem());
  for (const std::string& event : window.events) {
    EXPECT_FALSE(event.starts_with("message")) << event;
  }
  EXPECT_EQ(window.list,
            (std::vector<std::string>{"bow.msf", "digital_demo.msf", "walk.msf", "手を振る.msf"}));
  EXPECT_TRUE(window.motionText.starts_with(";おじぎ（挨拶）\r\n"));
  EXPECT_EQ(state.calibration.home[0], "98");
  EXPECT_EQ(state.calibration.direction[3], "-");
  for (int position = 0; position < window.ListCount(); ++position) {
    window.SelectListPosition(position);
    for (const ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
      const ConversionResult result = ConvertMotion(window.motionText, state.calibration, mode);
      EXPECT_FALSE(result.failure.has_value())
          << window.list[position] << ": " << result.failure->message;
      EXPECT_FALSE(result.servoFrames.empty()) << window.list[position];
      EXPECT_FALSE(result.playback.empty()) << window.list[position];
    }
  }
}

}  // namespace
}  // namespace kanbelogen
