#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "system/process_runner.h"

namespace kanbelogen {
namespace {

// The program that prints its arguments (argument_echo_for_test_windows.cpp), in a folder with a
// Japanese name and a blank.
const std::string kEcho = KANBELOGEN_ARGUMENT_ECHO;

TEST(RunProgramOnWindows, PassesEveryArgumentWholeAndCollectsBothStreamsAndTheStatus) {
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
  EXPECT_FALSE(outcome.Succeeded());
}

TEST(RunProgramOnWindows, FindsAProgramWithoutAFolderOnPath) {
  const std::filesystem::path echo = std::filesystem::u8path(kEcho);
  const std::wstring old = _wgetenv(L"PATH") != nullptr ? _wgetenv(L"PATH") : L"";
  SetEnvironmentVariableW(L"PATH", (echo.parent_path().wstring() + L";" + old).c_str());
  const std::u8string name = echo.stem().u8string();
  const ProgramOutcome outcome = RunProgram({std::string(name.begin(), name.end()), {"x"}});
  SetEnvironmentVariableW(L"PATH", old.c_str());
  ASSERT_TRUE(outcome.started) << outcome.startError;
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.output, "[x]\nstdin 0\nerror\n");
}

TEST(RunProgramOnWindows, AProgramThatIsNotThereWasNotStarted) {
  for (const char* program : {"kanbelogen-no-such-program", "C:/no/such/folder/avr-g++.exe"}) {
    const ProgramOutcome outcome = RunProgram({program, {"-v"}});
    EXPECT_FALSE(outcome.started) << program;
    EXPECT_EQ(outcome.startError, ENOENT) << program;
  }
}

}  // namespace
}  // namespace kanbelogen
