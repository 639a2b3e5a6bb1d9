// The machine's file system on Windows: names in Japanese and beyond any ANSI code page reach
// the system whole, in listing, reading, replacing and locking; identities, locks and writes in
// place work as on POSIX systems.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "robot/disk_file_for_test.h"
#include "robot/file_system.h"
#include "robot/output_file.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// On Windows path.string() converts to the ANSI code page, which cannot hold these names, so the
// text is taken as u8string and its bytes are copied unchanged into the std::string the file
// system expects.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The u8string tells fs::path that the bytes are UTF-8. A path built from the plain std::string
// would be read in the ANSI code page on Windows and name another file.
fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

// A fresh folder whose own name holds Japanese, a blank and characters of no ANSI code page.
class WindowsFileSystemTest : public testing::Test {
 protected:
  // The counter gives each test of one process its own folder. It starts at 0 in every process, so
  // the folder is removed first in case an earlier run ended before its teardown.
  void SetUp() override {
    static int count = 0;
    root_ = fs::temp_directory_path() / FromUtf8("kanbelogen テスト é😀 " + std::to_string(count++));
    fs::remove_all(root_);
    fs::create_directory(root_);
    // The three files and the folder made here are spelled out in the expected lists of the
    // listing and replacing tests, so an entry added here has to be added there too.
    Spit(Path("手を振る.msf"), "wave");
    Spit(Path("한국어.msf"), "korean");
    Spit(Path("é😀.ini"), "[HomePosition]\r\nM0=90\r\n");
    fs::create_directory(Path("フォルダ"));
  }
  void TearDown() override {
    // With an error_code a removal that fails, say because a file is still open, does not throw
    // out of the teardown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path Path(const std::string& name) const { return root_ / FromUtf8(name); }
  std::string At(const std::string& name) const { return Utf8(Path(name)); }
  // Directory iteration has no set order, so the names are sorted by their UTF-8 bytes. That puts
  // "é" (C3) first, then katakana (E3), kanji (E6) and hangul (ED), the order in which the
  // expected lists are written.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) {
      names.push_back(Utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
  // Only the calls under test go through files_. Preparing and checking use std::filesystem and
  // the disk helpers, so a mistake in files_ cannot hide itself.
  FileSystem& files_ = RealFileSystem();
};

TEST_F(WindowsFileSystemTest, ListsAndReadsNamesBeyondTheAnsiCodePage) {
  ASSERT_TRUE(files_.IsFolder(Utf8(root_)));
  const FolderListing listing = files_.ListFolder(Utf8(root_));
  ASSERT_FALSE(listing.error.has_value());
  std::vector<std::string> seen;
  for (const FolderEntry& entry : listing.entries) {
    // The listed path must be the folder's path joined with the listed name, so that a caller can
    // hand it straight back for reading.
    EXPECT_EQ(entry.path, At(entry.name));
    // Appending the entry type as a number lets one comparison check name and kind together: the
    // expected list has 0 for a regular file and 1 for the folder.
    seen.push_back(entry.name + ":" + std::to_string(static_cast<int>(entry.type)));
  }
  std::sort(seen.begin(), seen.end());
  const std::vector<std::string> expected = {"é😀.ini:0", "フォルダ:1", "手を振る.msf:0",
                                             "한국어.msf:0"};
  EXPECT_EQ(seen, expected);

  const struct {
    std::string name;
    std::string bytes;
  } files[] = {{"手を振る.msf", "wave"}, {"한국어.msf", "korean"}};
  for (const auto& file : files) {
    EXPECT_TRUE(files_.IsRegularFile(At(file.name))) << file.name;
    // The limit of 100 bytes is well above both contents, so each file must come back whole.
    const FileBytes read = files_.ReadFile(At(file.name), 100);
    EXPECT_FALSE(read.error.has_value()) << file.name;
    EXPECT_EQ(read.bytes, file.bytes) << file.name;
  }
  EXPECT_TRUE(files_.IsFolder(At("フォルダ")));
  EXPECT_FALSE(files_.IsRegularFile(At("フォルダ")));
}

// Windows says "not found" for a missing file, a missing folder, a name too long and a file on
// the way; the reasons are told apart as on POSIX systems.
TEST_F(WindowsFileSystemTest, TellsWhyAPathCannotBeRead) {
  const struct {
    std::string path;
    int number;
    std::string reason;
  } cases[] = {
      {At("ない.msf"), FileErrorNumber(FileErrorKind::kNotFound), FileNotFoundError().message},
      {Utf8(Path("ないフォルダ") / "歩く.msf"), FileErrorNumber(FileErrorKind::kPathNotFound),
       PathNotFoundError().message},
      {At("フォルダ"), FileErrorNumber(FileErrorKind::kInvalidPath), "フォルダです。"},
      {At(std::string(256, 'a') + ".msf"), FileErrorNumber(FileErrorKind::kPathNotFound),
       "パスが長すぎます。"},
      {Utf8(Path("手を振る.msf") / "歩く.msf"), FileErrorNumber(FileErrorKind::kPathNotFound),
       "パスの途中にフォルダでないものがあります。"},
      {"", FileErrorNumber(FileErrorKind::kNotFound), FileNotFoundError().message},
  };
  // The name of 256 letters and ".msf" has 260 characters, more than the 255 that NTFS allows for
  // one name. The last case is an empty path, which counts as a file not found.
  for (const auto& c : cases) {
    const FileBytes read = files_.ReadFile(c.path, 100);
    // This has to stop the test on failure, because the error is dereferenced in the lines below.
    ASSERT_TRUE(read.error.has_value()) << c.path;
    EXPECT_EQ(FileErrorNumber(read.error->kind), c.number) << c.path;
    // A missing folder, an overlong name and a file on the way all carry the number of
    // kPathNotFound, so only the reason text shows that they were told apart.
    EXPECT_EQ(ReasonText(*read.error), c.reason) << c.path;
  }
}

TEST_F(WindowsFileSystemTest, ReplaceFileWritesJapaneseNamesAndLeavesNoTemporaryFile) {
  // The first call replaces a file that exists, the second creates one that does not.
  EXPECT_TRUE(files_.ReplaceFile(At("手を振る.msf"), "new wave").ok());
  EXPECT_TRUE(files_.ReplaceFile(At("新しい.ini"), "fresh").ok());
  EXPECT_EQ(Slurp(Path("手を振る.msf")), "new wave");
  EXPECT_EQ(Slurp(Path("新しい.ini")), "fresh");
  const FileResult<void> folder = files_.ReplaceFile(At("フォルダ"), "x");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(FileErrorNumber(folder.failure().kind), FileErrorNumber(FileErrorKind::kInvalidPath));
  EXPECT_TRUE(fs::is_directory(Path("フォルダ")));
  const std::vector<std::string> expected = {"é😀.ini", "フォルダ", "手を振る.msf", "新しい.ini",
                                             "한국어.msf"};
  // Comparing the whole folder catches a temporary file left by either successful replacement or
  // by the refused one.
  EXPECT_EQ(Names(), expected);
}

TEST_F(WindowsFileSystemTest, EveryNameOfAFileHasItsIdentity) {
  // A hard link is a second name for the same file, so equal identities show that they belong to
  // the file and not to its path.
  fs::create_hard_link(Path("手を振る.msf"), Path("別名.msf"));
  const std::optional<PathStatus> file = files_.Status(At("手を振る.msf"));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->type, EntryType::kRegularFile);
  EXPECT_EQ(files_.Status(At("別名.msf"))->identity, file->identity);
  // This path reaches the same file by way of a folder and "..", so comparing path texts would not
  // find the match.
  EXPECT_EQ(files_.Status(Utf8(Path("フォルダ") / ".." / FromUtf8("手を振る.msf")))->identity,
            file->identity);
  // Without a file that differs, an identity that is the same for everything would pass the checks
  // above.
  EXPECT_NE(files_.Status(At("한국어.msf"))->identity, file->identity);
  EXPECT_EQ(files_.Status(At("フォルダ"))->type, EntryType::kFolder);
  EXPECT_FALSE(files_.Status(At("ない.msf")).has_value());

  // So an output written over an input under another of its names is refused.
  const auto written = WriteOutputFile(files_, At("別名.msf"), "chart", {file->identity});
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.failure().message, kOutputIsInputMessage);
  EXPECT_EQ(Slurp(Path("手を振る.msf")), "wave");
}

