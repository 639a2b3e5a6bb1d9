#include "cli/program_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kanbelogen {
namespace {

std::string Joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += " " + argument;
  return text.empty() ? "(none)" : text;
}

TEST(NeedsWindowProgram, OnlyTheWindowChartsAndPlaysNeedTheToolkit) {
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NeedsWindowProgram(c.arguments), c.needsWindow) << Joined(c.arguments);
  }
}

}  // namespace
}  // namespace kanbelogen
