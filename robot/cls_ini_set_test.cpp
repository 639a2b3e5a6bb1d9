/*
 * Runs clsIniSet mostly on real files in a temporary folder made for each test, and checks both
 * the bytes left on disk and the Error messages raised. The operations return nothing, so the
 * fixture subscribes a handler that collects messages in events_, and tests that provoke failures
 * in a loop clear it after each round. Faults are injected in three ways: FailingReads breaks
 * reads, a hook in the real file system breaks a chosen step of a write, and the fake file system
 * refuses a lock. One test forks processes that compete for the same file.
 */
#include "robot/cls_ini_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "robot/disk_file_for_test.h"
#include "robot/fake_file_system.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

const std::string kMissingFile = "指定のINIファイルが見つかりません";

// A robot INI file as the robot's tools write it: Shift-JIS with Japanese comments.
std::string RobotIniText() {
  std::string text = "; カンベロ設定ファイル\r\n; ホームポジション（度）\r\n[HomePosition]\r\n";
  // Channel n holds 80 + n, from M0=80 to M19=99. No two values are equal, so a read that lands on
  // the wrong key shows.
  for (int channel = 0; channel < 20; ++channel) {
    text += "M" + std::to_string(channel) + "=" + std::to_string(80 + channel) + "\r\n";
  }
  text += "\r\n; 回転方向（＋／－）\r\n[Direction]\r\n";
  for (int channel = 0; channel < 20; ++channel) {
    // The minus falls on channels 0, 3, 6, 9, 12, 15 and 18. Tests that edit this section name the
    // old sign in their search text, such as M1=+ or M3=-, so a change of this rule breaks them.
    text += "M" + std::to_string(channel) + "=" + (channel % 3 == 0 ? "-" : "+") + "\r\n";
  }
  return text;
}

// Fails every read with error, after handing over part of a file, also under a lock; all else
// goes to the machine.
class FailingReads final : public FileSystem {
 public:
  explicit FailingReads(FileError error) : error_(std::move(error)) {}
  bool IsFolder(const std::string& path) override { return machine_.IsFolder(path); }
  bool IsRegularFile(const std::string& path) override { return machine_.IsRegularFile(path); }
  FolderListing ListFolder(const std::string& path) override { return machine_.ListFolder(path); }
  FileBytes ReadFile(const std::string&, std::size_t) override { return Failed(error_); }
  std::optional<PathStatus> Status(const std::string& path) override {
    return machine_.Status(path);
  }
  std::optional<std::string> WriteTarget(const std::string& path) override {
    return machine_.WriteTarget(path);
  }
  FileResult<void> ReplaceFile(const std::string& path, std::string_view bytes) override {
    return machine_.ReplaceFile(path, bytes);
  }
  FileLocking LockFile(const std::string& path, WhenMissing whenMissing) override {
    // The real lock is taken first and then moved into the wrapper, so it stays held as long as
    // the caller keeps the wrapped file. A lock that fails is passed on unwrapped.
    FileLocking locking = machine_.LockFile(path, whenMissing);
    if (!locking) return locking;
    return FileLocking(std::make_unique<FailingRead>(std::move(locking).value(), error_));
  }

 private:
  static FileBytes Failed(const FileError& error) {
    FileBytes failed;
    // Parses as a valid document with the entry K in section S. Code that overlooked the error
    // would therefore return "partial", or write this fragment over the file, and the tests would
    // see it.
    failed.bytes = "[S]\r\nK=partial";
    failed.error = error;
    return failed;
  }
  class FailingRead final : public LockedFile {
   public:
    FailingRead(std::unique_ptr<LockedFile> locked, FileError error)
        : locked_(std::move(locked)), error_(std::move(error)) {}
    FileBytes Read(std::size_t) override { return Failed(error_); }
    // Goes through to the real file, so that a write made in spite of the failed read would show
    // on disk.
    FileResult<void> Write(std::string_view bytes) override { return locked_->Write(bytes); }

   private:
    std::unique_ptr<LockedFile> locked_;
    FileError error_;
  };

  FileSystem& machine_ = RealFileSystem();
  FileError error_;
};

