// The program's arguments as it sees them, against the ones CTest started it with (listed, one
// a line, in the file KANBELOGEN_EXPECTED_ARGUMENTS). On Windows this test has no manifest, so
// its ANSI code page is the system's: under the test's Wine that is code page 932, in which argv
// holds Japanese names as Shift-JIS bytes and the other names not at all.

#include "app/program_arguments.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace kanbelogen {
namespace {

int gArgc = 0;
char** gArgv = nullptr;

std::vector<std::string> ExpectedArguments() {
  std::ifstream in(KANBELOGEN_EXPECTED_ARGUMENTS, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ProgramArguments, AreTheStartedOnesInUtf8) {
  const std::vector<std::string> expected = ExpectedArguments();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ProgramArguments(gArgc, gArgv), expected);
}

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  kanbelogen::gArgc = argc;
  kanbelogen::gArgv = argv;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
