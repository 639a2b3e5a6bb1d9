#include "cli/program_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "robot/fake_file_system.h"

namespace kanbelogen {
namespace {

std::string Joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += " " + argument;
  return text.empty() ? "(none)" : text;
}

class ProgramDispatchTest : public testing::Test {
 protected:
  void SetUp() override {
    files.AddFolder("/home/user/robot");
    files.AddFile("/home/user/robot/walk.msf", "0+20\r\n");
    // Folders of the working folder, one named like a subcommand.
    files.AddFolder("examples");
    files.AddFolder("convert");
    files.AddFile("bow.msf", "S10\r\n");
  }
  FakeFileSystem files;
};

TEST_F(ProgramDispatchTest, OnlyTheWindowChartsAndPlaysNeedTheToolkit) {
  struct Case {
    std::vector<std::string> arguments;
    bool needsWindow;
  };
  const Case cases[] = {
      {{}, true},
      {{"timing", "--svg", "out.svg", "walk.msf"}, true},
      {{"timing", "--png=out.png", "--no-robot", "-"}, true},
      {{"timing", "--svg", "a.svg", "--png", "b.png", "walk.msf"}, true},
      {{"play", "--port", "/dev/ttyUSB0", "--baud", "9600", "walk.msf"}, true},
      {{"play", "--wireless", "--port=COM3", "--baud=115200", "--no-robot", "-"}, true},
      {{"pose", "--port", "COM3", "--baud", "9600", "walk.msf", "4"}, true},
      // A pose written out needs no port.
      {{"pose", "--dry-run", "walk.msf", "4"}, false},
      {{"pose", "--dry-run", "--port", "COM3", "--baud", "9600", "walk.msf", "4"}, false},
      {{"timing", "walk.msf"}, false},
      {{"convert", "--wireless", "walk.msf"}, false},
      {{"check", "examples"}, false},
      {{"--version"}, false},
      {{"--help"}, false},
      {{"timing", "--help"}, false},
      // Usage errors are the command line's to report, even when they name a chart.
      {{"timing", "--svg"}, false},
      {{"timing", "--svg", "out.svg"}, false},
      {{"play", "walk.msf"}, false},
      {{"play", "--help"}, false},
      {{"draw"}, false},
      {{""}, false},
      // A folder or a motion file to open in the window.
      {{"examples"}, true},
      {{"/home/user/robot/walk.msf"}, true},
      {{"./convert"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NeedsWindowProgram(c.arguments, files), c.needsWindow) << Joined(c.arguments);
  }
}

TEST_F(ProgramDispatchTest, PathsGoToTheWindowAndSubcommandsStaySubcommands) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {{"examples"}, {"examples"}},
      {{"bow.msf"}, {"bow.msf"}},
      {{"/home/user/robot"}, {"/home/user/robot"}},
      {{"/home/user/robot/walk.msf", "/home/user/robot"},
       {"/home/user/robot/walk.msf", "/home/user/robot"}},
      // A path the window then reports as no folder: it was meant as one.
      {{"/home/user/missing"}, {"/home/user/missing"}},
      {{"./convert"}, {"./convert"}},
      {{"convert/"}, {"convert/"}},
      // A folder named like a subcommand, without a separator, is the subcommand.
      {{"convert"}, {}},
      {{"convert", "examples/walk.msf"}, {}},
      {{"help"}, {}},
      {{"check", "examples"}, {}},
      {{"missing.msf"}, {}},
      {{"--robot", "examples"}, {}},
      {{"-"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowPaths(c.arguments, files), c.paths) << Joined(c.arguments);
  }
}

TEST(IsCommandWord, NamesTheSubcommandsAndHelpOnly) {
  for (const char* word :
       {"help", "convert", "check", "timing", "upload", "boards", "play", "pose"}) {
    EXPECT_TRUE(IsCommandWord(word)) << word;
  }
  for (const char* word :
       {"Convert", "draw", "examples", "", "convert2", "walk.msf", "-", "--help", "--version"}) {
    EXPECT_FALSE(IsCommandWord(word)) << word;
  }
}

}  // namespace
}  // namespace kanbelogen