// An application folder of its own, an instance that uses it and the events it raised.
class IniSetTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable string; afterwards
    // it holds the folder's actual name.
    std::string pattern = (fs::path(testing::TempDir()) / "kanbelogen-ini-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    robotIni_ = (folder_ / "robot.ini").string();
    Spit(robotIni_, EncodeFileText(RobotIniText(), TextEncoding::kShiftJis));
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed cleanup through it instead of throwing out
    // of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // The handler appends to the fixture's events_, so several instances made in one test share one
  // list. The instance keeps a reference to files, which therefore has to be declared before the
  // instance and outlive it.
  std::unique_ptr<clsIniSet> MakeIniSet(FileSystem& files = RealFileSystem()) {
    auto iniSet = std::make_unique<clsIniSet>(files, folder_.string());
    iniSet->OnError([this](std::string& Message) { events_.push_back(Message); });
    return iniSet;
  }
  std::string At(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
  std::string robotIni_;
  std::vector<std::string> events_;
};

TEST_F(IniSetTest, KeyReadFReadsEveryCalibrationValueWithoutAnEvent) {
  auto iniSet = MakeIniSet();
  for (int channel = 0; channel < 20; ++channel) {
    const std::string key = "M" + std::to_string(channel);
    // A start value that the file does not contain tells a read that assigned nothing from one
    // that worked.
    std::string home = "stale";
    std::string direction = "stale";
    iniSet->KeyReadF("HomePosition", key, home, robotIni_);
    iniSet->KeyReadF("Direction", key, direction, robotIni_);
    EXPECT_EQ(home, std::to_string(80 + channel)) << key;
    EXPECT_EQ(direction, channel % 3 == 0 ? "-" : "+") << key;
  }
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(iniSet->IniFullPathFileName(), robotIni_);
}

struct ReadCase {
  std::string section;
  std::string key;
  std::string value;
};

TEST_F(IniSetTest, KeyReadFGivesTheEmptyTextForWhatTheFileLacks) {
  // Holds an entry with nothing after the =, one with spaces around key and value, a quoted empty
  // value, and M5, which only [Other] has. M1 is expected without its spaces and M2 without its
  // quotes, while M5 asked for in HomePosition must not be found in the neighbouring section.
  Spit(At("edge.ini"), "[HomePosition]\r\nM0=\r\nM1 = 12.5 \r\nM2=\"\"\r\n[Other]\r\nM5=1\r\n");
  const ReadCase cases[] = {
      {"HomePosition", "M0", ""},     {"HomePosition", "M1", "12.5"},
      {"homeposition", "m1", "12.5"}, {"HOMEPOSITION", "M1", "12.5"},
      {"HomePosition", "M2", ""},     {"HomePosition", "M5", ""},
      {"Missing", "M0", ""},          {"Other", "m5", "1"},
  };
  auto iniSet = MakeIniSet();
  for (const ReadCase& c : cases) {
    std::string value = "stale";
    iniSet->KeyReadF(c.section, c.key, value, At("edge.ini"));
    EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
  }
  EXPECT_TRUE(events_.empty());
}

TEST_F(IniSetTest, KeyReadFCutsALongValueToTheBuffer) {
  const std::string sjisA = "\x82\xA0";  // あ
  std::string exact = std::string(1023, 'x');
  std::string straddling = "x";
  for (int i = 0; i < 600; ++i) straddling += sjisA;  // a character sits on bytes 1023 and 1024
  // Exact has just the 1,023 bytes that fit and must come back whole; Longer has the same bytes
  // plus "yz" and must lose only those two.
  Spit(At("long.ini"), "; \x83\x7A\r\n[S]\r\nExact=" + exact + "\r\nLonger=" + exact +
                           "yz\r\nJapanese=" + straddling + "\r\n");
  auto iniSet = MakeIniSet();
  std::string value;
  iniSet->KeyReadF("S", "Exact", value, At("long.ini"));
  EXPECT_EQ(value, exact);
  iniSet->KeyReadF("S", "Longer", value, At("long.ini"));
  EXPECT_EQ(value, exact);
  iniSet->KeyReadF("S", "Japanese", value, At("long.ini"));
  // The expected part is x and 511 characters of two bytes, 1 + 1,022 = 1,023 bytes. The value is
  // turned back into Shift-JIS before the comparison because the limit counts bytes in the file's
  // encoding; in UTF-8 each あ takes three.
  EXPECT_EQ(EncodeFileText(value, TextEncoding::kShiftJis), straddling.substr(0, 1023));
  EXPECT_TRUE(events_.empty());
}

TEST_F(IniSetTest, ShiftJisAndUtf8FilesReadToTheSameValues) {
  const std::string text = RobotIniText();
  Spit(At("utf8.ini"), EncodeFileText(text, TextEncoding::kUtf8));
  Spit(At("bom.ini"), EncodeFileText(text, TextEncoding::kUtf8WithBom));
  // Guards the test itself: if both encodings gave the same bytes, equal values below would prove
  // nothing.
  ASSERT_NE(Slurp(At("utf8.ini")), Slurp(robotIni_));
  auto iniSet = MakeIniSet();
  for (const char* section : {"HomePosition", "Direction"}) {
    for (int channel = 0; channel < 20; ++channel) {
      const std::string key = "M" + std::to_string(channel);
      std::string fromShiftJis;
      std::string fromUtf8;
      std::string fromBom;
      iniSet->KeyReadF(section, key, fromShiftJis, robotIni_);
      iniSet->KeyReadF(section, key, fromUtf8, At("utf8.ini"));
      iniSet->KeyReadF(section, key, fromBom, At("bom.ini"));
      // Three empty values would also be equal, so one of them is checked for content.
      EXPECT_FALSE(fromShiftJis.empty());
      EXPECT_EQ(fromUtf8, fromShiftJis) << section << key;
      EXPECT_EQ(fromBom, fromShiftJis) << section << key;
    }
  }
  EXPECT_TRUE(events_.empty());
}

struct MissingCase {
  std::string path;
};

TEST_F(IniSetTest, KeyReadFOfNoRegularFileRaisesTheMissingFileEvent) {
  fs::create_directory(folder_ / "folder.ini");
  // Nobody writes to this pipe, and a plain open for reading would block on it. The type of the
  // file therefore has to be tested before it is opened, or the test hangs.
  ASSERT_EQ(mkfifo(At("pipe.ini").c_str(), 0644), 0);
  fs::create_symlink(folder_ / "nowhere.ini", folder_ / "dangling.ini");
  // Each path fails the regular-file test in its own way: no name, no file, no folder, a folder, a
  // pipe, a link to nothing, and the test folder with a trailing slash, which is also the path an
  // empty gstrIniFileName produces.
  const std::string paths[] = {"",
                               At("missing.ini"),
                               At("nofolder/robot.ini"),
                               At("folder.ini"),
                               At("pipe.ini"),
                               At("dangling.ini"),
                               folder_.string() + "/"};
  for (const std::string& path : paths) {
    auto iniSet = MakeIniSet();
    std::string value = "kept";
    iniSet->KeyReadF("HomePosition", "M0", value, path);
    EXPECT_EQ(value, "kept") << path;
    EXPECT_EQ(events_, std::vector<std::string>{kMissingFile}) << path;
    // The path is stored before the file is tested, so it names the file that failed.
    EXPECT_EQ(iniSet->IniFullPathFileName(), path);
    events_.clear();
  }
}

TEST_F(IniSetTest, KeyReadFThroughASymbolicLinkReadsTheFile) {
  fs::create_symlink(robotIni_, folder_ / "link.ini");
  auto iniSet = MakeIniSet();
  std::string value;
  iniSet->KeyReadF("HomePosition", "M3", value, At("link.ini"));
  EXPECT_EQ(value, "83");
  EXPECT_TRUE(events_.empty());
}

struct FailureCase {
  FileError error;
  std::string message;
};

TEST_F(IniSetTest, AReadThatFailsRaisesTheNumberAndDescription) {
  const FailureCase cases[] = {
      {DeviceIoError(), "57 , デバイス I/O エラーです。"},
      {PermissionDeniedError(), "70 , アクセスが拒否されました。"},
      {FileNotFoundError(), "53 , ファイルが見つかりません。"},
  };
  for (const FailureCase& c : cases) {
    // Only the read fails; the existence test goes to the machine and finds robot.ini. That is why
    // even FileNotFoundError comes out as the numbered message and not as the fixed text for a
    // missing file.
    FailingReads files(c.error);
    auto iniSet = MakeIniSet(files);
    std::string value = "kept";
    iniSet->KeyReadF("S", "K", value, robotIni_);
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(events_, std::vector<std::string>{c.message});
    EXPECT_EQ(iniSet->IniFullPathFileName(), robotIni_);
    events_.clear();
  }
}

TEST_F(IniSetTest, AFileLargerThanAnySettingsFileIsRefused) {
  // The limit is inclusive: 1,048,576 bytes are accepted and one byte more is refused.
  const struct {
    std::uintmax_t size;
    std::vector<std::string> events;
    std::string value;
  } cases[] = {
      {1024 * 1024, {}, "1"},
      {1024 * 1024 + 1, {"7 , ファイルが大きすぎます。"}, "kept"},
      {1024 * 1024 * 1024, {"7 , ファイルが大きすぎます。"}, "kept"},
  };
  for (const auto& c : cases) {
    Spit(At("large.ini"), "[S]\r\nK=1\r\n");
    // Growing a file this way fills it with zero bytes, so the entry K=1 stays at the start and
    // only the size differs between the cases.
    fs::resize_file(At("large.ini"), c.size);  // sparse: cheap to make
    auto iniSet = MakeIniSet();
    std::string value = "kept";
    iniSet->KeyReadF("S", "K", value, At("large.ini"));
    iniSet->gstrIniFileName = "large.ini";
    // Runs after the read, so the value compared below is still the old "1". Where the write is
    // accepted, "2" takes the place of "1" byte for byte, which is why the size is expected to
    // stay the same.
    iniSet->KeyWrite("S", "K", "2");
    EXPECT_EQ(value, c.value) << c.size;
    std::vector<std::string> expected = c.events;
    if (!expected.empty()) expected.push_back(expected.front());  // the write is refused too
    EXPECT_EQ(events_, expected) << c.size;
    EXPECT_EQ(fs::file_size(At("large.ini")), c.size);
    events_.clear();
  }
}

TEST_F(IniSetTest, KeyReadUsesTheApplicationFolderAndTheFileName) {
  auto iniSet = MakeIniSet();
  iniSet->gstrIniFileName = "robot.ini";
  std::string value;
  iniSet->KeyRead("Direction", "M0", value);
  EXPECT_EQ(value, "-");
  EXPECT_EQ(iniSet->IniFullPathFileName(), robotIni_);
  EXPECT_TRUE(events_.empty());

  // The joined path is then the folder with a slash at its end, which is no regular file, so the
  // read fails and leaves the value alone.
  iniSet->gstrIniFileName = "";
  value = "kept";
  iniSet->KeyRead("Direction", "M0", value);
  EXPECT_EQ(value, "kept");
  EXPECT_EQ(iniSet->IniFullPathFileName(), folder_.string() + "/");
  EXPECT_EQ(events_, std::vector<std::string>{kMissingFile});
}

TEST_F(IniSetTest, TheDefaultInstanceUsesTheProgramsFolder) {
  clsIniSet iniSet;
  iniSet.gstrIniFileName = "kanbelogen-no-such-file.ini";
  std::vector<std::string> events;
  iniSet.OnError([&](std::string& Message) { events.push_back(Message); });
  std::string value = "kept";
  // Only a read is run here, since a write would leave a file in the folder of the test program.
  iniSet.KeyRead("S", "K", value);
  // The name the program was started with can be relative or lead through a link, so it is made
  // absolute and resolved before its parent is taken. This holds only while the working folder is
  // the one the program was started in.
  const fs::path started = fs::canonical(fs::absolute(program_invocation_name));
  EXPECT_EQ(fs::path(iniSet.IniFullPathFileName()),
            started.parent_path() / "kanbelogen-no-such-file.ini");
  EXPECT_EQ(events, std::vector<std::string>{kMissingFile});
  EXPECT_EQ(value, "kept");
}

// Replaces the first match only and records a test failure when there is none. Without that check
// a mistyped search text would leave the expectation equal to the original and hide an edit that
// never happened.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(IniSetTest, KeyWriteCreatesAShiftJisFileInTheApplicationFolder) {
  auto iniSet = MakeIniSet();
  iniSet->gstrIniFileName = "new.ini";
  iniSet->KeyWrite("設定", "名前", "カンベロ");
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(iniSet->IniFullPathFileName(), At("new.ini"));
  // The new file starts with the section line itself, with no blank line before it, and both names
  // and the value are in Shift-JIS: two bytes a character, so eight for カンベロ.
  EXPECT_EQ(Slurp(At("new.ini")),
            "[\x90\xDD\x92\xE8]\r\n\x96\xBC\x91\x4F=\x83\x4A\x83\x93\x83\x78\x83\x8D\r\n");
  // Adds an entry to the section that is there already; the next call adds a section.
  iniSet->KeyWrite("設定", "M0", "90");
  iniSet->KeyWrite("Other", "M0", "+");
  std::string value;
  iniSet->KeyReadF("設定", "名前", value, At("new.ini"));
  EXPECT_EQ(value, "カンベロ");
  iniSet->KeyReadF("other", "m0", value, At("new.ini"));
  EXPECT_EQ(value, "+");
  EXPECT_TRUE(events_.empty());
}

