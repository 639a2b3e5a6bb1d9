// Robot folders and files on the real disk that no robot's tools write but a user can drop:
// broken encodings, NUL bytes, huge files, entries that are no regular file, a file that vanishes,
// an INI of 100,000 sections, 40,000 files, names full of Japanese and shell metacharacters.
// Each case states what the user sees (list, txtMotion, message box) and that nothing else
// changed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "robot/cls_ini_set.h"
#include "robot/file_system.h"
#include "robot/folder_intake.h"
#include "robot/motion_loading.h"
#include "robot/recording_intake_window.h"
#include "robot/robot_folder_state.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;
constexpr char kReplacement[] = "\xEF\xBF\xBD";

/// A valid robot INI file in Shift-JIS: home 90 + channel, direction "-" for odd channels.
std::string CalibrationIni() {
  std::string ini = "; \x83\x7A\x81\x5B\x83\x80\r\n[HomePosition]\r\n";  // "; ホーム"
  for (int channel = 0; channel < 20; ++channel) {
    ini += "M" + std::to_string(channel) + "=" + std::to_string(90 + channel) + "\r\n";
  }
  ini += "[Direction]\r\n";
  for (int channel = 0; channel < 20; ++channel) {
    ini += "M" + std::to_string(channel) + "=" + (channel % 2 ? "-" : "+") + "\r\n";
  }
  return ini;
}

std::string LoadFailure(std::string_view description) {
  return std::string(kLoadFailureTitle) + "|下記のエラーが発生しました。\r\n" +
         std::string(description);
}

class HostileFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kanbelogen-hostile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string Path(std::string_view name) const { return (root_ / std::string(name)).string(); }

  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
  }

  /// Loads the file at path as the list's selection does and returns the window afterwards.
  RecordingIntakeWindow Load(const std::string& path) {
    RecordingIntakeWindow window(state_, fileSystem_, "text the user typed");
    LoadMotion(path, window, fileSystem_);
    return window;
  }

  RecordingIntakeWindow Drop(const std::string& path) {
    RecordingIntakeWindow window(state_, fileSystem_, "text the user typed");
    TakeInRobotFolder({path}, state_, window, fileSystem_);
    return window;
  }

  fs::path root_;
  FileSystem& fileSystem_ = RealFileSystem();
  RobotFolderState state_;
};

// --- What a motion file holds -------------------------------------------------------------------

struct ContentCase {
  const char* name;
  std::string bytes;
  std::string shown;  ///< the text of txtMotion after the load; no message is shown
};

class MotionFileContent : public HostileFolder,
                          public ::testing::WithParamInterface<ContentCase> {};

TEST_P(MotionFileContent, LoadsWithoutMessageAsTheUserSeesIt) {
  Write("x.msf", GetParam().bytes);
  const RecordingIntakeWindow window = Load(Path("x.msf"));
  EXPECT_EQ(window.motionText, GetParam().shown);
  EXPECT_TRUE(window.messages.empty());
}

std::string Bytes(std::string_view text) {
  return std::string(text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MotionFileContent,
    ::testing::Values(
        // NUL characters are ordinary characters of their line.
        ContentCase{"NulBytes", Bytes({"0+1\0,2+3\r\n\0\0\r\nE", 15}),
                    Bytes({"0+1\0,2+3\r\n\0\0\r\nE\r\n", 17})},
        // A Shift-JIS lead byte without its trail, and bytes no Shift-JIS character starts
        // with, each become U+FFFD; the lines and the rest stay.
        ContentCase{"BrokenShiftJis", "0+1\r\n;\x82\r\n\xFD\xFE\xFF x\r\nE",
                    std::string("0+1\r\n;") + kReplacement + "\r\n" + kReplacement + kReplacement +
                        kReplacement + " x\r\nE\r\n"},
        // Bytes that are not UTF-8 make the file Shift-JIS: "\xC0\xAF" reads as two half-width
        // katakana, not as an overlong "/".
        ContentCase{"BrokenUtf8", ";\xC0\xAF\r\nE", ";\xEF\xBE\x80\xEF\xBD\xAF\r\nE\r\n"},
        // UTF-16 is no encoding of the robot's tools: its bytes read as Shift-JIS, the NULs as
        // characters, and its CR and LF halves end lines of their own.
        ContentCase{"Utf16",
                    Bytes({"\xFF\xFE"
                           "E\0\r\0\n\0",
                           8}),
                    Bytes({"\xEF\xBF\xBD\xEF\xBF\xBD"
                           "E\0\r\n\0\r\n\0\r\n",
                           16})}),
    [](const auto& info) { return std::string(info.param.name); });

// A 10 MB line is no motion script: the user sees the load failure with its plain description
// and an empty box.
TEST_F(HostileFolder, A10MegabyteSingleLineShowsTheTooLargeFailure) {
  Write("big.msf", std::string(kTenMegabytes, '0'));
  const RecordingIntakeWindow window = Load(Path("big.msf"));
  EXPECT_EQ(window.motionText, "");
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], LoadFailure(MotionFileTooLargeError().description));
}

