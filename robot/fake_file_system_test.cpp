/*
 * Checks the in-memory file system on its own, so that tests built on it can rely on its listings,
 * error kinds, injected failures, identities and locks. Each test sets up its own instance, then
 * compares what the operations return with the state seen through FileContent, Status or the call
 * counters. Nothing touches the disk.
 */
#include "robot/fake_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kanbelogen {
namespace {

// Keeps the order of the listing, because that order is itself under test.
std::vector<std::string> Names(const FolderListing& listing) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : listing.entries) names.push_back(entry.name);
  return names;
}

// The names are added unsorted on purpose: a listing that sorted them would put "Bow.msf" first.
// "deep.msf" lies one level lower and must not appear.
TEST(FakeFileSystemTest, ListsOnlyTheDirectEntriesInTheOrderOfAdding) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/walk.msf", "W");
  fileSystem.AddFolder("/robot/sub");
  fileSystem.AddFile("/robot/sub/deep.msf", "D");
  fileSystem.AddOther("/robot/fifo");
  fileSystem.AddFile("/robot/Bow.msf", "B");
  fileSystem.AddFile("/robot/walk.msf", "W2");  // replaced, not listed twice

  // The slash at the end must make no difference, neither in finding the folder nor in the child
  // paths checked below.
  const FolderListing listing = fileSystem.ListFolder("/robot/");
  EXPECT_FALSE(listing.error.has_value());
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"walk.msf", "sub", "fifo", "Bow.msf"}));
  ASSERT_EQ(listing.entries.size(), 4u);
  EXPECT_EQ(listing.entries[0].path, "/robot/walk.msf");
  EXPECT_EQ(listing.entries[0].type, EntryType::kRegularFile);
  EXPECT_EQ(listing.entries[1].type, EntryType::kFolder);
  EXPECT_EQ(listing.entries[2].type, EntryType::kOther);
  EXPECT_EQ(fileSystem.FileContent("/robot/walk.msf"), "W2");
  // FileContent looks at the node directly, so only the one ListFolder call is counted.
  EXPECT_EQ(fileSystem.ListCount(), 1);
}

TEST(FakeFileSystemTest, KindsOfPath) {
  FakeFileSystem fileSystem;
  // "/robot" is never added by name; it comes into being as the parent of this file.
  fileSystem.AddFile("/robot/walk.msf", "");
  fileSystem.AddOther("/robot/fifo");
  EXPECT_TRUE(fileSystem.IsFolder("/robot"));
  EXPECT_TRUE(fileSystem.IsFolder("/"));
  EXPECT_FALSE(fileSystem.IsFolder("/robot/walk.msf"));
  EXPECT_TRUE(fileSystem.IsRegularFile("/robot/walk.msf"));
  // The empty path, a folder, a special entry and a missing path all have to be refused.
  for (const char* path : {"", "/robot", "/robot/fifo", "/missing"}) {
    EXPECT_FALSE(fileSystem.IsRegularFile(path)) << path;
  }
  // A path that exists but is no folder reports the same kind of error as a missing one.
  for (const char* path : {"", "/missing", "/robot/walk.msf", "/robot/fifo"}) {
    const FolderListing listing = fileSystem.ListFolder(path);
    ASSERT_TRUE(listing.error.has_value()) << path;
    EXPECT_EQ(listing.error->kind, FileErrorKind::kPathNotFound) << path;
  }
}

