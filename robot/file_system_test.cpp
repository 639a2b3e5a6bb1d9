#include "robot/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "robot/disk_file_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// A fresh folder holding one of each kind of entry the robot folder may meet.
class FileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "kanbelogen-fs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    Spit(root_ / "robot.ini", "[HomePosition]\r\nM0=90\r\n");
    Spit(root_ / "empty.msf", "");
    fs::create_directory(root_ / "folder.msf");
    Spit(root_ / "folder.msf" / "inner.msf", "nested");
    ASSERT_EQ(mkfifo((root_ / "pipe.msf").c_str(), 0644), 0);
    fs::create_symlink(root_ / "robot.ini", root_ / "link.ini");
    fs::create_directory_symlink(root_ / "folder.msf", root_ / "folderlink");
    fs::create_symlink(root_ / "nowhere", root_ / "dangling.msf");
    fs::create_symlink(root_ / "loop2.msf", root_ / "loop1.msf");
    fs::create_symlink(root_ / "loop1.msf", root_ / "loop2.msf");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string At(const std::string& name) const { return (root_ / name).string(); }

  fs::path root_;
  FileSystem& files_ = RealFileSystem();
};

struct KindCase {
  std::string name;
  bool regularFile;
  bool folder;
};

TEST_F(FileSystemTest, TellsKindsOfEntriesApart) {
  const KindCase cases[] = {
      {"robot.ini", true, false},  {"link.ini", true, false},     {"folder.msf", false, true},
      {"folderlink", false, true}, {"pipe.msf", false, false},    {"dangling.msf", false, false},
      {"loop1.msf", false, false}, {"missing.msf", false, false}, {"robot.ini/x", false, false},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(files_.IsRegularFile(At(c.name)), c.regularFile) << c.name;
    EXPECT_EQ(files_.IsFolder(At(c.name)), c.folder) << c.name;
  }
  EXPECT_FALSE(files_.IsRegularFile(""));
  EXPECT_FALSE(files_.IsFolder(""));
  EXPECT_FALSE(files_.IsRegularFile("/dev/null"));
}

TEST_F(FileSystemTest, ListsTheEntriesDirectlyInAFolderWithTheirKinds) {
  const FolderListing listing = files_.ListFolder(root_.string());
  ASSERT_FALSE(listing.error.has_value());
  std::vector<std::string> seen;
  for (const FolderEntry& entry : listing.entries) {
    const EntryType expected = files_.IsRegularFile(entry.path) ? EntryType::kRegularFile
                               : files_.IsFolder(entry.path)    ? EntryType::kFolder
                                                                : EntryType::kOther;
    EXPECT_EQ(entry.type, expected) << entry.name;
    EXPECT_EQ(entry.path, At(entry.name));
    seen.push_back(entry.name + ":" + std::to_string(static_cast<int>(entry.type)));
  }
  std::sort(seen.begin(), seen.end());
  const std::vector<std::string> expected = {
      "dangling.msf:2", "empty.msf:0", "folder.msf:1", "folderlink:1", "link.ini:0",
      "loop1.msf:2",    "loop2.msf:2", "pipe.msf:2",   "robot.ini:0",
  };
  EXPECT_EQ(seen, expected);  // inner.msf of the subfolder is not listed
}

TEST_F(FileSystemTest, ShowsAShiftJisFileNameAsJapaneseAndKeepsItsPathUsable) {
  const std::string rawName = "\x83\x7A\x81\x5B\x83\x80.msf";  // "ホーム.msf" in Shift-JIS
  Spit(root_ / rawName, "home");
  Spit(root_ / "あいさつ.msf", "hello");
  std::vector<std::string> names;
  for (const FolderEntry& entry : files_.ListFolder(root_.string()).entries) {
    if (entry.name == "ホーム.msf") {
      EXPECT_EQ(files_.ReadFile(entry.path, 100).bytes, "home");
    }
    if (entry.name == "あいさつ.msf") {
      EXPECT_EQ(files_.ReadFile(entry.path, 100).bytes, "hello");
    }
    names.push_back(entry.name);
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "ホーム.msf"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "あいさつ.msf"), names.end());
}

struct ListingFailure {
  std::string path;
  int number;
};