// 32,767 and 40,000 lines load their first 256 lines only, without a message.
TEST_F(HostileFolder, LongMotionFilesLoadTheirFirst256Lines) {
  for (int lines : {32767, 40000}) {
    std::string bytes;
    std::string expected;
    for (int index = 0; index < lines; ++index) {
      const std::string line = std::to_string(index % 20) + "+" + std::to_string(index % 100);
      bytes += line + "\r\n";
      if (index < kMotionLineLimit) expected += line + "\r\n";
    }
    Write("long.msf", bytes);
    const RecordingIntakeWindow window = Load(Path("long.msf"));
    EXPECT_EQ(window.motionText, expected) << lines;
    EXPECT_TRUE(window.messages.empty()) << lines;
  }
}

// --- Entries that are no regular file -----------------------------------------------------------

// A folder, a FIFO and a symbolic-link loop named like motion and INI files are no motion or INI
// files: the list shows only the real one, the calibration comes from the real INI file, and
// loading any of them empties the box without a message and without waiting on the FIFO.
TEST_F(HostileFolder, EntriesThatAreNoRegularFileAreNeitherListedNorRead) {
  Write("real.msf", "0+5\r\nE\r\n");
  Write("robot.ini", CalibrationIni());
  fs::create_directory(Path("folder.msf"));
  fs::create_directory(Path("zz.ini"));
  ASSERT_EQ(::mkfifo(Path("fifo.msf").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Path("zzz_fifo.ini").c_str(), 0600), 0);
  fs::create_symlink(Path("loop_b.msf"), Path("loop_a.msf"));
  fs::create_symlink(Path("loop_a.msf"), Path("loop_b.msf"));
  fs::create_symlink(Path("zzzz_loop.ini"), Path("zzzz_loop.ini"));

  const RecordingIntakeWindow window = Drop(root_.string());
  EXPECT_EQ(window.list, std::vector<std::string>{"real.msf"});
  EXPECT_EQ(window.motionText, "0+5\r\nE\r\n");
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(state_.mstrIniFile, Path("robot.ini"));
  EXPECT_EQ(state_.calibration.home[19], "109");
  EXPECT_EQ(state_.calibration.direction[19], "-");

  for (const char* name : {"folder.msf", "fifo.msf", "loop_a.msf"}) {
    const RecordingIntakeWindow loaded = Load(Path(name));
    EXPECT_EQ(loaded.motionText, "") << name;
    EXPECT_TRUE(loaded.messages.empty()) << name;
  }
}

// Dropping a FIFO, a symbolic-link loop or a file instead of a folder: the user sees
// "有効なフォルダを指定してください。" titled "エラー", the list is emptied and txtMotion keeps its
// text.
TEST_F(HostileFolder, DroppingWhatIsNoFolderShowsTheFolderMessage) {
  ASSERT_EQ(::mkfifo(Path("fifo.msf").c_str(), 0600), 0);
  fs::create_symlink(Path("loop"), Path("loop"));
  Write("file.msf", "0+1");
  for (const char* name : {"fifo.msf", "loop", "file.msf", "missing"}) {
    const RecordingIntakeWindow window = Drop(Path(name));
    ASSERT_EQ(window.messages.size(), 1u) << name;
    EXPECT_EQ(window.messages[0], "エラー|有効なフォルダを指定してください。") << name;
    EXPECT_TRUE(window.list.empty()) << name;
    EXPECT_EQ(window.motionText, "text the user typed") << name;
    EXPECT_EQ(state_.mstrIniFile, "") << name;
    EXPECT_EQ(state_.mstrMotionFile, std::vector<std::string>{""}) << name;
  }
}

// --- A motion file that vanishes ----------------------------------------------------------------

