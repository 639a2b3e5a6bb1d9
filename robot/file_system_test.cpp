/*
 * Exercises the machine's file system against a temporary folder that is built anew for each test
 * and removed after it. The folder mixes plain files, a nested folder, a FIFO and sound, dangling
 * and looping links, so a test can name an awkward path without preparing it. Operations run
 * through the shared file system, or through one whose callback breaks a write off at a chosen
 * step. What they did is then largely read back by other means (std::filesystem, stat, Slurp,
 * NamesIn), so the code under test does not merely vouch for itself. Failures are compared by the
 * number FileErrorNumber gives for their kind.
 */
#include "robot/file_system.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "robot/disk_file_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// A fresh folder holding one of each kind of entry the robot folder may meet.
class FileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the random letters over the X's in place, which is why the pattern is a
    // modifiable string and root_ is taken from it only after the call.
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
    // The target "nowhere" is deliberately not made; the tests that write through this link expect
    // the new file under that name.
    fs::create_symlink(root_ / "nowhere", root_ / "dangling.msf");
    // Creating a link does not look at its target, so the first can name the second before that
    // exists. Following either one goes round for ever and reaches no file.
    fs::create_symlink(root_ / "loop2.msf", root_ / "loop1.msf");
    fs::create_symlink(root_ / "loop1.msf", root_ / "loop2.msf");
  }
  void TearDown() override {
    // The overload with an error code does not report a failed removal by throwing. remove_all
    // deletes links without following them, so the loop and the folder link do no harm here.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string At(const std::string& name) const { return (root_ / name).string(); }
  // The inode number tells a file overwritten in place (same number) from one replaced by a rename
  // (new number). Links are followed. A path that cannot be examined gives 0, so a comparison
  // means something only for files that exist.
  static std::uint64_t Inode(const fs::path& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
  }
  // Locks path, writes bytes through the lock and releases it.
  static FileResult<void> WriteLocked(FileSystem& files, const std::string& path,
                                      const std::string& bytes) {
    // The lock lives in this local and goes when the function returns, after Write has given its
    // result, so a caller may look at the file or lock it again at once. kCreate lets the same
    // helper make a missing file.
    FileLocking locking = files.LockFile(path, WhenMissing::kCreate);
    if (!locking) return locking.failure();
    return (*locking)->Write(bytes);
  }

  fs::path root_;
  FileSystem& files_ = RealFileSystem();
};

// Both flags false stands for a name that is neither kind: a FIFO, a broken link, or nothing at
// all.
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
  // Both questions are put to each name, so a wrong yes shows as well as a wrong no. "robot.ini/x"
  // uses a file as if it were a folder, and that too must come back as a plain false.
  for (const KindCase& c : cases) {
    EXPECT_EQ(files_.IsRegularFile(At(c.name)), c.regularFile) << c.name;
    EXPECT_EQ(files_.IsFolder(At(c.name)), c.folder) << c.name;
  }
  EXPECT_FALSE(files_.IsRegularFile(""));
  EXPECT_FALSE(files_.IsFolder(""));
  // The device exists and can be opened, so this fails if the check only asks whether something is
  // there.
  EXPECT_FALSE(files_.IsRegularFile("/dev/null"));
}

TEST_F(FileSystemTest, ListsTheEntriesDirectlyInAFolderWithTheirKinds) {
  const FolderListing listing = files_.ListFolder(root_.string());
  ASSERT_FALSE(listing.error.has_value());
  std::vector<std::string> seen;
  for (const FolderEntry& entry : listing.entries) {
    // The type in a listing must agree with what the single questions say of the same path. Links
    // are therefore listed as what they lead to: link.ini as a regular file, folderlink as a
    // folder.
    const EntryType expected = files_.IsRegularFile(entry.path) ? EntryType::kRegularFile
                               : files_.IsFolder(entry.path)    ? EntryType::kFolder
                                                                : EntryType::kOther;
    EXPECT_EQ(entry.type, expected) << entry.name;
    EXPECT_EQ(entry.path, At(entry.name));
    // The number is the enum's position: 0 for a regular file, 1 for a folder, 2 for anything
    // else. The FIFO thus becomes "pipe.msf:2".
    seen.push_back(entry.name + ":" + std::to_string(static_cast<int>(entry.type)));
  }
  // A listing comes in the platform's order, so it is sorted before it is compared with a fixed
  // list.
  std::sort(seen.begin(), seen.end());
  const std::vector<std::string> expected = {
      "dangling.msf:2", "empty.msf:0", "folder.msf:1", "folderlink:1", "link.ini:0",
      "loop1.msf:2",    "loop2.msf:2", "pipe.msf:2",   "robot.ini:0",
  };
  EXPECT_EQ(seen, expected);  // inner.msf of the subfolder is not listed
}