// Each injected failure is tried against an entry that exists, so the errors can come only from
// the injection.
TEST(FakeFileSystemTest, InjectedFailures) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/walk.msf", "0123456789");
  fileSystem.AddFile("/robot/robot.ini", "old");
  fileSystem.FailListing("/robot", DeviceIoError());
  fileSystem.FailReading("/robot/walk.msf", 4, PermissionDeniedError());
  fileSystem.FailReplacing("/robot/robot.ini", DiskFullError());

  const FolderListing listing = fileSystem.ListFolder("/robot");
  // The failing listing still delivers both files, as a caller may have to deal with entries and
  // an error together.
  EXPECT_EQ(listing.entries.size(), 2u);
  ASSERT_TRUE(listing.error.has_value());
  EXPECT_EQ(listing.error->kind, FileErrorKind::kDeviceIo);

  // The limit of 100 lies beyond the failure point of 4, so the first four bytes arrive together
  // with the error.
  const FileBytes partial = fileSystem.ReadFile("/robot/walk.msf", 100);
  EXPECT_EQ(partial.bytes, "0123");
  ASSERT_TRUE(partial.error.has_value());
  EXPECT_EQ(partial.error->kind, FileErrorKind::kPermissionDenied);
  // A read that stops before the failure point never meets it.
  const FileBytes start = fileSystem.ReadFile("/robot/walk.msf", 3);
  EXPECT_EQ(start.bytes, "012");
  EXPECT_TRUE(start.truncated);
  EXPECT_FALSE(start.error.has_value());
  // Both reads count, the failed one included.
  EXPECT_EQ(fileSystem.ReadCount("/robot/walk.msf"), 2);

  const auto replaced = fileSystem.ReplaceFile("/robot/robot.ini", "new");
  ASSERT_FALSE(replaced.ok());
  EXPECT_EQ(replaced.failure().kind, FileErrorKind::kDiskFull);
  // The failed replacement must leave the old bytes in place.
  EXPECT_EQ(fileSystem.FileContent("/robot/robot.ini"), "old");
}

TEST(FakeFileSystemTest, ReadsAndReplacesFiles) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/walk.msf", "0123456789");
  // The limit equals the size of the file, the edge at which a read is still complete and not
  // truncated.
  const FileBytes whole = fileSystem.ReadFile("/robot/walk.msf", 10);
  EXPECT_EQ(whole.bytes, "0123456789");
  EXPECT_FALSE(whole.truncated);

  // The three kinds in turn: the folder exists but the file does not, the folder is missing as
  // well, and the path names a folder.
  EXPECT_EQ(fileSystem.ReadFile("/robot/missing.msf", 10).error->kind, FileErrorKind::kNotFound);
  EXPECT_EQ(fileSystem.ReadFile("/nowhere/walk.msf", 10).error->kind, FileErrorKind::kPathNotFound);
  EXPECT_EQ(fileSystem.ReadFile("/robot", 10).error->kind, FileErrorKind::kInvalidPath);

  // Replacing a file that does not exist creates it, provided its folder exists.
  EXPECT_TRUE(fileSystem.ReplaceFile("/robot/new.ini", "[A]").ok());
  EXPECT_EQ(fileSystem.FileContent("/robot/new.ini"), "[A]");
  EXPECT_FALSE(fileSystem.ReplaceFile("/nowhere/new.ini", "[A]").ok());
  EXPECT_FALSE(fileSystem.ReplaceFile("/robot", "[A]").ok());
  // The refused replacement must not have turned the folder into a file.
  EXPECT_EQ(fileSystem.FileContent("/robot"), std::nullopt);
}

// Identity has to be the same whether it comes from Status or from ReadFile, differ between files,
// and change when a file is replaced, even though the path stays the same.
TEST(FakeFileSystemTest, TellsFilesApartByIdentityAndANewFileByANewOne) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/walk.msf", "0+1");
  fileSystem.AddFile("/robot/bow.msf", "0+2");
  fileSystem.AddOther("/robot/pipe");
  // A copy of the status, so the old identity is still at hand after the replacement below.
  const std::optional<PathStatus> walk = fileSystem.Status("/robot/walk.msf");
  ASSERT_TRUE(walk.has_value());
  EXPECT_EQ(walk->type, EntryType::kRegularFile);
  EXPECT_EQ(fileSystem.ReadFile("/robot/walk.msf", 10).identity, walk->identity);
  EXPECT_NE(fileSystem.Status("/robot/bow.msf")->identity, walk->identity);
  EXPECT_EQ(fileSystem.Status("/robot/")->type, EntryType::kFolder);
  EXPECT_EQ(fileSystem.Status("/robot/pipe")->type, EntryType::kOther);
  EXPECT_FALSE(fileSystem.Status("/robot/missing").has_value());
  ASSERT_TRUE(fileSystem.ReplaceFile("/robot/walk.msf", "0+3").ok());
  EXPECT_NE(fileSystem.Status("/robot/walk.msf")->identity, walk->identity);
}