TEST_F(IniSetTest, KeyWriteReplacesOneValueAndKeepsEveryOtherByte) {
  const std::string original = Slurp(robotIni_);
  auto iniSet = MakeIniSet();
  iniSet->gstrIniFileName = "robot.ini";
  // The entry is found in spite of the letter case, and the file keeps its own spelling: M5=85
  // becomes M5=45, not m5=45.
  iniSet->KeyWrite("homeposition", "m5", "45");
  EXPECT_EQ(Slurp(robotIni_), Replaced(original, "M5=85\r\n", "M5=45\r\n"));
  // An empty value keeps the entry as "M5=" and does not delete it.
  iniSet->KeyWrite("HomePosition", "M5", "");
  EXPECT_EQ(Slurp(robotIni_), Replaced(original, "M5=85\r\n", "M5=\r\n"));
  std::string value = "stale";
  iniSet->KeyReadF("HomePosition", "M5", value, robotIni_);
  EXPECT_EQ(value, "");
  // M20 is new and goes right after M19, the last entry of its section, ahead of the blank line
  // and the comment that lead to [Direction].
  iniSet->KeyWrite("HomePosition", "M20", "77");
  EXPECT_EQ(Slurp(robotIni_), Replaced(Replaced(original, "M5=85\r\n", "M5=\r\n"), "M19=99\r\n",
                                       "M19=99\r\nM20=77\r\n"));
  EXPECT_TRUE(events_.empty());
}

