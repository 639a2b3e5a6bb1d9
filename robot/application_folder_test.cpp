/*
 * Compares ApplicationFolder with the path the test was started by, and checks JoinPath against a
 * table. The expected paths use "/", so the table fits platforms with that separator.
 */
#include "robot/application_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// program_invocation_name is how the test was started (argv[0]), a source independent of the
// one the function asks.
TEST(ApplicationFolder, IsTheFolderOfTheRunningExecutable) {
  // canonical resolves symbolic links, as the function's answer names the real file; a test
  // started through a link would otherwise compare two different folders.
  const fs::path started = fs::canonical(fs::absolute(program_invocation_name));
  const std::string folder = ApplicationFolder();
  EXPECT_EQ(fs::path(folder), started.parent_path());
  EXPECT_TRUE(fs::path(folder).is_absolute());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / started.filename()));
}

TEST(JoinPath, PutsOneSeparatorBetweenFolderAndName) {
  const struct {
    std::string folder;
    std::string name;
    std::string joined;
  } cases[] = {
      {"/opt/kanbelogen", "robot.ini", "/opt/kanbelogen/robot.ini"},
      {"/opt/kanbelogen", "", "/opt/kanbelogen/"},
      {"/opt/kanbelogen", "sub/robot.ini", "/opt/kanbelogen/sub/robot.ini"},
      {"/", "robot.ini", "/robot.ini"},
      {"/opt/ロボット", "設定.ini", "/opt/ロボット/設定.ini"},
  };
  // An empty name still gets the separator, and the root "/" gains no second one.
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder;
}

}  // namespace
}  // namespace kanbelogen