// Deleted after the listing: choosing it empties the box and shows nothing, as for any path
// without a file; the other entries still load.
TEST_F(HostileFolder, AMotionFileDeletedAfterTheListingLoadsNothing) {
  Write("a.msf", "0+1\r\n");
  Write("b.msf", "0+2\r\n");
  Write("robot.ini", CalibrationIni());
  RecordingIntakeWindow window = Drop(root_.string());
  ASSERT_EQ(window.list, (std::vector<std::string>{"a.msf", "b.msf"}));
  fs::remove(Path("b.msf"));

  window.SelectListPosition(1);
  EXPECT_EQ(window.motionText, "");
  EXPECT_TRUE(window.messages.empty());
  window.SelectListPosition(0);
  EXPECT_EQ(window.motionText, "0+1\r\n");
}

/// The machine's file system, except that the file vanishes right after its existence test.
class VanishingFileSystem final : public FileSystem {
 public:
  bool IsFolder(const std::string& path) override { return real_.IsFolder(path); }
  bool IsRegularFile(const std::string& path) override {
    const bool regular = real_.IsRegularFile(path);
    std::error_code ignored;
    fs::remove(path, ignored);
    return regular;
  }
  FolderListing ListFolder(const std::string& path) override { return real_.ListFolder(path); }
  FileBytes ReadFile(const std::string& path, std::size_t maxBytes) override {
    return real_.ReadFile(path, maxBytes);
  }
  std::optional<FileError> ReplaceFile(const std::string& path, std::string_view bytes) override {
    return real_.ReplaceFile(path, bytes);
  }

 private:
  FileSystem& real_ = RealFileSystem();
};

// Deleted between the existence test and the read: the user sees the load failure naming the
// missing file, titled "Kanbelogen", and an empty box.
TEST_F(HostileFolder, AMotionFileDeletedBeforeItsReadShowsTheLoadFailure) {
  Write("walk.msf", "0+1\r\n");
  VanishingFileSystem vanishing;
  RecordingIntakeWindow window(state_, vanishing, "text the user typed");
  LoadMotion(Path("walk.msf"), window, vanishing);
  EXPECT_EQ(window.motionText, "");
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], LoadFailure("ファイルが見つかりません。"));
}

// --- A huge INI file ----------------------------------------------------------------------------

/// 100,000 small sections, one holding a 5,000-byte value, then the calibration.
std::string IniOf100000Sections() {
  std::string ini;
  for (int section = 0; section < 100000; ++section) {
    ini += "[s" + std::to_string(section) + "]\r\n";
    if (section == 500) ini += "long=" + std::string(5000, 'v') + "\r\n";
  }
  return ini + CalibrationIni();
}

// The intake finds the calibration after 100,000 sections; the list and the first file load.
TEST_F(HostileFolder, AnIniOf100000SectionsIsTakenIn) {
  Write("robot.ini", IniOf100000Sections());
  Write("walk.msf", "0+1\r\n");
  const RecordingIntakeWindow window = Drop(root_.string());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(window.list, std::vector<std::string>{"walk.msf"});
  EXPECT_EQ(window.motionText, "0+1\r\n");
  EXPECT_EQ(state_.calibration.home[0], "90");
  EXPECT_EQ(state_.calibration.direction[1], "-");
}

// The 5,000-byte value reads as its first 1,023 bytes; a write to the last section changes that
// one line and keeps every other byte of the 100,000 sections.
TEST_F(HostileFolder, AnIniOf100000SectionsReadsAndWritesOneValue) {
  const std::string ini = IniOf100000Sections();
  Write("robot.ini", ini);
  clsIniSet iniSet(fileSystem_, root_.string());
  std::vector<std::string> errors;
  iniSet.OnError([&errors](std::string& message) { errors.push_back(message); });

  std::string value;
  iniSet.KeyReadF("S500", "LONG", value, Path("robot.ini"));
  EXPECT_EQ(value, std::string(1023, 'v'));

  iniSet.gstrIniFileName = "robot.ini";
  iniSet.KeyWrite("Direction", "M19", "+");
  EXPECT_TRUE(errors.empty());
  std::string expected = ini;
  expected.replace(expected.rfind("M19=-"), 5, "M19=+");
  std::ifstream in(Path("robot.ini"), std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(written == expected) << "the file changed beyond the one line";
}

// An INI file over 1 MiB is no robot's settings file: the user sees the home-position message,
// the list is emptied and the calibration keeps what it held.
TEST_F(HostileFolder, AnIniOverOneMebibyteShowsTheHomePositionMessage) {
  std::string ini;
  for (int section = 0; section < 100000; ++section) {
    ini += "[section" + std::to_string(section) + "]\r\nkey=value\r\n";
  }
  Write("robot.ini", ini + CalibrationIni());
  Write("walk.msf", "0+1\r\n");
  state_.calibration.home[0] = "12.5";
  const RecordingIntakeWindow window = Drop(root_.string());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "エラー|" + std::string(kBadHomePositionMessage));
  EXPECT_TRUE(window.list.empty());
  EXPECT_EQ(window.motionText, "text the user typed");
  EXPECT_EQ(state_.calibration.home[0], "12.5");
  EXPECT_EQ(state_.mstrIniFile, "");
}