TEST_F(IniSetTest, WritesKeepTheEncodingOfTheFile) {
  const std::string text = RobotIniText();
  Spit(At("utf8.ini"), EncodeFileText(text, TextEncoding::kUtf8));
  Spit(At("bom.ini"), EncodeFileText(text, TextEncoding::kUtf8WithBom));
  const struct {
    std::string name;
    TextEncoding encoding;
  } files[] = {{"robot.ini", TextEncoding::kShiftJis},
               {"utf8.ini", TextEncoding::kUtf8},
               {"bom.ini", TextEncoding::kUtf8WithBom}};
  for (const auto& file : files) {
    auto iniSet = MakeIniSet();
    iniSet->gstrIniFileName = file.name;
    // Both the value － here and the key and value of the next write lie outside ASCII, so an edit
    // written in another encoding than the file's would show in the byte comparison.
    iniSet->KeyWrite("Direction", "M1", "－");
    iniSet->KeyWrite("Direction", "メモ", "右腕");
    // Replacing the first match hits the right section, because M1 and M19 hold numbers in
    // [HomePosition] and a sign only in [Direction].
    const std::string expected =
        Replaced(Replaced(text, "M1=+\r\n", "M1=－\r\n"), "M19=+\r\n", "M19=+\r\nメモ=右腕\r\n");
    EXPECT_EQ(Slurp(At(file.name)), EncodeFileText(expected, file.encoding)) << file.name;
    std::string value;
    iniSet->KeyRead("Direction", "メモ", value);
    EXPECT_EQ(value, "右腕") << file.name;
  }
  EXPECT_TRUE(events_.empty());
}

