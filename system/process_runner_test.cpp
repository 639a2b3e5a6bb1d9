#include "system/process_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "system/interruption.h"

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

/// True while process runs: it exists and has not ended (a process that ended stays a zombie
/// until whoever took it on waits for it).
bool Running(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string pid, name, state;
  if (!(stat >> pid >> name >> state)) return false;
  return state != "Z" && state != "X";
}

TEST(RunProgram, AnInterruptionStopsTheProgramAndWhatItStarted) {
  const std::filesystem::path marker =
      std::filesystem::temp_directory_path() / ("interrupted-" + std::to_string(getpid()));
  const InterruptionGuard guard;
  std::thread interrupter([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(getpid(), SIGTERM);
  });
  const auto start = std::chrono::steady_clock::now();
  // A shell that ignores SIGTERM, as does the program it leaves running with the output open.
  const ProgramOutcome outcome = RunProgram(
      {"/bin/sh", {"-c", "trap '' TERM; sleep 60 & echo $! > '" + marker.string() + "'; wait"}});
  const auto took = std::chrono::steady_clock::now() - start;
  interrupter.join();
  EXPECT_TRUE(outcome.started);
  EXPECT_TRUE(outcome.killed);
  EXPECT_FALSE(outcome.Succeeded());
  EXPECT_EQ(InterruptingSignal(), SIGTERM);
  EXPECT_LT(took, std::chrono::seconds(10));
  pid_t left = 0;
  std::ifstream(marker) >> left;
  std::filesystem::remove(marker);
  ASSERT_GT(left, 0);
  EXPECT_FALSE(Running(left)) << "the program's own child still runs";
}

}  // namespace
}  // namespace kanbelogen