TEST_F(FileSystemTest, ReportsAFolderThatCannotBeListedAsPathNotFound) {
  const ListingFailure cases[] = {
      {At("missing"), 76},
      {At("robot.ini"), 76},
      {At("pipe.msf"), 76},
      {At("loop1.msf"), 76},
      {"", 76},
  };
  for (const ListingFailure& c : cases) {
    const FolderListing listing = files_.ListFolder(c.path);
    ASSERT_TRUE(listing.error.has_value()) << c.path;
    EXPECT_EQ(listing.error->number, c.number) << c.path;
    EXPECT_EQ(listing.error->description, "パスが見つかりません。");
    EXPECT_TRUE(listing.entries.empty());
  }
}

TEST_F(FileSystemTest, ReadsAWholeFileOrItsStart) {
  Spit(root_ / "ten.msf", "0123456789");
  struct {
    std::size_t maxBytes;
    std::string bytes;
    bool truncated;
  } const cases[] = {
      {100, "0123456789", false},
      {10, "0123456789", false},
      {9, "012345678", true},
      {1, "0", true},
      {0, "", true},
  };
  for (const auto& c : cases) {
    const FileBytes read = files_.ReadFile(At("ten.msf"), c.maxBytes);
    EXPECT_FALSE(read.error.has_value()) << c.maxBytes;
    EXPECT_EQ(read.bytes, c.bytes) << c.maxBytes;
    EXPECT_EQ(read.truncated, c.truncated) << c.maxBytes;
  }
  const FileBytes empty = files_.ReadFile(At("empty.msf"), 100);
  EXPECT_FALSE(empty.error.has_value());
  EXPECT_EQ(empty.bytes, "");
  EXPECT_FALSE(empty.truncated);
  EXPECT_EQ(files_.ReadFile(At("link.ini"), 100).bytes, Slurp(root_ / "robot.ini"));
}

TEST_F(FileSystemTest, ReadsALargeFileAcrossManyChunks) {
  std::string big(300 * 1024 + 7, 'x');
  for (std::size_t i = 0; i < big.size(); i += 1000) big[i] = static_cast<char>('a' + i % 26);
  Spit(root_ / "big.msf", big);
  const FileBytes read = files_.ReadFile(At("big.msf"), big.size());
  EXPECT_EQ(read.bytes, big);
  EXPECT_FALSE(read.truncated);
}

struct ReadFailure {
  std::string name;
  int number;
};

// A FIFO with no writer would block an ordinary open for ever; this test hangs if it does.
TEST_F(FileSystemTest, ReportsFilesThatCannotBeReadWithoutBlocking) {
  const ReadFailure cases[] = {
      {"missing.msf", 53},  {"nofolder/x.msf", 76}, {"folder.msf", 75},  {"pipe.msf", 75},
      {"dangling.msf", 53}, {"loop1.msf", 76},      {"robot.ini/x", 76},
  };
  for (const ReadFailure& c : cases) {
    const FileBytes read = files_.ReadFile(At(c.name), 100);
    ASSERT_TRUE(read.error.has_value()) << c.name;
    EXPECT_EQ(read.error->number, c.number) << c.name << " " << read.error->description;
    EXPECT_EQ(read.bytes, "");
  }
  EXPECT_EQ(files_.ReadFile("", 100).error->number, 53);
  EXPECT_EQ(files_.ReadFile("/dev/zero", 100).error->number, 75);
}

TEST_F(FileSystemTest, ReportsAFileThatMayNotBeRead) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  fs::permissions(root_ / "robot.ini", fs::perms::none);
  const FileBytes read = files_.ReadFile(At("robot.ini"), 100);
  ASSERT_TRUE(read.error.has_value());
  EXPECT_EQ(read.error->number, 70);
  EXPECT_EQ(read.error->description, "アクセスが拒否されました。");
}

TEST_F(FileSystemTest, ReplaceFileCreatesOrReplacesAndLeavesNoTemporaryFile) {
  const auto before = NamesIn(root_);
  EXPECT_FALSE(files_.ReplaceFile(At("robot.ini"), "new content").has_value());
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "new content");
  EXPECT_FALSE(files_.ReplaceFile(At("robot.ini"), "").has_value());
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "");
  EXPECT_EQ(NamesIn(root_), before);

  EXPECT_FALSE(files_.ReplaceFile(At("fresh.ini"), "[A]\r\nk=v\r\n").has_value());
  EXPECT_EQ(Slurp(root_ / "fresh.ini"), "[A]\r\nk=v\r\n");
  EXPECT_EQ(NamesIn(root_).size(), before.size() + 1);
}