TEST_F(IniSetTest, KeyDeleteRemovesOnlyTheNamedEntry) {
  const std::string original = Slurp(robotIni_);
  auto iniSet = MakeIniSet();
  std::string value;
  // KeyDelete takes no path, so this read is what points the instance at robot.ini. Without it the
  // deletes below would raise the missing-file event.
  iniSet->KeyReadF("HomePosition", "M0", value, robotIni_);
  iniSet->KeyDelete("Direction", "m3");
  const std::string afterDelete = Replaced(original, "M2=+\r\nM3=-\r\n", "M2=+\r\n");
  EXPECT_EQ(Slurp(robotIni_), afterDelete);
  iniSet->KeyDelete("Direction", "M3");  // gone already: nothing changes
  iniSet->KeyDelete("Missing", "M0");
  EXPECT_EQ(Slurp(robotIni_), afterDelete);
  // M3 exists in both sections; the one in HomePosition must have survived the delete in
  // Direction.
  iniSet->KeyReadF("HomePosition", "M3", value, robotIni_);
  EXPECT_EQ(value, "83");
  iniSet->KeyReadF("Direction", "M3", value, robotIni_);
  EXPECT_EQ(value, "");
  EXPECT_TRUE(events_.empty());
}

TEST_F(IniSetTest, KeyDeleteOnAFreshInstanceRaisesTheMissingFileEvent) {
  auto iniSet = MakeIniSet();
  iniSet->KeyDelete("HomePosition", "M0");
  EXPECT_EQ(events_, std::vector<std::string>{kMissingFile});
  // The path starts out empty and, unlike the other operations, KeyDelete never sets it.
  EXPECT_EQ(iniSet->IniFullPathFileName(), "");
  events_.clear();
  iniSet->IniFullPathFileName(At("missing.ini"));
  iniSet->KeyDelete("HomePosition", "M0");
  EXPECT_EQ(events_, std::vector<std::string>{kMissingFile});
  // A delete must not create the file, as KeyWrite would.
  EXPECT_FALSE(fs::exists(At("missing.ini")));
}

// Each step runs one operation; the current INI path after it is what the step expects.
TEST_F(IniSetTest, TheCurrentIniPathAfterEveryOperation) {
  auto iniSet = MakeIniSet();
  iniSet->gstrIniFileName = "robot.ini";
  std::string value;
  // The steps share one instance and build on each other, so their order matters. The events
  // column is a running total: a step that succeeds repeats the number before it. Reading an
  // absent entry from an existing file counts as success, as the 2 after KeyReadF and KeyRead
  // shows. Assigning gstrIniFileName does not move the path; the next KeyRead does.
  const struct {
    std::string operation;
    std::function<void()> run;
    std::string path;
    std::size_t events;
  } steps[] = {
      {"fresh", [] {}, "", 0},
      {"KeyReadF missing", [&] { iniSet->KeyReadF("S", "K", value, At("x.ini")); }, At("x.ini"), 1},
      {"KeyDelete", [&] { iniSet->KeyDelete("S", "K"); }, At("x.ini"), 2},
      {"KeyReadF", [&] { iniSet->KeyReadF("S", "K", value, robotIni_); }, robotIni_, 2},
      {"setter", [&] { iniSet->IniFullPathFileName("any path"); }, "any path", 2},
      {"KeyRead", [&] { iniSet->KeyRead("S", "K", value); }, robotIni_, 2},
      {"setter", [&] { iniSet->IniFullPathFileName(""); }, "", 2},
      {"KeyWrite", [&] { iniSet->KeyWrite("S", "K", "v"); }, robotIni_, 2},
      {"KeyReadF empty", [&] { iniSet->KeyReadF("S", "K", value, ""); }, "", 3},
      {"gstrIniFileName", [&] { iniSet->gstrIniFileName = "other.ini"; }, "", 3},
      {"KeyRead missing", [&] { iniSet->KeyRead("S", "K", value); }, At("other.ini"), 4},
      {"KeyDelete missing", [&] { iniSet->KeyDelete("S", "K"); }, At("other.ini"), 5},
      {"KeyWrite refused", [&] { iniSet->KeyWrite("S", "K\n", "v"); }, At("other.ini"), 6},
  };
  for (const auto& step : steps) {
    step.run();
    EXPECT_EQ(iniSet->IniFullPathFileName(), step.path) << step.operation;
    EXPECT_EQ(events_.size(), step.events) << step.operation;
  }
  EXPECT_EQ(iniSet->gstrIniFileName, "other.ini");
}

