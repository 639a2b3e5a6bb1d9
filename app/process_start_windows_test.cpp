// Running a GUI-subsystem program in this one's place on Windows, as kanbelogen runs the window
// program: the child gets this program's command line whole, writes where this program's
// standard handles lead (a file gets bytes, a console characters), and its exit status comes
// back. CTest starts this test with the arguments "7 手を振る.msf "ロボット フォルダ"" on a
// pseudo-terminal, where Wine gives it a console.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "app/process_start.h"
#include "robot/disk_file_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

const std::string kChildFolder = "起動 テスト";
const std::string kArguments = "引数: [7] [手を振る.msf] [ロボット フォルダ]\r\n";

fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

fs::path Child() {
  return FromUtf8(KANBELOGEN_GUI_PROGRAM_FOR_TEST).make_preferred();
}

std::string Utf8(const std::wstring& text) {
  const fs::path path(text);
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// One of this program's standard handles pointed elsewhere for the object's life.
class StandardHandle {
 public:
  StandardHandle(DWORD which, HANDLE other) : which_(which), saved_(GetStdHandle(which)) {
    SetStdHandle(which, other);
  }
  StandardHandle(const StandardHandle&) = delete;
  StandardHandle& operator=(const StandardHandle&) = delete;
  ~StandardHandle() { SetStdHandle(which_, saved_); }

 private:
  DWORD which_;
  HANDLE saved_;
};

HANDLE CreateFileFor(const fs::path& path) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(RunInPlace, TheChildGetsTheCommandLineWritesToFilesAndEndsWithItsStatus) {
  const fs::path folder = fs::temp_directory_path() / FromUtf8("kanbelogen 起動");
  fs::create_directories(folder);
  const HANDLE out = CreateFileFor(folder / "out.txt");
  const HANDLE err = CreateFileFor(folder / "err.txt");
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  ASSERT_NE(err, INVALID_HANDLE_VALUE);
  const InPlaceRun run = [&] {
    StandardHandle toOut(STD_OUTPUT_HANDLE, out);
    StandardHandle toErr(STD_ERROR_HANDLE, err);
    return RunInPlace(Child(), nullptr);
  }();
  CloseHandle(out);
  CloseHandle(err);
  ASSERT_TRUE(run.ok()) << run.failure().message;
  EXPECT_EQ(*run, 7);
  const std::string printed = Slurp(folder / "out.txt");
  const std::string folderLine = printed.substr(0, printed.find("\r\n"));
  EXPECT_TRUE(folderLine.ends_with("\\" + kChildFolder)) << folderLine;
  EXPECT_TRUE(folderLine.starts_with("フォルダ: ")) << folderLine;
  EXPECT_EQ(printed.substr(printed.find("\r\n") + 2), kArguments);
  EXPECT_EQ(Slurp(folder / "err.txt"), "標準エラー\r\n");
  fs::remove_all(folder);
}

TEST(RunInPlace, TheStartersConsoleShowsTheChildsCharacters) {
  const HANDLE buffer =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(buffer, INVALID_HANDLE_VALUE) << "no console: run this test on a terminal";
  const InPlaceRun run = [&] {
    StandardHandle toConsole(STD_OUTPUT_HANDLE, buffer);
    return RunInPlace(Child(), nullptr);
  }();
  ASSERT_TRUE(run.ok()) << run.failure().message;
  EXPECT_EQ(*run, 7);
  // The first rows of the buffer, one after another; the folder's line may take two.
  wchar_t shown[80 * 4] = {};
  DWORD count = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(buffer, shown, 80 * 4, COORD{0, 0}, &count));
  const std::string rows = Utf8(std::wstring(shown, count));
  EXPECT_NE(rows.find(kArguments.substr(0, kArguments.size() - 2)), std::string::npos) << rows;
  CloseHandle(buffer);
}

TEST(RunInPlace, AProgramThatIsNotThereCannotStart) {
  const InPlaceRun run = RunInPlace(Child().parent_path() / "ない.exe", nullptr);
  ASSERT_FALSE(run.ok());
  EXPECT_FALSE(run.failure().message.empty());
}

}  // namespace
}  // namespace kanbelogen