TEST_F(FileSystemTest, ShowsAShiftJisFileNameAsJapaneseAndKeepsItsPathUsable) {
  const std::string rawName = "\x83\x7A\x81\x5B\x83\x80.msf";  // "ホーム.msf" in Shift-JIS
  // The raw name begins with 0x83, a byte that cannot start a UTF-8 character, so it has to be
  // decoded to be shown. The second name is UTF-8 already and must come through unchanged.
  Spit(root_ / rawName, "home");
  Spit(root_ / "あいさつ.msf", "hello");
  std::vector<std::string> names;
  for (const FolderEntry& entry : files_.ListFolder(root_.string()).entries) {
    if (entry.name == "ホーム.msf") {
      // The path must still carry the raw bytes. One rebuilt from the shown name would point to a
      // file that does not exist, and "home" would not be read.
      EXPECT_EQ(files_.ReadFile(entry.path, 100).bytes, "home");
    }
    if (entry.name == "あいさつ.msf") {
      EXPECT_EQ(files_.ReadFile(entry.path, 100).bytes, "hello");
    }
    names.push_back(entry.name);
  }
  // The checks in the loop run only for names that were found, so these two are what fails when a
  // name is missing or decoded wrongly.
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
  // Listing gives the same number for every cause, whereas ReadFile tells some of them apart: it
  // reports the FIFO as 75 and a missing file as 53.
  for (const ListingFailure& c : cases) {
    const FolderListing listing = files_.ListFolder(c.path);
    ASSERT_TRUE(listing.error.has_value()) << c.path;
    EXPECT_EQ(FileErrorNumber(listing.error->kind), c.number) << c.path;
    EXPECT_EQ(listing.error->message, "パスが見つかりません。");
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
  // The limits lie on both sides of the file's ten bytes. A limit of exactly 10 takes everything
  // and is not truncated, 9 is; a limit of 0 reads nothing but still has to notice that the file
  // holds more.
  for (const auto& c : cases) {
    const FileBytes read = files_.ReadFile(At("ten.msf"), c.maxBytes);
    EXPECT_FALSE(read.error.has_value()) << c.maxBytes;
    EXPECT_EQ(read.bytes, c.bytes) << c.maxBytes;
    EXPECT_EQ(read.truncated, c.truncated) << c.maxBytes;
  }
  // An empty file is a success with no bytes, not an error and not a truncation.
  const FileBytes empty = files_.ReadFile(At("empty.msf"), 100);
  EXPECT_FALSE(empty.error.has_value());
  EXPECT_EQ(empty.bytes, "");
  EXPECT_FALSE(empty.truncated);
  EXPECT_EQ(files_.ReadFile(At("link.ini"), 100).bytes, Slurp(root_ / "robot.ini"));
}

TEST_F(FileSystemTest, ReadsALargeFileAcrossManyChunks) {
  // The size, 307207 bytes, is odd, so reading in chunks of any even size ends with a partial one.
  std::string big(300 * 1024 + 7, 'x');
  // Every 1000th byte gets a letter that depends on its position (index 0 gives 'a', index 1000
  // gives 'm' since 1000 % 26 is 12), so a chunk that is lost, repeated or swapped changes the
  // text.
  for (std::size_t i = 0; i < big.size(); i += 1000) big[i] = static_cast<char>('a' + i % 26);
  Spit(root_ / "big.msf", big);
  // The limit equals the file's size, so the reader must find the end of the file rather than take
  // a full buffer for a truncation.
  const FileBytes read = files_.ReadFile(At("big.msf"), big.size());
  EXPECT_EQ(read.bytes, big);
  EXPECT_FALSE(read.truncated);
}

// A file is read to the size the system gives, but a size of 0 ends nothing: the files of /proc
// give that size and hold text all the same.
TEST_F(FileSystemTest, ReadsAFileWhoseSizeTheSystemDoesNotGive) {
  const std::string status = "/proc/self/status";
  std::error_code error;
  // On an error file_size returns the largest value instead of 0, so either half of the condition
  // leads to the skip.
  if (fs::file_size(status, error) != 0 || error) GTEST_SKIP() << "no /proc of size 0 here";
  const FileBytes whole = files_.ReadFile(status, 1 << 20);
  EXPECT_FALSE(whole.error.has_value());
  EXPECT_FALSE(whole.truncated);
  EXPECT_TRUE(whole.bytes.starts_with("Name:")) << whole.bytes;
  EXPECT_NE(whole.bytes.find("\nPid:"), std::string::npos) << whole.bytes;
  // Truncation has to be judged by the bytes that are really there: with a limit of 5 the file
  // holds more, although its reported size of 0 says otherwise.
  const FileBytes start = files_.ReadFile(status, 5);
  EXPECT_EQ(start.bytes, "Name:");
  EXPECT_TRUE(start.truncated);
}

// A name inside the test folder and the error number expected for it. The table for ReplaceFile
// uses this type too.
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
  // The cases draw three lines: 53 when only the file itself is missing (also behind a dangling
  // link), 76 when the way to it cannot be walked (no such folder, a loop, a file used as a
  // folder), and 75 when something other than a regular file is there.
  for (const ReadFailure& c : cases) {
    const FileBytes read = files_.ReadFile(At(c.name), 100);
    ASSERT_TRUE(read.error.has_value()) << c.name;
    EXPECT_EQ(FileErrorNumber(read.error->kind), c.number) << c.name << " " << read.error->message;
    EXPECT_EQ(read.bytes, "");
  }
  EXPECT_EQ(FileErrorNumber(files_.ReadFile("", 100).error->kind), 53);
  // This device would deliver bytes without end, so it has to be refused for its kind; a read of
  // 100 bytes from it would otherwise succeed.
  EXPECT_EQ(FileErrorNumber(files_.ReadFile("/dev/zero", 100).error->kind), 75);
}

