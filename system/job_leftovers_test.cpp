/*
 * Checks the removal on real folders under a scratch folder, with change times set back to make
 * them old or recent. One call meets leftovers, running jobs' folders and unrelated ones side by
 * side, so each survivor shows one condition that spares it. A second call leaves out the cache
 * folder.
 */
#include "system/job_leftovers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "system/scratch_folder_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::minutes;

class JobLeftoversTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch_ / "tmp");
    fs::create_directories(scratch_ / "cache");
  }

  /// A folder with a file in it, last changed `age` before now.
  fs::path Folder(const fs::path& path, std::chrono::system_clock::duration age) {
    // The file is written before the time is set back, because creating an entry in a folder
    // updates that folder's change time.
    fs::create_directories(path);
    std::ofstream(path / "sketch.ino") << "x";
    const auto then = std::chrono::file_clock::now() - age;
    fs::last_write_time(path, then);
    return path;
  }

  ScratchFolder scratch_{"job-leftovers"};
};

TEST_F(JobLeftoversTest, RemovesWhatAKilledJobOfThisUserLeftLongAgoAndNothingElse) {
  const fs::path tmp = scratch_ / "tmp";
  const fs::path cache = scratch_ / "cache";
  const fs::path killedBuild = Folder(tmp / "kanbelogen-upload-k9abc", hours(2));
  const fs::path killedCore = Folder(cache / "atmega328p-0123.partial-k9abc", hours(3));
  const fs::path runningBuild = Folder(tmp / "kanbelogen-upload-live", minutes(5));
  // One minute short of kLeftoverAge, so it must stay.
  const fs::path runningCore = Folder(cache / "atmega328p-0123.partial-live", minutes(59));
  // Old enough, but without ".partial-" in its name: age alone removes nothing.
  const fs::path cachedCore = Folder(cache / "atmega328p-0123", hours(100));
  const fs::path otherProgram = Folder(tmp / "another-program", hours(100));
  // The partial mark counts only in the cache folder; in the temporary folder the prefix decides.
  const fs::path partialInTemporary = Folder(tmp / "x.partial-1", hours(100));
  fs::path othersBuild;
  // Giving a folder to another user needs root. Otherwise othersBuild stays empty and its check
  // below is skipped.
  if (geteuid() == 0) {
    othersBuild = Folder(tmp / "kanbelogen-upload-others", hours(2));
    ASSERT_EQ(lchown(othersBuild.c_str(), 65534, 65534), 0);
  }
  // A link named as a build folder is removed itself, never what it names.
  const fs::path link = tmp / "kanbelogen-upload-link";
  fs::create_directory_symlink(cachedCore, link);
  // A new link carries the present time, so its own time is set back two hours. Without
  // AT_SYMLINK_NOFOLLOW the time of cachedCore would change instead.
  const timespec twoHoursAgo{time(nullptr) - 2 * 3600, 0};
  const timespec times[2] = {twoHoursAgo, twoHoursAgo};
  ASSERT_EQ(utimensat(AT_FDCWD, link.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

  RemoveJobLeftovers(tmp.string(), cache.string(), std::chrono::system_clock::now());
  EXPECT_FALSE(fs::exists(killedBuild));
  EXPECT_FALSE(fs::exists(killedCore));
  EXPECT_TRUE(fs::exists(runningBuild / "sketch.ino"));
  EXPECT_TRUE(fs::exists(runningCore / "sketch.ino"));
  // is_symlink looks at the link itself, whereas exists would follow it to cachedCore.
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(cachedCore / "sketch.ino"));
  EXPECT_TRUE(fs::exists(otherProgram / "sketch.ino"));
  EXPECT_TRUE(fs::exists(partialInTemporary / "sketch.ino"));
  if (!othersBuild.empty()) {
    EXPECT_TRUE(fs::exists(othersBuild / "sketch.ino"));
  }

  // Without a cache folder only the temporary folder is looked at.
  const fs::path later = Folder(cache / "atmega328p-0123.partial-late", hours(2));
  // The folder is two hours old and named as a leftover, so only the missing cache folder can
  // spare it.
  RemoveJobLeftovers(tmp.string(), std::nullopt, std::chrono::system_clock::now());
  EXPECT_TRUE(fs::exists(later));
}

}  // namespace
}  // namespace kanbelogen
