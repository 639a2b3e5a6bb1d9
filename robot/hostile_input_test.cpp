// Robot folders and files on the real disk that no robot's tools write but a user can drop:
// broken encodings, NUL bytes, huge files, entries that are no regular file, a file that vanishes,
// an INI of 100,000 sections, 40,000 files, names full of Japanese and shell metacharacters.
// Each case states what the intake and the loading give (the motion list, the calibration, the
// loaded text, the failure and its message) and that nothing else changed.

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
  return "下記のエラーが発生しました。\r\n" + std::string(description);
}

/// The names of the motion files an intake lists.
std::vector<std::string> Names(const FolderIntake& intake) {
  std::vector<std::string> names;
  for (const MotionEntry& motion : intake.motions) names.push_back(motion.name);
  return names;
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

  MotionFileText Load(const std::string& path) { return ReadMotionFile(fileSystem_, path); }

  /// Takes in the folder at path, starting from the calibration of the drops before it.
  FolderIntake Drop(const std::string& path) {
    FolderIntake intake = TakeInRobotFolder({path}, calibration_, fileSystem_);
    calibration_ = intake.calibration;
    return intake;
  }

  /// The text the first listed motion file loads to.
  std::string FirstMotionText(const FolderIntake& intake) {
    return intake.motions.empty() ? "" : Load(intake.motions.front().path).text;
  }

  fs::path root_;
  FileSystem& fileSystem_ = RealFileSystem();
  RobotCalibration calibration_;
};

// --- What a motion file holds -------------------------------------------------------------------

struct ContentCase {
  const char* name;
  std::string bytes;
  std::string shown;  ///< the loaded text; the load does not fail
};

class MotionFileContent : public HostileFolder,
                          public ::testing::WithParamInterface<ContentCase> {};

TEST_P(MotionFileContent, LoadsWithoutFailure) {
  Write("x.msf", GetParam().bytes);
  const MotionFileText loaded = Load(Path("x.msf"));
  EXPECT_EQ(loaded.text, GetParam().shown);
  EXPECT_FALSE(loaded.error.has_value());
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

// A 10 MB line is no motion script: the load fails with its plain description and no text.
TEST_F(HostileFolder, A10MegabyteSingleLineFailsAsTooLarge) {
  Write("big.msf", std::string(kTenMegabytes, '0'));
  const MotionFileText loaded = Load(Path("big.msf"));
  EXPECT_EQ(loaded.text, "");
  ASSERT_TRUE(loaded.error.has_value());
  EXPECT_EQ(LoadFailureMessage(*loaded.error), LoadFailure(MotionFileTooLargeError().message));
}

// 32,767 and 40,000 lines load their first 256 lines only, without a failure.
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
    const MotionFileText loaded = Load(Path("long.msf"));
    EXPECT_EQ(loaded.text, expected) << lines;
    EXPECT_FALSE(loaded.error.has_value()) << lines;
  }
}

// --- Entries that are no regular file -----------------------------------------------------------

// A folder, a FIFO and a symbolic-link loop named like motion and INI files are no motion or INI
// files: only the real one is listed, the calibration comes from the real INI file, and loading
// any of them gives the empty text without a failure and without waiting on the FIFO.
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

  const FolderIntake intake = Drop(root_.string());
  EXPECT_EQ(Names(intake), std::vector<std::string>{"real.msf"});
  EXPECT_EQ(FirstMotionText(intake), "0+5\r\nE\r\n");
  EXPECT_FALSE(intake.failure.has_value());
  EXPECT_EQ(intake.iniFile, Path("robot.ini"));
  EXPECT_EQ(intake.calibration.home[19], "109");
  EXPECT_EQ(intake.calibration.direction[19], "-");

  for (const char* name : {"folder.msf", "fifo.msf", "loop_a.msf"}) {
    const MotionFileText loaded = Load(Path(name));
    EXPECT_EQ(loaded.text, "") << name;
    EXPECT_FALSE(loaded.error.has_value()) << name;
  }
}