// NUL bytes and broken Shift-JIS in the INI file's comments and other sections do not keep the
// intake from the calibration: no message, the list and the first file as usual.
TEST_F(HostileFolder, BrokenBytesAroundTheCalibrationAreHarmless) {
  const std::string noise = std::string("; \x82\r\n[\x81]\r\nkey=\0\xFF\xFE\r\n\0\0\r\n", 23);
  Write("robot.ini", noise + CalibrationIni() + noise);
  Write("walk.msf", "0+1\r\n");
  const RecordingIntakeWindow window = Drop(root_.string());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(window.list, std::vector<std::string>{"walk.msf"});
  EXPECT_EQ(state_.calibration.home[7], "97");
  EXPECT_EQ(state_.calibration.direction[7], "-");
}

// A UTF-16 INI file holds no section the intake can read: the user sees the home-position message,
// the list is emptied and txtMotion keeps its text.
TEST_F(HostileFolder, AUtf16IniShowsTheHomePositionMessage) {
  std::string utf16 = "\xFF\xFE";
  for (char c : CalibrationIni()) utf16 += std::string{c, '\0'};
  Write("robot.ini", utf16);
  Write("walk.msf", "0+1\r\n");
  const RecordingIntakeWindow window = Drop(root_.string());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], "エラー|" + std::string(kBadHomePositionMessage));
  EXPECT_TRUE(window.list.empty());
  EXPECT_EQ(window.motionText, "text the user typed");
}

// --- Many files and odd names -------------------------------------------------------------------

// 40,000 motion files are all listed, in name order, and the first one loads.
TEST_F(HostileFolder, AFolderOf40000FilesIsListedWhole) {
  Write("robot.ini", CalibrationIni());
  for (int file = 0; file < 40000; ++file) {
    const std::string name = "m" + std::to_string(100000 + file) + ".msf";
    std::ofstream(Path(name)) << file;
  }
  const RecordingIntakeWindow window = Drop(root_.string());
  EXPECT_TRUE(window.messages.empty());
  ASSERT_EQ(window.list.size(), 40000u);
  EXPECT_EQ(window.list.front(), "m100000.msf");
  EXPECT_EQ(window.list.back(), "m139999.msf");
  EXPECT_EQ(window.motionText, "0\r\n");
  EXPECT_EQ(state_.mstrMotionFile.size(), 40000u);
}

// Japanese and shell metacharacters in the folder and file names are just characters: the list
// shows the names exactly, and the files are read, none of the names run as a command.
TEST_F(HostileFolder, JapaneseAndShellMetacharactersInPathsAreJustCharacters) {
  const std::string folder = "ロボット $(touch pwned) `id` ; & | > * ? 'q' \"dq\" \\ (1)";
  fs::create_directory(Path(folder));
  const std::string inside = folder + "/";
  Write(inside + "設定 $HOME.ini", CalibrationIni());
  Write(inside + "歩く; rm -rf x.msf", "0+3\r\n");
  Write(inside + "手を振る|<>.msf", "0+4\r\n");

  const RecordingIntakeWindow window = Drop(Path(folder));
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(window.list, (std::vector<std::string>{"手を振る|<>.msf", "歩く; rm -rf x.msf"}));
  EXPECT_EQ(window.motionText, "0+4\r\n");
  EXPECT_EQ(state_.mstrIniFile, Path(inside + "設定 $HOME.ini"));
  EXPECT_EQ(state_.calibration.home[3], "93");
  EXPECT_FALSE(fs::exists(Path(folder + "/pwned")));
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace kanbelogen