TEST_F(IniSetTest, AWriteBrokenOffAtAnyStepLeavesTheFileAsItWas) {
  const std::string original = Slurp(robotIni_);
  // Taken before the first round, so a temporary file left behind by a broken write shows up as an
  // extra name.
  const auto names = NamesIn(folder_);
  for (ReplaceStep failing :
       {ReplaceStep::kCreateTemporary, ReplaceStep::kWriteContent, ReplaceStep::kFlushToDisk,
        ReplaceStep::kCloseTemporary, ReplaceStep::kRenameOverTarget}) {
    // Reports a full disk at the one chosen step and lets the others pass, so each round breaks
    // off the write at a later point.
    auto files = MakeRealFileSystem([failing](ReplaceStep step) -> FileResult<void> {
      if (step == failing) return DiskFullError();
      return {};
    });
    auto iniSet = MakeIniSet(*files);
    iniSet->gstrIniFileName = "robot.ini";
    // Both edits must really change the text, here 80 to 0 and then a removed entry. An edit
    // without effect skips the write and would never reach the failing step, leaving fewer than
    // the two messages expected.
    iniSet->KeyWrite("HomePosition", "M0", "0");
    iniSet->KeyDelete("Direction", "M0");
    const int index = static_cast<int>(failing);
    EXPECT_EQ(Slurp(robotIni_), original) << index;
    EXPECT_EQ(NamesIn(folder_), names) << index;
    const std::string message = "61 , ディスクの空き容量が不足しています。";
    EXPECT_EQ(events_, (std::vector<std::string>{message, message})) << index;
    events_.clear();
  }
}

TEST_F(IniSetTest, AWriteWhoseFileCannotBeReadChangesNothing) {
  const std::string original = Slurp(robotIni_);
  FailingReads files(DeviceIoError());
  auto iniSet = MakeIniSet(files);
  iniSet->gstrIniFileName = "robot.ini";
  iniSet->KeyWrite("HomePosition", "M0", "0");
  iniSet->KeyDelete("HomePosition", "M1");
  EXPECT_EQ(Slurp(robotIni_), original);  // never replaced by the part that was read
  const std::string message = "57 , デバイス I/O エラーです。";
  EXPECT_EQ(events_, (std::vector<std::string>{message, message}));
}

TEST_F(IniSetTest, AWriteThatCannotTakePlaceRaisesItsReason) {
  const std::string original = Slurp(robotIni_);
  fs::create_directory(folder_ / "folder.ini");
  // The first value would bring a section and an entry of its own into the file, and the key
  // "M0=1" would read back as M0 with the value "1=v"; both are refused as arguments. The other
  // cases have valid arguments and fail at the path: a folder, a folder that is missing, and an
  // empty name, which again stands for a folder and gives the same number 75.
  const struct {
    std::string fileName;
    std::string key;
    std::string value;
    std::string message;
  } cases[] = {
      {"robot.ini", "M0", "1\r\n[Direction]\r\nM0=+",
       "5 , プロシージャの呼び出し、または引数が不正です。"},
      {"robot.ini", "M0=1", "v", "5 , プロシージャの呼び出し、または引数が不正です。"},
      {"folder.ini", "M0", "1", "75 , パス名が無効です。"},
      {"nofolder/robot.ini", "M0", "1", "76 , パスが見つかりません。"},
      {"", "M0", "1", "75 , パス名が無効です。"},
  };
  for (const auto& c : cases) {
    auto iniSet = MakeIniSet();
    iniSet->gstrIniFileName = c.fileName;
    iniSet->KeyWrite("HomePosition", c.key, c.value);
    EXPECT_EQ(events_, std::vector<std::string>{c.message}) << c.fileName << " " << c.key;
    EXPECT_EQ(iniSet->IniFullPathFileName(), At(c.fileName));
    events_.clear();
  }
  EXPECT_EQ(Slurp(robotIni_), original);
  EXPECT_TRUE(fs::is_directory(folder_ / "folder.ini"));
  // Nothing may be left inside the folder that was mistaken for a file.
  EXPECT_TRUE(fs::is_empty(folder_ / "folder.ini"));
}