// Dropping a FIFO, a symbolic-link loop or a file instead of a folder fails with
// "有効なフォルダを指定してください。" and lists nothing.
TEST_F(HostileFolder, DroppingWhatIsNoFolderFailsWithTheFolderMessage) {
  ASSERT_EQ(::mkfifo(Path("fifo.msf").c_str(), 0600), 0);
  fs::create_symlink(Path("loop"), Path("loop"));
  Write("file.msf", "0+1");
  for (const char* name : {"fifo.msf", "loop", "file.msf", "missing"}) {
    const FolderIntake intake = Drop(Path(name));
    ASSERT_TRUE(intake.failure.has_value()) << name;
    EXPECT_EQ(intake.failure->message, "有効なフォルダを指定してください。") << name;
    EXPECT_TRUE(intake.motions.empty()) << name;
    EXPECT_FALSE(intake.listKept) << name;
    EXPECT_EQ(intake.iniFile, "") << name;
  }
}

// --- A motion file that vanishes ----------------------------------------------------------------

// Deleted after the listing: loading it gives the empty text without a failure, as for any path
// without a file; the other entries still load.
TEST_F(HostileFolder, AMotionFileDeletedAfterTheListingLoadsNothing) {
  Write("a.msf", "0+1\r\n");
  Write("b.msf", "0+2\r\n");
  Write("robot.ini", CalibrationIni());
  const FolderIntake intake = Drop(root_.string());
  ASSERT_EQ(Names(intake), (std::vector<std::string>{"a.msf", "b.msf"}));
  fs::remove(Path("b.msf"));

  const MotionFileText deleted = ReadListedMotion(intake.motions, 1, fileSystem_);
  EXPECT_EQ(deleted.text, "");
  EXPECT_FALSE(deleted.error.has_value());
  EXPECT_EQ(ReadListedMotion(intake.motions, 0, fileSystem_).text, "0+1\r\n");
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
  std::optional<PathStatus> Status(const std::string& path) override { return real_.Status(path); }
  std::optional<std::string> WriteTarget(const std::string& path) override {
    return real_.WriteTarget(path);
  }
  FileResult<void> ReplaceFile(const std::string& path, std::string_view bytes) override {
    return real_.ReplaceFile(path, bytes);
  }
  FileLocking LockFile(const std::string& path, WhenMissing whenMissing) override {
    return real_.LockFile(path, whenMissing);
  }

 private:
  FileSystem& real_ = RealFileSystem();
};

