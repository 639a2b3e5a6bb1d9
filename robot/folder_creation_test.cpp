// The folders the machine's file system makes for what the program writes: a sketch's folder
// and its parents, a build's temporary folder of its own, and their removal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "robot/fake_file_system.h"
#include "robot/file_system.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// Points TMPDIR at a folder inside the test's own scratch folder, so that the temporary folders
// made by the real file system land there and go with it. The variable belongs to the whole
// process, which is why it is put back after each test.
class FolderCreationTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs that go on at the same time out of each other's
    // folders.
    scratch_ =
        fs::temp_directory_path() / ("folder-creation-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ / "tmp");
    // The old value is copied, because setenv may invalidate the pointer from getenv. An unset
    // variable is kept as an empty string, which TearDown takes as the sign to unset it again.
    previousTemporary_ = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", (scratch_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    if (previousTemporary_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", previousTemporary_.c_str(), 1);
    }
    fs::remove_all(scratch_);
  }

  fs::path scratch_;
  std::string previousTemporary_;
  FileSystem& files_ = RealFileSystem();
};

TEST_F(FolderCreationTest, MakesAFolderWithItsParentsAndRefusesAFileInTheWay) {
  EXPECT_TRUE(files_.CreateFolder((scratch_ / "a" / "b" / "c").string()).ok());
  EXPECT_TRUE(fs::is_directory(scratch_ / "a" / "b" / "c"));
  EXPECT_TRUE(files_.CreateFolder((scratch_ / "a" / "b").string()).ok());  // there already
  std::ofstream(scratch_ / "file") << "x";
  // Here a file stands where a parent folder is needed; the next call names the file itself, and
  // only there is the kind of failure checked.
  const auto blocked = files_.CreateFolder((scratch_ / "file" / "sub").string());
  ASSERT_FALSE(blocked.ok());
  const auto itself = files_.CreateFolder((scratch_ / "file").string());
  ASSERT_FALSE(itself.ok());
  EXPECT_EQ(itself.failure().kind, FileErrorKind::kInvalidPath);
}

TEST_F(FolderCreationTest, ATemporaryFolderIsNewPrivateAndNeverOneThatWasThere) {
  std::set<std::string> made;
  for (int i = 0; i < 20; ++i) {
    const FileResult<std::string> created = files_.CreateTemporaryFolder("kanbelogen-upload-");
    ASSERT_TRUE(created.ok()) << created.failure().message;
    const std::string& folder = *created;
    // insert gives false for a path already in the set, so a folder handed out twice within the 20
    // rounds fails here.
    EXPECT_TRUE(made.insert(folder).second) << folder;
    EXPECT_EQ(fs::path(folder).parent_path(), scratch_ / "tmp");
    EXPECT_TRUE(fs::path(folder).filename().string().starts_with("kanbelogen-upload-"));
    // lstat does not follow links, so a symbolic link to a folder would not pass for a folder.
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask takes in the set-id and sticky bits beside the permissions, so the mode must be
    // exactly 0700. A plain mkdir with mode 0777 under a umask of 022 would give 0755 and fail.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_TRUE(fs::is_empty(folder));
  }
  // A folder that cannot be made in is said, not taken for made.
  setenv("TMPDIR", (scratch_ / "missing").c_str(), 1);
  // Nothing creates "missing", and the call must not create it on its own to succeed.
  EXPECT_FALSE(files_.CreateTemporaryFolder("kanbelogen-upload-").ok());
}

TEST_F(FolderCreationTest, RemovingAFolderRemovesLinksInItButNotWhatTheyName) {
  // This folder lies outside the doomed one and is joined to it only by the link, so a removal
  // that followed links would take the file in it.
  const fs::path kept = scratch_ / "kept";
  fs::create_directories(kept);
  std::ofstream(kept / "precious") << "keep me";
  const fs::path doomed = scratch_ / "doomed";
  fs::create_directories(doomed / "deep");
  std::ofstream(doomed / "deep" / "file") << "x";
  fs::create_directory_symlink(kept, doomed / "link");
  EXPECT_TRUE(files_.RemoveFolder(doomed.string()).ok());
  EXPECT_FALSE(fs::exists(doomed));
  EXPECT_TRUE(fs::exists(kept / "precious"));
  EXPECT_TRUE(files_.RemoveFolder(doomed.string()).ok());  // nothing there: done
}

// Checks that the fake keeps the same rules as the real file system, since other tests rely on it:
// a file in the way is refused, parents are made too, and removal takes the whole tree but not its
// neighbour. Its numbering makes the names predictable.
TEST(FakeFolderCreation, MakesNumberedTemporaryFoldersAndRemovesWholeTrees) {
  FakeFileSystem files;
  EXPECT_EQ(files.CreateTemporaryFolder("build-"), FileResult<std::string>("/tmp/build-1"));
  EXPECT_EQ(files.CreateTemporaryFolder("build-"), FileResult<std::string>("/tmp/build-2"));
  files.AddFile("/tmp/build-1/sketch.ino", "x");
  EXPECT_EQ(files.CreateFolder("/tmp/build-1/sketch.ino/sub").failure().kind,
            FileErrorKind::kInvalidPath);
  EXPECT_TRUE(files.CreateFolder("/home/u/Arduino/walk").ok());
  EXPECT_TRUE(files.IsFolder("/home/u/Arduino"));
  EXPECT_TRUE(files.RemoveFolder("/tmp/build-1").ok());
  EXPECT_FALSE(files.IsRegularFile("/tmp/build-1/sketch.ino"));
  EXPECT_FALSE(files.IsFolder("/tmp/build-1"));
  EXPECT_TRUE(files.IsFolder("/tmp/build-2"));
}

}  // namespace
}  // namespace kanbelogen