TEST_F(FileSystemTest, ReplaceFileKeepsTheModeAndWritesThroughASymbolicLink) {
  fs::permissions(root_ / "robot.ini", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(files_.ReplaceFile(At("link.ini"), "through the link").has_value());
  EXPECT_TRUE(fs::is_symlink(root_ / "link.ini"));
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "through the link");
  EXPECT_EQ(fs::status(root_ / "robot.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileSystemTest, ReplaceFileReportsAPlaceItCannotWriteAndChangesNothing) {
  const ReadFailure cases[] = {{"nofolder/x.ini", 76}, {"folder.msf", 75},
                               {"folder.msf/", 75},    {"", 75},
                               {"pipe.msf", 75},       {"robot.ini/x", 76}};
  for (const ReadFailure& c : cases) {
    const auto before = NamesIn(root_);
    const std::optional<FileError> error = files_.ReplaceFile(At(c.name), "content");
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->number, c.number) << c.name << " " << error->description;
    EXPECT_EQ(NamesIn(root_), before) << c.name;
  }
  EXPECT_EQ(NamesIn(root_ / "folder.msf"), std::vector<std::string>{"inner.msf"});
  EXPECT_TRUE(fs::is_fifo(root_ / "pipe.msf"));
  EXPECT_EQ(files_.ReplaceFile("", "content")->number, 76);
}

const ReplaceStep kAllSteps[] = {ReplaceStep::kCreateTemporary, ReplaceStep::kWriteContent,
                                 ReplaceStep::kFlushToDisk, ReplaceStep::kCloseTemporary,
                                 ReplaceStep::kRenameOverTarget};

TEST_F(FileSystemTest, AReplacementBrokenOffAtAnyStepLeavesTheOriginal) {
  const std::string original = Slurp(root_ / "robot.ini");
  const auto before = NamesIn(root_);
  for (ReplaceStep failing : kAllSteps) {
    std::vector<ReplaceStep> consulted;
    auto files = MakeRealFileSystem([&](ReplaceStep step) -> std::optional<FileError> {
      consulted.push_back(step);
      if (step == failing) return DiskFullError();
      return std::nullopt;
    });
    const std::optional<FileError> error =
        files->ReplaceFile(At("robot.ini"), std::string(100000, 'n'));
    const int index = static_cast<int>(failing);
    ASSERT_TRUE(error.has_value()) << index;
    EXPECT_EQ(error->number, 61) << index;
    EXPECT_EQ(consulted.size(), static_cast<std::size_t>(index + 1));
    EXPECT_EQ(Slurp(root_ / "robot.ini"), original) << index;
    EXPECT_EQ(NamesIn(root_), before) << index;  // the temporary file is gone
  }
  auto unbroken = MakeRealFileSystem([](ReplaceStep) { return std::optional<FileError>(); });
  EXPECT_FALSE(unbroken->ReplaceFile(At("robot.ini"), "done").has_value());
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "done");
}

// The process dies at each step, as it would at a power cut or a kill: the file keeps the old
// content, and the temporary file left behind is never taken for a robot file.
TEST_F(FileSystemTest, AProcessThatDiesMidReplacementLeavesTheOriginal) {
  const std::string original = Slurp(root_ / "robot.ini");
  const auto before = NamesIn(root_);
  for (ReplaceStep dying : kAllSteps) {
    const int index = static_cast<int>(dying);
    EXPECT_EXIT(
        {
          auto files = MakeRealFileSystem([dying](ReplaceStep step) -> std::optional<FileError> {
            if (step == dying) std::_Exit(3);
            return std::nullopt;
          });
          files->ReplaceFile(At("robot.ini"), std::string(100000, 'n'));
          std::_Exit(0);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(Slurp(root_ / "robot.ini"), original) << index;
    std::vector<std::string> leftovers;
    for (const std::string& name : NamesIn(root_)) {
      if (std::find(before.begin(), before.end(), name) != before.end()) continue;
      EXPECT_TRUE(name.starts_with(".robot.ini.") && name.ends_with(".tmp")) << name;
      leftovers.push_back(name);
      fs::remove(root_ / name);
    }
    EXPECT_EQ(leftovers.size(), dying == ReplaceStep::kCreateTemporary ? 0u : 1u) << index;
  }
}

}  // namespace
}  // namespace kanbelogen
