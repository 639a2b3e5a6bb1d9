// The standard streams on Windows: files and pipes carry the bytes unchanged, a console gets
// the characters. Each case points a standard descriptor at a file or a console screen buffer of
// its own and puts the descriptor back afterwards. The console case needs a console: the test
// runs on a pseudo-terminal, which Wine gives a console.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "cli/standard_streams.h"
#include "robot/disk_file_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// The standard descriptor fd pointed at other for the object's life.
class Redirection {
 public:
  Redirection(int fd, int other) : fd_(fd), saved_(_dup(fd)) { _dup2(other, fd); }
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;
  ~Redirection() {
    _dup2(saved_, fd_);
    _close(saved_);
  }

 private:
  int fd_;
  int saved_;
};

class WindowsStandardStreamsTest : public testing::Test {
 protected:
  void SetUp() override {
    static int count = 0;
    const std::u8string name = u8"kanbelogen 標準 " + std::u8string(1, u8'0' + count++ % 10);
    root_ = fs::temp_directory_path() / name;
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  int Open(const fs::path& path, int flags) const {
    return _wopen(path.c_str(), flags | _O_BINARY, 0644);
  }

  fs::path root_;
};

TEST_F(WindowsStandardStreamsTest, AFileGetsTheBytesUnchanged) {
  const fs::path path = root_ / u8"歩く.ino";
  const std::string text = "// 手を振る\r\nconst byte a[] = {0x0A};\n\x1A\r\n";
  const int file = Open(path, _O_WRONLY | _O_CREAT | _O_TRUNC);
  ASSERT_GE(file, 0);
  {
    Redirection toFile(1, file);
    GuardStandardStreams();
    EXPECT_FALSE(WriteStandardStream(OutputStream::kStandardOutput, text).has_value());
  }
  _close(file);
  EXPECT_EQ(Slurp(path), text);
}

TEST_F(WindowsStandardStreamsTest, InputIsReadWholePastCtrlZAndKnownByItsIdentity) {
  const fs::path path = root_ / u8"手を振る.msf";
  const std::string bytes = "0+10\r\n\x1A\r\n;\x83\x7A\x81\x5B\x83\x80\r\n";
  Spit(path, bytes);
  const int file = Open(path, _O_RDONLY);
  ASSERT_GE(file, 0);
  {
    Redirection fromFile(0, file);
    GuardStandardStreams();
    const StandardInput input = ReadStandardInput(1024);
    EXPECT_FALSE(input.error.has_value());
    EXPECT_EQ(input.bytes, bytes);
    const std::optional<FileIdentity> identity = StandardInputIdentity();
    const std::u8string text = path.u8string();
    const std::optional<PathStatus> status =
        RealFileSystem().Status(std::string(text.begin(), text.end()));
    ASSERT_TRUE(identity.has_value());
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*identity, status->identity);
  }
  _close(file);

  int pipe[2];
  ASSERT_EQ(_pipe(pipe, 64, _O_BINARY), 0);
  {
    Redirection fromPipe(0, pipe[0]);
    EXPECT_FALSE(StandardInputIdentity().has_value());
  }
  _close(pipe[0]);
  _close(pipe[1]);
}

// Bytes written to a console would show in its code page, 932 here ("手" as "譁・"); the
// console gets characters instead.
TEST_F(WindowsStandardStreamsTest, AConsoleShowsTheCharacters) {
  const HANDLE buffer =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(buffer, INVALID_HANDLE_VALUE) << "no console: run this test on a terminal";
  const int console = _open_osfhandle(reinterpret_cast<intptr_t>(buffer), _O_WRONLY);
  ASSERT_GE(console, 0);
  {
    Redirection toConsole(1, console);
    GuardStandardStreams();
    EXPECT_FALSE(WriteStandardStream(OutputStream::kStandardOutput, "手を振る é😀\r\n").has_value());
  }
  wchar_t shown[16] = {};
  DWORD count = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(buffer, shown, 8, COORD{0, 0}, &count));
  EXPECT_EQ(std::wstring(shown, count).substr(0, 8), L"手を振る é\U0001F600");
  _close(console);
}

}  // namespace
}  // namespace kanbelogen