TEST_F(FileSystemTest, ReportsAFileThatMayNotBeRead) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  // The file can still be deleted in TearDown, because removing a name needs write permission on
  // the folder, not on the file.
  fs::permissions(root_ / "robot.ini", fs::perms::none);
  const FileBytes read = files_.ReadFile(At("robot.ini"), 100);
  ASSERT_TRUE(read.error.has_value());
  EXPECT_EQ(FileErrorNumber(read.error->kind), 70);
  EXPECT_EQ(read.error->message, "アクセスが拒否されました。");
}

TEST_F(FileSystemTest, ReplaceFileCreatesOrReplacesAndLeavesNoTemporaryFile) {
  const auto before = NamesIn(root_);
  EXPECT_TRUE(files_.ReplaceFile(At("robot.ini"), "new content").ok());
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "new content");
  EXPECT_TRUE(files_.ReplaceFile(At("robot.ini"), "").ok());
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "");
  // Equal lists of names show both that the target kept its name and that neither write left a
  // temporary file beside it.
  EXPECT_EQ(NamesIn(root_), before);

  EXPECT_TRUE(files_.ReplaceFile(At("fresh.ini"), "[A]\r\nk=v\r\n").ok());
  EXPECT_EQ(Slurp(root_ / "fresh.ini"), "[A]\r\nk=v\r\n");
  // Exactly one more name: the new file, and nothing that helped to make it.
  EXPECT_EQ(NamesIn(root_).size(), before.size() + 1);
}