TEST_F(IniSetTest, WithoutASubscriberAFailureShowsNothingAndReturns) {
  // Built directly, since MakeIniSet would subscribe the fixture's handler.
  clsIniSet iniSet(RealFileSystem(), folder_.string());
  std::string value = "kept";
  iniSet.KeyReadF("S", "K", value, At("missing.ini"));
  iniSet.KeyDelete("S", "K");
  iniSet.KeyWrite("S", "K\n", "v");
  EXPECT_EQ(value, "kept");
  // Comes from the refused KeyWrite: it had already replaced the path of missing.ini with the
  // folder joined to the empty gstrIniFileName.
  EXPECT_EQ(iniSet.IniFullPathFileName(), At(""));
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"robot.ini"});
}

TEST_F(IniSetTest, EachSubscriberGetsTheMessageAndItsChangesStayItsOwn) {
  clsIniSet iniSet(RealFileSystem(), folder_.string());
  std::vector<std::string> seen;
  iniSet.OnError([&](std::string& Message) {
    seen.push_back("first:" + Message);
    // Changes only the copy made for this handler; the second one must still see the original
    // text.
    Message = "changed";
  });
  iniSet.OnError([&](std::string& Message) {
    seen.push_back("second:" + Message);
    // Subscribing during the event takes effect from the next one.
    iniSet.OnError([&](std::string& Later) { seen.push_back("later:" + Later); });
  });
  std::string value = "kept";
  // Raises one event with two handlers subscribed. The one added while it runs is not called yet,
  // hence two entries below.
  iniSet.KeyReadF("S", "K", value, "");
  EXPECT_EQ(seen, (std::vector<std::string>{"first:" + kMissingFile, "second:" + kMissingFile}));
  seen.clear();
  iniSet.KeyDelete("S", "K");
  // The second event reaches the first two handlers and the one added during the first event. It
  // also adds a further one, which has to wait in turn, so the count is three and not four. The
  // check is an ASSERT because the next line indexes the third element.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2], "later:" + kMissingFile);
  EXPECT_EQ(value, "kept");
}

// --- Writers at the same time, links and leftovers -----------------------------------------------

// Many processes edit one file at once, each its own section: every entry of every one is there
// afterwards. Without the lock around each read-modify-write, most sections would be lost.
TEST_F(IniSetTest, ConcurrentWritersInManyProcessesLoseNothing) {
  constexpr int kWriters = 20;
  constexpr int kKeys = 4;
  // Serves as a starting gate: each child blocks in read until the last write end is closed, and
  // then gets the end of the pipe.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(start[1]);
      // The child has just closed its own copy of the write end. If one child kept its copy open,
      // none would ever see the end of the pipe and all would wait forever.
      char go = 0;
      (void)!::read(start[0], &go, 1);  // all start together when the pipe closes
      clsIniSet iniSet(RealFileSystem(), folder_.string());
      int errors = 0;
      iniSet.OnError([&errors](std::string&) { ++errors; });
      iniSet.gstrIniFileName = "robot.ini";
      const std::string section = "Writer" + std::to_string(writer);
      for (int key = 0; key < kKeys; ++key) {
        // Gives a value that no other writer uses, such as 302 for K2 of writer 3, so an entry
        // that ends up in the wrong section shows.
        iniSet.KeyWrite(section, "K" + std::to_string(key), std::to_string(writer * 100 + key));
      }
      // Here the writers also meet in one section, each on its own channel: writer 7 sets M7 to
      // 17. None of these values equals the 80 + n that the file starts with.
      iniSet.KeyWrite("HomePosition", "M" + std::to_string(writer), "1" + std::to_string(writer));
      iniSet.KeyDelete(section, "K0");
      // Ends the child at once, without running the rest of the test or the cleanup that the
      // forked copy would otherwise go through and that would remove the shared folder. The count
      // fits an exit status: six operations raise at most one event each.
      std::_Exit(errors);
    }
    writers.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer reported an error";
  }
  auto iniSet = MakeIniSet();
  for (int writer = 0; writer < kWriters; ++writer) {
    const std::string section = "Writer" + std::to_string(writer);
    for (int key = 0; key < kKeys; ++key) {
      std::string value = "missing";
      iniSet->KeyReadF(section, "K" + std::to_string(key), value, robotIni_);
      // Each writer deleted its own K0 at the end, so that one reads as the empty text; "missing"
      // would mean that the read itself failed.
      EXPECT_EQ(value, key == 0 ? "" : std::to_string(writer * 100 + key)) << section << key;
    }
    std::string home;
    iniSet->KeyReadF("HomePosition", "M" + std::to_string(writer), home, robotIni_);
    EXPECT_EQ(home, "1" + std::to_string(writer));
  }
  EXPECT_TRUE(events_.empty());
  // No temporary or lock file may remain beside the INI file after all writers are done.
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"robot.ini"});
}