TEST_F(WindowsFileSystemTest, ALockedWriteGoesInPlaceAndKeepsHardLinksTogether) {
  // If Write put a new file in place of the old one, the link would break: "設定.ini" would have the
  // new content and "é😀.ini" the old.
  fs::create_hard_link(Path("é😀.ini"), Path("設定.ini"));
  const FileIdentity identity = files_.Status(At("é😀.ini"))->identity;
  // The first content, 5 bytes, is shorter than the 23 bytes from SetUp, so a write in place must
  // also cut off the old tail. The second makes the file grow from 5 to 200,000 bytes.
  for (const std::string& content : {std::string("short"), std::string(200000, 'l')}) {
    FileLocking locking = files_.LockFile(At("設定.ini"), WhenMissing::kFail);
    ASSERT_TRUE(locking.ok());
    EXPECT_FALSE((*locking)->Read(100).error.has_value());
    EXPECT_TRUE((*locking)->Write(content).ok());
    (*locking).reset();
    EXPECT_EQ(Slurp(Path("é😀.ini")), content);
    EXPECT_EQ(Slurp(Path("設定.ini")), content);
    EXPECT_EQ(files_.Status(At("設定.ini"))->identity, identity);
  }
}

TEST_F(WindowsFileSystemTest, AFileTheLockCreatedGoesAgainWhenNothingIsWritten) {
  {
    // The lock lives until the end of this block. The file exists while it is held and must be
    // gone once it is released without a Write.
    const FileLocking locking = files_.LockFile(At("作りかけ.ini"), WhenMissing::kCreate);
    ASSERT_TRUE(locking.ok());
    EXPECT_TRUE(fs::exists(Path("作りかけ.ini")));
  }
  EXPECT_FALSE(fs::exists(Path("作りかけ.ini")));
}