TEST_F(FileSystemTest, ReplaceFileKeepsTheModeAndWritesThroughASymbolicLink) {
  // The mode is set on the file and the write goes through the link, so the mode to carry over is
  // the target's. The rename must also land on the target, or link.ini would turn into a regular
  // file.
  fs::permissions(root_ / "robot.ini", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(files_.ReplaceFile(At("link.ini"), "through the link").ok());
  EXPECT_TRUE(fs::is_symlink(root_ / "link.ini"));
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "through the link");
  EXPECT_EQ(fs::status(root_ / "robot.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileSystemTest, ReplaceFileReportsAPlaceItCannotWriteAndChangesNothing) {
  const ReadFailure cases[] = {{"nofolder/x.ini", 76}, {"folder.msf", 75},
                               {"folder.msf/", 75},    {"", 75},
                               {"pipe.msf", 75},       {"robot.ini/x", 76}};
  // The empty name is not an empty path here: At("") gives the test folder itself with a trailing
  // slash, so it is refused as a folder with 75. The truly empty path is tried after the loop.
  for (const ReadFailure& c : cases) {
    const auto before = NamesIn(root_);
    const FileResult<void> written = files_.ReplaceFile(At(c.name), "content");
    ASSERT_FALSE(written.ok()) << c.name;
    EXPECT_EQ(FileErrorNumber(written.failure().kind), c.number)
        << c.name << " " << written.failure().message;
    EXPECT_EQ(NamesIn(root_), before) << c.name;
  }
  // A temporary file for "folder.msf/" could have landed inside that folder, where the comparison
  // of names in root_ would not see it.
  EXPECT_EQ(NamesIn(root_ / "folder.msf"), std::vector<std::string>{"inner.msf"});
  EXPECT_TRUE(fs::is_fifo(root_ / "pipe.msf"));
  // An empty path gives 76 here, while ReadFile and LockFile report 53 for it.
  EXPECT_EQ(FileErrorNumber(files_.ReplaceFile("", "content").failure().kind), 76);
}

// The steps stand in the order of the enum, so a step's value is also its position; the count of
// consulted steps below relies on that. kCutToSize is left out because only a write in place
// consults it.
const ReplaceStep kAllSteps[] = {ReplaceStep::kCreateTemporary, ReplaceStep::kWriteContent,
                                 ReplaceStep::kFlushToDisk, ReplaceStep::kCloseTemporary,
                                 ReplaceStep::kRenameOverTarget};

TEST_F(FileSystemTest, AReplacementBrokenOffAtAnyStepLeavesTheOriginal) {
  const std::string original = Slurp(root_ / "robot.ini");
  const auto before = NamesIn(root_);
  for (ReplaceStep failing : kAllSteps) {
    std::vector<ReplaceStep> consulted;
    auto files = MakeRealFileSystem([&](ReplaceStep step) -> FileResult<void> {
      // The step is recorded before it may fail, so the failing one counts too.
      consulted.push_back(step);
      if (step == failing) return DiskFullError();
      return {};
    });
    const FileResult<void> written = files->ReplaceFile(At("robot.ini"), std::string(100000, 'n'));
    const int index = static_cast<int>(failing);
    ASSERT_FALSE(written.ok()) << index;
    EXPECT_EQ(FileErrorNumber(written.failure().kind), 61) << index;
    // Steps come in order and stop at the failure. Failing at kFlushToDisk, which has the value 2,
    // means three were consulted; a larger count would mean that work went on after the failure.
    EXPECT_EQ(consulted.size(), static_cast<std::size_t>(index + 1));
    EXPECT_EQ(Slurp(root_ / "robot.ini"), original) << index;
    EXPECT_EQ(NamesIn(root_), before) << index;  // the temporary file is gone
  }
  // A callback that refuses nothing must not hinder the write, which shows that the failures above
  // came from the refused step alone.
  auto unbroken = MakeRealFileSystem([](ReplaceStep) { return FileResult<void>(); });
  EXPECT_TRUE(unbroken->ReplaceFile(At("robot.ini"), "done").ok());
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "done");
}

// The process dies at each step, as it would at a power cut or a kill: the file keeps the old
// content, and the temporary file left behind is never taken for a robot file.
TEST_F(FileSystemTest, AProcessThatDiesMidReplacementLeavesTheOriginal) {
  const std::string original = Slurp(root_ / "robot.ini");
  const auto before = NamesIn(root_);
  for (ReplaceStep dying : kAllSteps) {
    const int index = static_cast<int>(dying);
    // The block runs in a child process, and the parent then looks at what that left on the disk.
    // Exit code 0 at the end of the block means the step was never consulted, which fails the
    // expected code 3.
    EXPECT_EXIT(
        {
          auto files = MakeRealFileSystem([dying](ReplaceStep step) -> FileResult<void> {
            // _Exit ends the process without running destructors or exit handlers, so no cleanup
            // code can remove the temporary file.
            if (step == dying) std::_Exit(3);
            return {};
          });
          static_cast<void>(files->ReplaceFile(At("robot.ini"), std::string(100000, 'n')));
          std::_Exit(0);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(Slurp(root_ / "robot.ini"), original) << index;
    std::vector<std::string> leftovers;
    for (const std::string& name : NamesIn(root_)) {
      if (std::find(before.begin(), before.end(), name) != before.end()) continue;
      EXPECT_TRUE(name.starts_with(".robot.ini.") && name.ends_with(".tmp")) << name;
      leftovers.push_back(name);
      // Removed by hand so that the next round starts from the same names and counts only its own
      // leftover.
      fs::remove(root_ / name);
    }
    // The callback runs before its step, so a death at kCreateTemporary comes before there is a
    // file to leave. At each later step, the rename included, the temporary file still has its own
    // name.
    EXPECT_EQ(leftovers.size(), dying == ReplaceStep::kCreateTemporary ? 0u : 1u) << index;
  }
}

// --- Which file a path names ---------------------------------------------------------------------

TEST_F(FileSystemTest, StatusNamesTheFileBehindEveryName) {
  fs::create_hard_link(root_ / "robot.ini", root_ / "hard.ini");
  const std::optional<PathStatus> robot = files_.Status(At("robot.ini"));
  ASSERT_TRUE(robot.has_value());
  EXPECT_EQ(robot->type, EntryType::kRegularFile);
  for (const char* name : {"link.ini", "hard.ini", "folder.msf/../robot.ini"}) {
    const std::optional<PathStatus> other = files_.Status(At(name));
    ASSERT_TRUE(other.has_value()) << name;
    EXPECT_EQ(other->identity, robot->identity) << name;
  }
  // A different file must differ; otherwise an identity that was the same for everything would
  // pass the checks above.
  EXPECT_NE(files_.Status(At("empty.msf"))->identity, robot->identity);
  // ReadFile reports the file it actually opened, so a caller can match it with a Status taken by
  // another name.
  EXPECT_EQ(files_.ReadFile(At("link.ini"), 100).identity, robot->identity);
  EXPECT_EQ(files_.Status(At("folderlink"))->type, EntryType::kFolder);
  EXPECT_EQ(files_.Status(At("pipe.msf"))->type, EntryType::kOther);
  EXPECT_EQ(files_.Status("/dev/null")->type, EntryType::kOther);
  for (const char* name : {"dangling.msf", "loop1.msf", "missing.msf", "robot.ini/x"}) {
    EXPECT_FALSE(files_.Status(At(name)).has_value()) << name;
  }
  EXPECT_FALSE(files_.Status("").has_value());
}

TEST_F(FileSystemTest, ReplaceFileThroughADanglingLinkCreatesTheFileItNames) {
  EXPECT_TRUE(files_.ReplaceFile(At("dangling.msf"), "made").ok());
  EXPECT_TRUE(fs::is_symlink(root_ / "dangling.msf"));
  EXPECT_EQ(Slurp(root_ / "nowhere"), "made");

  const auto before = NamesIn(root_);
  EXPECT_EQ(FileErrorNumber(files_.ReplaceFile(At("loop1.msf"), "x").failure().kind), 76);
  EXPECT_TRUE(fs::is_symlink(root_ / "loop1.msf"));
  EXPECT_EQ(NamesIn(root_), before);
}

// --- Temporary files that killed writers left ----------------------------------------------------

TEST_F(FileSystemTest, EveryWriteRemovesItsNamesStaleTemporaryFilesAndNoOthers) {
  // Five seconds past the limit, so the files count as stale without resting on an exact boundary.
  const auto old = fs::file_time_type::clock::now() - kStaleTemporaryAge - std::chrono::seconds(5);
  const struct {
    std::string name;
    bool old;
    bool removed;
  } leftovers[] = {
      {".robot.ini.4242-0-123456-0.tmp", true, true},
      {".robot.ini.4242-1-123457-3.tmp", false, false},  // a writer may still be at it
      {".robot.ini.notes.tmp", true, false},             // not a name of ours
      {".robot.ini.1-2-3.tmp", true, false},
      {".other.ini.4242-0-123456-0.tmp", true, false},  // another file's
      {"robot.ini.4242-0-123456-0.tmp", true, false},
  };
  // Both ways of writing have to clean up, so the whole set is tried once with ReplaceFile and
  // once under a lock.
  for (const bool locked : {false, true}) {
    for (const auto& leftover : leftovers) {
      // The files are written anew in each round, because the first round removes one of them.
      // This also gives the one meant to be young a fresh time.
      Spit(root_ / leftover.name, "half a file");
      if (leftover.old) fs::last_write_time(root_ / leftover.name, old);
    }
    const FileResult<void> written = locked ? WriteLocked(files_, At("robot.ini"), "new")
                                            : files_.ReplaceFile(At("robot.ini"), "new");
    EXPECT_TRUE(written.ok());
    for (const auto& leftover : leftovers) {
      EXPECT_EQ(fs::exists(root_ / leftover.name), !leftover.removed) << leftover.name << locked;
    }
  }
}

// --- Locking a file for a read-modify-write ------------------------------------------------------

TEST_F(FileSystemTest, LockFileRefusesWhatIsNoRegularFileAndChangesNothing) {
  const struct {
    std::string path;
    WhenMissing whenMissing;
    int number;
  } cases[] = {
      {At("folder.msf"), WhenMissing::kCreate, 75},
      {At("pipe.msf"), WhenMissing::kCreate, 75},
      {"/dev/null", WhenMissing::kCreate, 75},
      {At("missing.ini"), WhenMissing::kFail, 53},
      {At("dangling.msf"), WhenMissing::kFail, 53},
      {At("nofolder/x.ini"), WhenMissing::kCreate, 76},
      {At("loop1.msf"), WhenMissing::kCreate, 76},
      {At("robot.ini/x"), WhenMissing::kCreate, 76},
      {"", WhenMissing::kCreate, 53},
  };
  const auto before = NamesIn(root_);
  // Leave to create must not widen what can be locked: with kCreate a folder, FIFO or device is
  // still refused, and "nofolder/x.ini" does not get its folder made. The empty path gives 53 even
  // then.
  for (const auto& c : cases) {
    const FileLocking locking = files_.LockFile(c.path, c.whenMissing);
    ASSERT_FALSE(locking.ok()) << c.path;
    EXPECT_EQ(FileErrorNumber(locking.failure().kind), c.number)
        << c.path << " " << locking.failure().message;
  }
  EXPECT_EQ(NamesIn(root_), before);
  EXPECT_TRUE(fs::is_fifo(root_ / "pipe.msf"));
}

TEST_F(FileSystemTest, ALockedFileReadsItsContentAndIsWrittenOnce) {
  FileLocking locking = files_.LockFile(At("link.ini"), WhenMissing::kFail);
  ASSERT_TRUE(locking.ok());
  std::unique_ptr<LockedFile>& file = *locking;
  const FileBytes read = file->Read(5);
  EXPECT_EQ(read.bytes, "[Home");
  EXPECT_TRUE(read.truncated);
  EXPECT_EQ(read.identity, files_.Status(At("robot.ini"))->identity);
  EXPECT_EQ(file->Read(100).bytes, "[HomePosition]\r\nM0=90\r\n");  // from the start again
  EXPECT_TRUE(file->Write("first").ok());
  // One lock allows one write. The second is refused and must change nothing, which the "first"
  // read below confirms.
  EXPECT_EQ(FileErrorNumber(file->Write("second").failure().kind), 5);
  file.reset();
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "first");
  EXPECT_TRUE(fs::is_symlink(root_ / "link.ini"));
}

TEST_F(FileSystemTest, AFileTheLockCreatedGoesAgainWhenNothingIsWritten) {
  {
    // The inner block limits the lock's life: the file has to exist while this object does and be
    // gone once it is destroyed without a Write.
    const FileLocking locking = files_.LockFile(At("fresh.ini"), WhenMissing::kCreate);
    ASSERT_TRUE(locking.ok());
    EXPECT_EQ((*locking)->Read(100).bytes, "");
    EXPECT_TRUE(fs::exists(root_ / "fresh.ini"));  // the lock needs a file to hold
  }
  EXPECT_FALSE(fs::exists(root_ / "fresh.ini"));
  EXPECT_TRUE(WriteLocked(files_, At("fresh.ini"), "[A]\r\n").ok());
  EXPECT_EQ(Slurp(root_ / "fresh.ini"), "[A]\r\n");
  // Through a dangling link: the file it names is made, and the link stays.
  EXPECT_TRUE(WriteLocked(files_, At("dangling.msf"), "made").ok());
  EXPECT_TRUE(fs::is_symlink(root_ / "dangling.msf"));
  EXPECT_EQ(Slurp(root_ / "nowhere"), "made");
}

TEST_F(FileSystemTest, ALockedWriteKeepsHardLinksTogether) {
  fs::create_hard_link(root_ / "robot.ini", root_ / "hard.ini");
  // The file must keep this inode. A rename would put a new file under one name and leave the
  // other name with the old content.
  const std::uint64_t inode = Inode(root_ / "robot.ini");
  // The contents shrink the 23-byte original to 5 bytes, grow it to 200000 and then empty it, so
  // overwriting in place has to both extend and cut the file.
  for (const std::string& content :
       {std::string("short"), std::string(200000, 'l'), std::string()}) {
    EXPECT_TRUE(WriteLocked(files_, At("hard.ini"), content).ok());
    EXPECT_EQ(Slurp(root_ / "robot.ini"), content);
    EXPECT_EQ(Slurp(root_ / "hard.ini"), content);
    EXPECT_EQ(fs::hard_link_count(root_ / "robot.ini"), 2u);
    EXPECT_EQ(Inode(root_ / "hard.ini"), inode);
  }
}

// An overwrite in place that fails half way puts the old content back, in both names.
TEST_F(FileSystemTest, AFailedWriteInPlaceLeavesTheOldContent) {
  // The second name forces the write to go in place, where no untouched original stands by and the
  // old content must be put back.
  fs::create_hard_link(root_ / "robot.ini", root_ / "hard.ini");
  const std::string original = Slurp(root_ / "robot.ini");
  for (const ReplaceStep failing : {ReplaceStep::kWriteContent, ReplaceStep::kFlushToDisk}) {
    // Against an original of 23 bytes, 4 is shorter and 100000 longer, so undoing the write has to
    // cope with a new content on either side of the old length.
    for (const std::size_t size : {std::size_t{4}, std::size_t{100000}}) {
      auto files = MakeRealFileSystem([failing](ReplaceStep step) -> FileResult<void> {
        if (step == failing) return DiskFullError();
        return {};
      });
      const FileResult<void> written = WriteLocked(*files, At("robot.ini"), std::string(size, 'n'));
      ASSERT_FALSE(written.ok());
      EXPECT_EQ(FileErrorNumber(written.failure().kind), 61);
      EXPECT_EQ(Slurp(root_ / "hard.ini"), original) << static_cast<int>(failing) << " " << size;
      EXPECT_EQ(fs::hard_link_count(root_ / "robot.ini"), 2u);
    }
  }
}

// A file that cannot be cut (the device fails every truncation) takes every write in place that
// does not shrink it; one that would shrink it fails and leaves exactly the old content.
TEST_F(FileSystemTest, AWriteInPlaceThatCannotCutTheFileLeavesNoStrayBytes) {
  fs::create_hard_link(root_ / "robot.ini", root_ / "hard.ini");
  const std::string original = Slurp(root_ / "robot.ini");
  auto files = MakeRealFileSystem([](ReplaceStep step) -> FileResult<void> {
    if (step == ReplaceStep::kCutToSize) return DeviceIoError();
    return {};
  });
  // Seven bytes more than the original, 30 instead of 23, so this write needs no cut. Writing the
  // original back afterwards would have to cut from 30 to 23, and that is the step that fails.
  const std::string longer = original + "M1=45\r\n";
  EXPECT_TRUE(WriteLocked(*files, At("robot.ini"), longer).ok());
  EXPECT_EQ(Slurp(root_ / "hard.ini"), longer);
  const FileResult<void> shorter = WriteLocked(*files, At("robot.ini"), original);
  ASSERT_FALSE(shorter.ok());
  EXPECT_EQ(FileErrorNumber(shorter.failure().kind), 57);
  // The failed write may already have put its 23 bytes over the start. The full 30-byte text in
  // both names shows that the old content was restored and not mixed with the new.
  EXPECT_EQ(Slurp(root_ / "hard.ini"), longer);
  EXPECT_EQ(Slurp(root_ / "robot.ini"), longer);
}

// A folder that refuses new files (simulated: the superuser ignores modes) is no obstacle when
// the file itself may be written: the lock's write overwrites it in place.
TEST_F(FileSystemTest, ALockedWriteGoesInPlaceWhenTheFolderRefusesNewFiles) {
  const std::uint64_t inode = Inode(root_ / "robot.ini");
  auto files = MakeRealFileSystem([](ReplaceStep step) -> FileResult<void> {
    if (step == ReplaceStep::kCreateTemporary) return PermissionDeniedError();
    return {};
  });
  const auto before = NamesIn(root_);
  EXPECT_TRUE(WriteLocked(*files, At("robot.ini"), "in place").ok());
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "in place");
  // The unchanged inode shows that the write really fell back to overwriting the file and did not
  // find another way to replace it.
  EXPECT_EQ(Inode(root_ / "robot.ini"), inode);
  EXPECT_EQ(NamesIn(root_), before);
  // A plain replacement cannot do without the new file.
  EXPECT_EQ(FileErrorNumber(files->ReplaceFile(At("robot.ini"), "x").failure().kind), 70);
}

TEST_F(FileSystemTest, ALockedWriteKeepsTheOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another owner";
  ASSERT_EQ(::chown(At("robot.ini").c_str(), 4321, 8765), 0);
  fs::permissions(root_ / "robot.ini",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::uint64_t inode = Inode(root_ / "robot.ini");
  EXPECT_TRUE(WriteLocked(files_, At("robot.ini"), "by root").ok());
  struct stat info;
  ASSERT_EQ(::stat(At("robot.ini").c_str(), &info), 0);
  // Overwriting in place would keep owner, group and mode by itself. The new inode shows that they
  // were carried over to another file, which gives the checks below their meaning.
  EXPECT_NE(static_cast<std::uint64_t>(info.st_ino), inode);  // replaced, not written in place
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
  // The mask drops the file type that st_mode also holds, leaving the permission bits: 0600 for
  // the owner's read and write plus 0040 for the group's read.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "by root");
}

// The access control list a user gave the file, as the system stores it: an extended attribute.
std::string AccessControlList() {
  // Packs one entry into eight bytes, the low byte of each number first: two for the tag, two for
  // the permissions, four for the id. The id 4321 is 0x10E1 and becomes E1 10 00 00.
  const auto entry = [](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    std::string bytes;
    for (int i = 0; i < 2; ++i) bytes += static_cast<char>((tag >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i) bytes += static_cast<char>((permissions >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((id >> (8 * i)) & 0xFF);
    return bytes;
  };
  // The length 4 is given because the header contains zero bytes, at which a plain C string would
  // end. Five entries follow in ascending order of tag: the owner may read and write, user 4321,
  // the group and the mask may read, others get nothing. 0xFFFFFFFF fills the id where an entry
  // names nobody.
  return std::string("\x02\0\0\0", 4) + entry(0x01, 6, 0xFFFFFFFF) + entry(0x02, 4, 4321) +
         entry(0x04, 4, 0xFFFFFFFF) + entry(0x10, 4, 0xFFFFFFFF) + entry(0x20, 0, 0xFFFFFFFF);
}

std::optional<std::string> Attribute(const fs::path& path, const char* name) {
  // A value longer than this buffer makes getxattr fail and looks like a missing attribute. The
  // list above needs 4 + 5 * 8 = 44 bytes. The value has no terminator, so the string is built
  // from the returned size.
  char value[256];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

TEST_F(FileSystemTest, ALockedWriteKeepsExtendedAttributesAndTheAccessList) {
  const fs::path ini = root_ / "robot.ini";
  // The 6 is the length in bytes: two characters of three bytes each in UTF-8.
  if (::setxattr(ini.c_str(), "user.kanbelogen.note", "右腕", 6, 0) != 0) {
    GTEST_SKIP() << "the test folder's file system holds no extended attributes";
  }
  const std::string acl = AccessControlList();
  // A file system may hold user attributes and yet refuse access control lists, so the list is
  // checked afterwards only if it could be set.
  const bool withAcl =
      ::setxattr(ini.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  EXPECT_TRUE(WriteLocked(files_, At("robot.ini"), "new").ok());
  EXPECT_EQ(Slurp(ini), "new");
  EXPECT_EQ(Attribute(ini, "user.kanbelogen.note"), "右腕");
  if (withAcl) {
    EXPECT_EQ(Attribute(ini, "system.posix_acl_access"), acl);
  }
}

// A second writer waits while the first holds the lock, and then reads what the first wrote,
// although that came as a new file renamed over the one it was waiting for.
TEST_F(FileSystemTest, ASecondWriterWaitsForTheLockAndReadsTheFirstWritersContent) {
  FileLocking first = files_.LockFile(At("robot.ini"), WhenMissing::kFail);
  ASSERT_TRUE(first.ok());
  // Both threads touch this flag while they run, so it is atomic. secondRead can be a plain string
  // because the main thread reads it only after join.
  std::atomic<bool> secondDone{false};
  std::string secondRead;
  std::thread second([&] {
    // flock ties a lock to the opening of the file and not to the process, so a second thread that
    // opens the file itself has to wait as another program would.
    FileLocking locking = files_.LockFile(At("robot.ini"), WhenMissing::kFail);
    // If the lock is not obtained, secondRead stays empty and the comparison after join fails, so
    // the thread needs no check of its own.
    if (locking) {
      secondRead = (*locking)->Read(100).bytes;
      static_cast<void>((*locking)->Write(secondRead + "+second"));
    }
    secondDone = true;
  });
  // Gives the second thread time to reach the lock. Together with the later pause the first lock
  // is held for about 150 ms, well within the few seconds LockFile waits before it gives up.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(secondDone.load());
  EXPECT_TRUE((*first)->Write("first").ok());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(secondDone.load());  // the write alone does not release the lock
  (*first).reset();
  second.join();
  // The file the second writer was waiting for still holds the old text under its old inode.
  // Reading "first" shows that it went on to the file now at the path before it read.
  EXPECT_EQ(secondRead, "first");
  EXPECT_EQ(Slurp(root_ / "robot.ini"), "first+second");
}

}  // namespace
}  // namespace kanbelogen
