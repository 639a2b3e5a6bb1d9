/*
 * Runs a small echo program as a child and checks what RunProgram reports of it: the start, the
 * exit status, the collected output and the watchdog's verdict. The expected output has each
 * argument in brackets, then a line about stdin and a line "error", and where a status is checked
 * it equals the number of arguments. Each test starts its own children, but one of them changes
 * PATH for the whole process while it runs.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "system/process_runner.h"

namespace kanbelogen {
namespace {

// The program that prints its arguments (argument_echo_for_test_windows.cpp), in a folder with a
// Japanese name and a blank.
const std::string kEcho = KANBELOGEN_ARGUMENT_ECHO;

TEST(RunProgramOnWindows, PassesEveryArgumentWholeAndCollectsBothStreamsAndTheStatus) {
  // Windows hands a child one command line, which it splits again, so the list holds words that
  // suffer from poor quoting: an empty one, blanks, quotes, backslashes before a quote or at the
  // end, and text outside ASCII.
  const ProgramCall call{kEcho,
                         {"-c", "", "C:\\ロボット フォルダ\\歩く.ino", "say \"hi\"", "a\\\\\"b",
                          "C:\\a b\\", "-DNAME=\"x\"", "é😀한", "tab\there"}};
  const ProgramOutcome outcome = RunProgram(call);
  ASSERT_TRUE(outcome.started) << outcome.startError;
  EXPECT_FALSE(outcome.killed);
  EXPECT_EQ(outcome.exitCode, 9);
  EXPECT_EQ(outcome.output,
            "[-c]\n[]\n[C:\\ロボット フォルダ\\歩く.ino]\n[say \"hi\"]\n[a\\\\\"b]\n[C:\\a b\\]\n"
            "[-DNAME=\"x\"]\n[é😀한]\n[tab\there]\nstdin 0\nerror\n");
  // Started and not killed, yet no success, because the status is 9.
  EXPECT_FALSE(outcome.Succeeded());
}

TEST(RunProgramOnWindows, FindsAProgramWithoutAFolderOnPath) {
  const std::filesystem::path echo = std::filesystem::u8path(kEcho);
  const std::wstring old = _wgetenv(L"PATH") != nullptr ? _wgetenv(L"PATH") : L"";
  SetEnvironmentVariableW(L"PATH", (echo.parent_path().wstring() + L";" + old).c_str());
  const std::u8string name = echo.stem().u8string();
  const ProgramOutcome outcome = RunProgram({std::string(name.begin(), name.end()), {"x"}});
  // PATH goes back before the first ASSERT, which would leave the test at once and skip this line.
  SetEnvironmentVariableW(L"PATH", old.c_str());
  ASSERT_TRUE(outcome.started) << outcome.startError;
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.output, "[x]\nstdin 0\nerror\n");
}

TEST(RunProgramOnWindows, AProgramThatIsNotThereWasNotStarted) {
  // The first name is looked up on PATH, the second is a path whose folder is missing; both must
  // end as ENOENT.
  for (const char* program : {"kanbelogen-no-such-program", "C:/no/such/folder/avr-g++.exe"}) {
    const ProgramOutcome outcome = RunProgram({program, {"-v"}});
    EXPECT_FALSE(outcome.started) << program;
    EXPECT_EQ(outcome.startError, ENOENT) << program;
  }
}

// Given a watchdog, a program that ends by itself ends as it would; one that writes nothing more
// is terminated once the time to answer is over, long before it would end.
TEST(RunProgramOnWindows, AWatchdogEndsAProgramThatGetsNowhere) {
  const UploadWatchdog watchdog{std::chrono::seconds(1), std::chrono::seconds(1)};
  const ProgramOutcome quick = RunProgram({kEcho, {"x"}}, watchdog);
  EXPECT_FALSE(quick.killed);
  EXPECT_EQ(quick.watchdog, ProgramOutcome::Watchdog::kNone);
  EXPECT_EQ(quick.exitCode, 1);
  EXPECT_EQ(quick.output, "[x]\nstdin 0\nerror\n");

  const auto start = std::chrono::steady_clock::now();
  const ProgramOutcome silent = RunProgram({kEcho, {"--then-wait"}}, watchdog);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(silent.killed);
  EXPECT_EQ(silent.watchdog, ProgramOutcome::Watchdog::kNoAnswer);
  EXPECT_EQ(silent.watchdogSeconds, 1);
  // What the program wrote before it was terminated is kept.
  EXPECT_EQ(silent.output, "[--then-wait]\nstdin 0\nerror\n");
  EXPECT_LT(took, std::chrono::seconds(10)) << "the program was left to its end";
}

}  // namespace
}  // namespace kanbelogen