// Deleted between the existence test and the read: the load fails naming the missing file, with
// no text.
TEST_F(HostileFolder, AMotionFileDeletedBeforeItsReadFailsToLoad) {
  Write("walk.msf", "0+1\r\n");
  VanishingFileSystem vanishing;
  const MotionFileText loaded = ReadMotionFile(vanishing, Path("walk.msf"));
  EXPECT_EQ(loaded.text, "");
  ASSERT_TRUE(loaded.error.has_value());
  EXPECT_EQ(LoadFailureMessage(*loaded.error), LoadFailure("ファイルが見つかりません。"));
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

// The intake finds the calibration after 100,000 sections and lists the motion file.
TEST_F(HostileFolder, AnIniOf100000SectionsIsTakenIn) {
  Write("robot.ini", IniOf100000Sections());
  Write("walk.msf", "0+1\r\n");
  const FolderIntake intake = Drop(root_.string());
  EXPECT_FALSE(intake.failure.has_value());
  EXPECT_EQ(Names(intake), std::vector<std::string>{"walk.msf"});
  EXPECT_EQ(intake.calibration.home[0], "90");
  EXPECT_EQ(intake.calibration.direction[1], "-");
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

// An INI file over 1 MiB is no robot's settings file: the intake fails with the home-position
// message, lists nothing and the calibration keeps what it held.
TEST_F(HostileFolder, AnIniOverOneMebibyteFailsWithTheHomePositionMessage) {
  std::string ini;
  for (int section = 0; section < 100000; ++section) {
    ini += "[section" + std::to_string(section) + "]\r\nkey=value\r\n";
  }
  Write("robot.ini", ini + CalibrationIni());
  Write("walk.msf", "0+1\r\n");
  calibration_.home[0] = "12.5";
  const FolderIntake intake = Drop(root_.string());
  ASSERT_TRUE(intake.failure.has_value());
  EXPECT_EQ(intake.failure->message, kBadHomePositionMessage);
  EXPECT_TRUE(intake.motions.empty());
  EXPECT_EQ(intake.calibration.home[0], "12.5");
  EXPECT_EQ(intake.iniFile, "");
}

// NUL bytes and broken Shift-JIS in the INI file's comments and other sections do not keep the
// intake from the calibration: no failure, the list as usual.
TEST_F(HostileFolder, BrokenBytesAroundTheCalibrationAreHarmless) {
  const std::string noise = std::string("; \x82\r\n[\x81]\r\nkey=\0\xFF\xFE\r\n\0\0\r\n", 23);
  Write("robot.ini", noise + CalibrationIni() + noise);
  Write("walk.msf", "0+1\r\n");
  const FolderIntake intake = Drop(root_.string());
  EXPECT_FALSE(intake.failure.has_value());
  EXPECT_EQ(Names(intake), std::vector<std::string>{"walk.msf"});
  EXPECT_EQ(intake.calibration.home[7], "97");
  EXPECT_EQ(intake.calibration.direction[7], "-");
}

// A UTF-16 INI file holds no section the intake can read: it fails with the home-position message
// and lists nothing.
TEST_F(HostileFolder, AUtf16IniFailsWithTheHomePositionMessage) {
  std::string utf16 = "\xFF\xFE";
  for (char c : CalibrationIni()) utf16 += std::string{c, '\0'};
  Write("robot.ini", utf16);
  Write("walk.msf", "0+1\r\n");
  const FolderIntake intake = Drop(root_.string());
  ASSERT_TRUE(intake.failure.has_value());
  EXPECT_EQ(intake.failure->message, kBadHomePositionMessage);
  EXPECT_TRUE(intake.motions.empty());
}

// --- Many files and odd names -------------------------------------------------------------------

// 40,000 motion files are all listed, in name order, and the first one loads.
TEST_F(HostileFolder, AFolderOf40000FilesIsListedWhole) {
  Write("robot.ini", CalibrationIni());
  for (int file = 0; file < 40000; ++file) {
    const std::string name = "m" + std::to_string(100000 + file) + ".msf";
    std::ofstream(Path(name)) << file;
  }
  const FolderIntake intake = Drop(root_.string());
  EXPECT_FALSE(intake.failure.has_value());
  const std::vector<std::string> names = Names(intake);
  ASSERT_EQ(names.size(), 40000u);
  EXPECT_EQ(names.front(), "m100000.msf");
  EXPECT_EQ(names.back(), "m139999.msf");
  EXPECT_EQ(intake.motions.back().path, Path("m139999.msf"));
  EXPECT_EQ(FirstMotionText(intake), "0\r\n");
}

// Japanese and shell metacharacters in the folder and file names are just characters: the names
// are listed exactly, and the files are read, none of the names run as a command.
TEST_F(HostileFolder, JapaneseAndShellMetacharactersInPathsAreJustCharacters) {
  const std::string folder = "ロボット $(touch pwned) `id` ; & | > * ? 'q' \"dq\" \\ (1)";
  fs::create_directory(Path(folder));
  const std::string inside = folder + "/";
  Write(inside + "設定 $HOME.ini", CalibrationIni());
  Write(inside + "歩く; rm -rf x.msf", "0+3\r\n");
  Write(inside + "手を振る|<>.msf", "0+4\r\n");

  const FolderIntake intake = Drop(Path(folder));
  EXPECT_FALSE(intake.failure.has_value());
  EXPECT_EQ(Names(intake), (std::vector<std::string>{"手を振る|<>.msf", "歩く; rm -rf x.msf"}));
  EXPECT_EQ(FirstMotionText(intake), "0+4\r\n");
  EXPECT_EQ(intake.iniFile, Path(inside + "設定 $HOME.ini"));
  EXPECT_EQ(intake.calibration.home[3], "93");
  EXPECT_FALSE(fs::exists(Path(folder + "/pwned")));
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
}  // namespace kanbelogen
