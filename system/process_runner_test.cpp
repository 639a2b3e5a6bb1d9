#include "system/process_runner.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kanbelogen {
namespace {

TEST(RunProgram, PassesEachArgumentAsItIsWithoutAShell) {
  const ProgramOutcome outcome =
      RunProgram({"printf", {"[%s]", "a b", "*", "$HOME", "'quoted'", "x;y", ""}});
  ASSERT_TRUE(outcome.Succeeded()) << outcome.output;
  EXPECT_EQ(outcome.output, "[a b][*][$HOME]['quoted'][x;y][]");
}

TEST(RunProgram, CollectsBothOutputsAndTheExitStatus) {
  const ProgramOutcome outcome =
      RunProgram({"/bin/sh", {"-c", "echo out; echo err >&2; echo more; exit 3"}});
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.killed);
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_FALSE(outcome.Succeeded());
  EXPECT_EQ(outcome.output, "out\nerr\nmore\n");
}

TEST(RunProgram, GivesTheProgramAnEmptyStandardInput) {
  const ProgramOutcome outcome = RunProgram({"cat", {}});
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_EQ(outcome.output, "");
}

TEST(RunProgram, TellsAMissingProgramFromAKilledOne) {
  const ProgramOutcome missing = RunProgram({"kanbelogen-no-such-program", {"x"}});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.startError, ENOENT);
  EXPECT_FALSE(missing.Succeeded());

  const ProgramOutcome killed = RunProgram({"/bin/sh", {"-c", "kill -KILL $$"}});
  EXPECT_TRUE(killed.started);
  EXPECT_TRUE(killed.killed);
  EXPECT_FALSE(killed.Succeeded());
}

}  // namespace
}  // namespace kanbelogen