// A link whose file is missing gets that file, with the entry; a loop of links is reported and
// left as it is. Neither link is replaced by a file.
TEST_F(IniSetTest, KeyWriteThroughADanglingLinkMakesTheFileItNames) {
  fs::create_symlink(folder_ / "real.ini", folder_ / "link.ini");
  fs::create_symlink(folder_ / "loop2.ini", folder_ / "loop1.ini");
  fs::create_symlink(folder_ / "loop1.ini", folder_ / "loop2.ini");
  auto iniSet = MakeIniSet();
  iniSet->gstrIniFileName = "link.ini";
  iniSet->KeyWrite("HomePosition", "M0", "90");
  // By now the link has a file behind it; the entry must join the section there and not start a
  // second one.
  iniSet->KeyWrite("HomePosition", "M1", "91");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.ini"));
  EXPECT_EQ(Slurp(folder_ / "real.ini"), "[HomePosition]\r\nM0=90\r\nM1=91\r\n");
  iniSet->gstrIniFileName = "loop1.ini";
  iniSet->KeyWrite("HomePosition", "M0", "90");
  // The list was never cleared, so the single message also shows that both writes through the
  // dangling link raised nothing.
  EXPECT_EQ(events_, std::vector<std::string>{"76 , パスが見つかりません。"});
  EXPECT_TRUE(fs::is_symlink(folder_ / "loop1.ini"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "loop2.ini"));
}

TEST_F(IniSetTest, KeyWriteAndKeyDeleteKeepTheFilesHardLinks) {
  fs::create_hard_link(robotIni_, folder_ / "backup.ini");
  auto iniSet = MakeIniSet();
  iniSet->gstrIniFileName = "robot.ini";
  iniSet->KeyWrite("HomePosition", "M0", "45");
  iniSet->KeyDelete("HomePosition", "M1");
  const std::string expected = Replaced(
      Replaced(EncodeFileText(RobotIniText(), TextEncoding::kShiftJis), "M0=80\r\n", "M0=45\r\n"),
      "M1=81\r\n", "");
  // A new file renamed over robot.ini would leave the old bytes under this name and lower the link
  // count to 1, so these checks require a write into the existing file.
  EXPECT_EQ(Slurp(folder_ / "backup.ini"), expected);
  EXPECT_EQ(Slurp(robotIni_), expected);
  EXPECT_EQ(fs::hard_link_count(robotIni_), 2u);
  EXPECT_TRUE(events_.empty());
}

// A hard-linked file is written in place; where the device refuses every cut of the file, a
// write that makes it longer still succeeds, and a delete, which would shorten it, reports the
// failure and leaves exactly the old bytes in both names.
TEST_F(IniSetTest, AHardLinkedFileThatCannotBeCutGetsNoStrayBytes) {
  fs::create_hard_link(robotIni_, folder_ / "backup.ini");
  // Lets every step pass except cutting the file to its size.
  auto files = MakeRealFileSystem([](ReplaceStep step) -> FileResult<void> {
    if (step == ReplaceStep::kCutToSize) return DeviceIoError();
    return {};
  });
  auto iniSet = MakeIniSet(*files);
  iniSet->gstrIniFileName = "robot.ini";
  // "80.25" for "80" makes the file three bytes longer, so no cut is needed and the write can
  // succeed.
  iniSet->KeyWrite("HomePosition", "M0", "80.25");
  const std::string written = Replaced(EncodeFileText(RobotIniText(), TextEncoding::kShiftJis),
                                       "M0=80\r\n", "M0=80.25\r\n");
  EXPECT_EQ(Slurp(folder_ / "backup.ini"), written);
  EXPECT_TRUE(events_.empty());
  // Without "M1=81" and its line end the file would be seven bytes shorter, which takes the cut
  // that fails. The expectation stays at the text after the first write, under both names.
  iniSet->KeyDelete("HomePosition", "M1");
  EXPECT_EQ(events_, std::vector<std::string>{"57 , デバイス I/O エラーです。"});
  EXPECT_EQ(Slurp(folder_ / "backup.ini"), written);
  EXPECT_EQ(Slurp(robotIni_), written);
}

// A writer that waits too long for the lock gives up and reports it; the file is unchanged.
TEST(IniSetOnTheFake, ALockThatCannotBeTakenIsReported) {
  FakeFileSystem files;
  files.AddFile("/app/robot.ini", "[S]\r\nK=1\r\n");
  // The file exists and holds the entry, so the lock is the only obstacle for both operations.
  files.FailLocking("/app/robot.ini", PermissionDeniedError());
  clsIniSet iniSet(files, "/app");
  std::vector<std::string> events;
  iniSet.OnError([&events](std::string& Message) { events.push_back(Message); });
  iniSet.gstrIniFileName = "robot.ini";
  iniSet.KeyWrite("S", "K", "2");
  // Uses the path that the KeyWrite before it set, although that write failed. The fake has the
  // file, so the delete passes its existence test and gets as far as the lock.
  iniSet.KeyDelete("S", "K");
  const std::string message = "70 , アクセスが拒否されました。";
  EXPECT_EQ(events, (std::vector<std::string>{message, message}));
  EXPECT_EQ(files.FileContent("/app/robot.ini"), "[S]\r\nK=1\r\n");
}

}  // namespace
}  // namespace kanbelogen
