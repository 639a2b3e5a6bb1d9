#include "system/process_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// Given a watchdog, a program that a board does not answer in time, or that stops writing
// anything, is killed and says why, long before it would end; one that keeps drawing its bar runs
// to its end.
TEST(RunProgram, AWatchdogEndsAProgramThatGetsNowhereAndNoOtherOne) {
  using Watchdog = ProgramOutcome::Watchdog;
  using std::chrono::seconds;
  const struct {
    const char* name;
    std::string script;
    UploadWatchdog watchdog;
    Watchdog ended;
  } cases[] = {
      {"no board answers",
       "echo 'avrdude: trying to sync'; exec sleep 30",
       {seconds(1), seconds(1)},
       Watchdog::kNoAnswer},
      {"it hangs while writing",
       "printf 'Writing | ####'; exec sleep 30",
       {seconds(1), seconds(1)},
       Watchdog::kStalled},
      {"it draws its bar for longer than a board takes to answer",
       "printf 'Writing | '; i=0; while [ $i -lt 30 ]; do printf '#'; sleep 0.05; i=$((i+1)); "
       "done; echo ' | 100%'",
       {seconds(1), seconds(10)},
       Watchdog::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    const ProgramOutcome outcome = RunProgram({"/bin/sh", {"-c", c.script}}, c.watchdog);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(outcome.watchdog, c.ended);
    if (c.ended == Watchdog::kNone) {
      EXPECT_TRUE(outcome.Succeeded()) << outcome.output;
      EXPECT_EQ(outcome.output, "Writing | " + std::string(30, '#') + " | 100%\n");
      continue;
    }
    EXPECT_TRUE(outcome.killed);
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_EQ(outcome.watchdogSeconds, 1);
    EXPECT_LT(took, seconds(10)) << "the program was left to its end";
    EXPECT_FALSE(outcome.output.empty()) << "what it wrote before is kept";
  }
}

/// True while process runs: it exists and has not ended (a process that ended stays a zombie
/// until whoever took it on waits for it).
bool Running(pid_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string pid, name, state;
  if (!(stat >> pid >> name >> state)) return false;
  return state != "Z" && state != "X";
}

/// True once a killed process has ended, within 2 s. A killed process closes its files before it
/// has quite ended: for a moment after its output closed, it is still seen running ("R").
bool EndsAfterItWasKilled(pid_t process) {
  for (int wait = 0; wait < 200; ++wait) {
    if (!Running(process)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

/// The process id in file once a shell has written it whole (with its line end), or 0 when none
/// comes within 20 s.
pid_t ProcessIdWrittenTo(const std::filesystem::path& file) {
  for (int wait = 0; wait < 2000; ++wait) {
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.ends_with('\n')) return std::stoi(text);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

TEST(RunProgram, AnInterruptionStopsTheProgramAndWhatItStarted) {
  const std::filesystem::path marker =
      std::filesystem::temp_directory_path() / ("interrupted-" + std::to_string(getpid()));
  std::filesystem::remove(marker);
  const InterruptionGuard guard;
  // The interruption comes once the shell ignores SIGTERM and its child runs, however long a
  // busy machine takes to get it there.
  pid_t left = 0;
  std::chrono::steady_clock::time_point interrupted;
  std::thread interrupter([&] {
    left = ProcessIdWrittenTo(marker);
    interrupted = std::chrono::steady_clock::now();
    kill(getpid(), SIGTERM);
  });
  // A shell that ignores SIGTERM, as does the program it leaves running with the output open.
  const ProgramOutcome outcome = RunProgram(
      {"/bin/sh", {"-c", "trap '' TERM; sleep 60 & echo $! > '" + marker.string() + "'; wait"}});
  const auto ended = std::chrono::steady_clock::now();
  interrupter.join();
  std::filesystem::remove(marker);
  EXPECT_TRUE(outcome.started);
  EXPECT_TRUE(outcome.killed);
  EXPECT_FALSE(outcome.Succeeded());
  EXPECT_EQ(InterruptingSignal(), SIGTERM);
  // Killed two seconds after the SIGTERM that both ignore, not left to the sleep's minute.
  EXPECT_LT(ended - interrupted, std::chrono::seconds(10));
  ASSERT_GT(left, 0) << "the shell never started its child";
  EXPECT_TRUE(EndsAfterItWasKilled(left)) << "the program's own child still runs";
}

}  // namespace
}  // namespace kanbelogen