TEST_F(WindowsFileSystemTest, ASecondWriterWaitsForTheLockAndReadsTheFirstWritersContent) {
  // The first lock is taken before the thread starts, which fixes who is first.
  FileLocking first = files_.LockFile(At("é😀.ini"), WhenMissing::kFail);
  ASSERT_TRUE(first.ok());
  // This flag is atomic because the main thread reads it while the second runs. secondRead needs
  // no such care, since it is read only after the join.
  std::atomic<bool> secondDone{false};
  std::string secondRead;
  std::thread second([&] {
    FileLocking locking = files_.LockFile(At("é😀.ini"), WhenMissing::kFail);
    if (locking) {
      secondRead = (*locking)->Read(100).bytes;
      // Appending to what was read makes the order visible in the file: "first+second" can only
      // come about when the second reads after the first has written.
      static_cast<void>((*locking)->Write(secondRead + "+second"));
    }
    secondDone = true;
  });
  // The pause gives the second thread time to reach LockFile; if nothing held it there, it would
  // finish and set secondDone.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(secondDone.load());
  EXPECT_TRUE((*first)->Write("first").ok());
  // While the first holds its lock, the file stays readable to readers that take none.
  EXPECT_EQ(files_.ReadFile(At("é😀.ini"), 100).bytes, "first");
  (*first).reset();
  // The first lock must be released before this join, or both threads would wait for each other.
  second.join();
  EXPECT_EQ(secondRead, "first");
  EXPECT_EQ(Slurp(Path("é😀.ini")), "first+second");
}

}  // namespace
}  // namespace kanbelogen
