#include "system/core_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "system/scratch_folder_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

class CoreCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch_ / "tmp");
    temporary_.emplace("TMPDIR", (scratch_ / "tmp").c_str());
  }

  /// The environment of a user with these variables alone.
  static EnvironmentLookup Only(std::map<std::string, std::string> variables) {
    return [variables](const char* name) {
      const auto found = variables.find(name);
      return found == variables.end() ? std::string() : found->second;
    };
  }

  static unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  /// The folder of this user's own in the temporary folder, without HOME or XDG_CACHE_HOME.
  fs::path OwnTemporaryFolder() const {
    return scratch_ / "tmp" / ("kanbelogen-cache-" + std::to_string(geteuid()));
  }

  ScratchFolder scratch_{"core-cache"};
  std::optional<ScopedEnvironment> temporary_;
};

TEST_F(CoreCacheTest, LivesInTheUsersCacheFolderMadeForThisUserAlone) {
  const fs::path xdg = scratch_ / "xdg";
  EXPECT_EQ(PrivateCoreCacheFolder(Only({{"XDG_CACHE_HOME", xdg.string()}, {"HOME", "/h"}})),
            (xdg / "kanbelogen" / "arduino-core").string());
  EXPECT_EQ(ModeOf(xdg / "kanbelogen"), 0700u);
  EXPECT_EQ(ModeOf(xdg / "kanbelogen" / "arduino-core"), 0700u);
  const fs::path home = scratch_ / "home";
  EXPECT_EQ(PrivateCoreCacheFolder(Only({{"HOME", home.string()}})),
            (home / ".cache" / "kanbelogen" / "arduino-core").string());
  // A folder of an earlier version, made with the umask's 0755, belongs to the user and no one
  // else may write in it: it stays in use.
  fs::permissions(home / ".cache" / "kanbelogen", fs::perms(0755));
  EXPECT_TRUE(PrivateCoreCacheFolder(Only({{"HOME", home.string()}})).has_value());
  // Without either, a folder of this user's own in the temporary folder.
  EXPECT_EQ(PrivateCoreCacheFolder(Only({})), (OwnTemporaryFolder() / "arduino-core").string());
  EXPECT_EQ(ModeOf(OwnTemporaryFolder()), 0700u);
}

// The folder another user can make first in a shared temporary folder is never used: a core
// planted in it would be linked into every sketch.
TEST_F(CoreCacheTest, AFolderThatAnotherUserCouldHavePlantedIsNotUsed) {
  const fs::path own = OwnTemporaryFolder();
  const fs::path planted = scratch_ / "planted";
  fs::create_directories(planted / "arduino-core");
  fs::permissions(planted, fs::perms(0700));
  fs::permissions(planted / "arduino-core", fs::perms(0700));

  // Writable by others.
  fs::create_directories(own / "arduino-core");
  fs::permissions(own, fs::perms(0777));
  EXPECT_EQ(PrivateCoreCacheFolder(Only({})), std::nullopt);
  fs::permissions(own, fs::perms(0700));
  fs::permissions(own / "arduino-core", fs::perms(0775));
  EXPECT_EQ(PrivateCoreCacheFolder(Only({})), std::nullopt);
  fs::remove_all(own);

  // A link to a folder elsewhere, even one of this user's.
  fs::create_directory_symlink(planted, own);
  EXPECT_EQ(PrivateCoreCacheFolder(Only({})), std::nullopt);
  fs::remove(own);

  // Another user's: only the superuser can give a folder away to show it.
  if (geteuid() == 0) {
    fs::create_directories(own / "arduino-core");
    fs::permissions(own, fs::perms(0700));
    ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
    EXPECT_EQ(PrivateCoreCacheFolder(Only({})), std::nullopt);
    ASSERT_EQ(chown(own.c_str(), 0, 0), 0);
    ASSERT_EQ(chown((own / "arduino-core").c_str(), 65534, 65534), 0);
    EXPECT_EQ(PrivateCoreCacheFolder(Only({})), std::nullopt);
    fs::remove_all(own);
  }

  // The same checks hold in the user's cache folder.
  const fs::path xdg = scratch_ / "xdg";
  fs::create_directories(xdg / "kanbelogen");
  fs::permissions(xdg / "kanbelogen", fs::perms(0777));
  EXPECT_EQ(PrivateCoreCacheFolder(Only({{"XDG_CACHE_HOME", xdg.string()}})), std::nullopt);
  // A file in the way is no folder.
  std::ofstream(own) << "x";
  EXPECT_EQ(PrivateCoreCacheFolder(Only({})), std::nullopt);
}

}  // namespace
}  // namespace kanbelogen