// Covers a lock's whole life: reading, the single write, an injected write failure, the refusals
// of LockFile, and the fate of a file that the lock itself created.
TEST(FakeFileSystemTest, LocksFilesForEditingWithTheInjectedFailures) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/robot.ini", "old");
  fileSystem.AddFile("/robot/full.ini", "old");
  fileSystem.FailReplacing("/robot/full.ini", DiskFullError());
  fileSystem.AddOther("/robot/pipe");
  {
    // The inner block ends the lock before the content is checked, so its destructor has run and
    // must have left the written file alone.
    FileLocking locking = fileSystem.LockFile("/robot/robot.ini", WhenMissing::kFail);
    ASSERT_TRUE(locking.ok());
    LockedFile& file = **locking;
    EXPECT_EQ(file.Read(10).bytes, "old");
    EXPECT_TRUE(file.Write("new").ok());
    // The second write is refused, and the content checked after the block is still that of the
    // first.
    EXPECT_EQ(file.Write("again").failure().kind, FileErrorKind::kInvalidArgument);
  }
  EXPECT_EQ(fileSystem.FileContent("/robot/robot.ini"), "new");
  {
    // Taking the lock succeeds although replacing is set to fail; the failure shows up only in
    // Write.
    FileLocking locking = fileSystem.LockFile("/robot/full.ini", WhenMissing::kFail);
    ASSERT_TRUE(locking.ok());
    EXPECT_EQ((*locking)->Write("new").failure().kind, FileErrorKind::kDiskFull);
  }
  EXPECT_EQ(fileSystem.FileContent("/robot/full.ini"), "old");
  EXPECT_EQ(fileSystem.LockFile("/robot/missing.ini", WhenMissing::kFail).failure().kind,
            FileErrorKind::kNotFound);
  // kCreate creates the file but not a missing folder above it.
  EXPECT_EQ(fileSystem.LockFile("/nowhere/x.ini", WhenMissing::kCreate).failure().kind,
            FileErrorKind::kPathNotFound);
  EXPECT_EQ(fileSystem.LockFile("/robot/pipe", WhenMissing::kCreate).failure().kind,
            FileErrorKind::kInvalidPath);
  // The empty path is refused even with kCreate, so no nameless entry appears in the root.
  EXPECT_EQ(fileSystem.LockFile("", WhenMissing::kCreate).failure().kind,
            FileErrorKind::kPathNotFound);
  // A file the lock created and nobody wrote goes again.
  ASSERT_TRUE(fileSystem.LockFile("/robot/new.ini", WhenMissing::kCreate).ok());
  EXPECT_EQ(fileSystem.FileContent("/robot/new.ini"), std::nullopt);
  // Only "robot.ini", "full.ini" and "pipe" are left, so the name of the unwritten file has gone
  // from the folder's list too.
  EXPECT_EQ(fileSystem.ListFolder("/robot").entries.size(), 3u);
  // The lock is a temporary that lives until the write is done. Since the write succeeded, its end
  // keeps the file this time.
  ASSERT_TRUE((*fileSystem.LockFile("/robot/new.ini", WhenMissing::kCreate))->Write("[A]").ok());
  EXPECT_EQ(fileSystem.FileContent("/robot/new.ini"), "[A]");
}

}  // namespace
}  // namespace kanbelogen
