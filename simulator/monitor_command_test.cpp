// `kanbelogen monitor` against a pseudo-terminal that plays the board: the program itself, its
// standard input a second pseudo-terminal as a user's terminal is (lines, Ctrl+D), its standard
// output a file. What the board sends shows with its control bytes escaped, what is typed reaches
// the board with the line ends asked for, and Ctrl+D or Ctrl+C ends it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "robot/file_system.h"
#include "simulator/pseudo_terminal.h"

extern char** environ;

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string AsText(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

/// Waits up to five seconds for done.
template <typename Done>
bool WaitFor(Done done) {
  const auto until = steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

/// A user's terminal: a pseudo-terminal in its usual line mode, whose port side the program
/// reads as its standard input.
class UserTerminal {
 public:
  UserTerminal() {
    controller_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(controller_, 0);
    grantpt(controller_);
    unlockpt(controller_);
    name_ = ptsname(controller_);
  }
  ~UserTerminal() { close(controller_); }
  const std::string& Name() const { return name_; }
  void Type(std::string_view keys) {
    EXPECT_EQ(write(controller_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

 private:
  int controller_ = -1;
  std::string name_;
};

class MonitorCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto board = PseudoTerminal::Open(error);
    ASSERT_TRUE(board) << error;
    board_.emplace(std::move(*board));
    std::string pattern = (fs::temp_directory_path() / "kanbelogen-monitor-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  /// Starts the program with its standard input on keyboard, its output in files.
  pid_t Start(const std::vector<std::string>& arguments, const UserTerminal& keyboard) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, keyboard.Name().c_str(), O_RDWR, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder_ / "stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder_ / "stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = {KANBELOGEN_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t program = 0;
    EXPECT_EQ(posix_spawn(&program, KANBELOGEN_PROGRAM, &actions, nullptr, argv.data(), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    return program;
  }

  /// What the board side read, once it holds expected (or after five seconds).
  std::string BoardReads(std::string_view expected) {
    std::string read;
    WaitFor([&] {
      read += AsText(board_->Read());
      return read.find(expected) != std::string::npos;
    });
    return read;
  }

  std::optional<PseudoTerminal> board_;
  fs::path folder_;
};

TEST_F(MonitorCommandTest, ShowsTheBoardsBytesSendsTypedLinesAndEndsOnCtrlDOrCtrlC) {
  struct Case {
    const char* lineEnd;
    std::string sent;  // what the board gets for the typed "bow" and "list"
    bool byCtrlC;
  };
  const Case cases[] = {
      {"crlf", "bow\r\nlist\r\n", false},
      {"none", "bowlist", true},
      {nullptr, "bow\nlist\n", false},  // LF when nothing is asked for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineEnd ? c.lineEnd : "(default)");
    UserTerminal keyboard;
    std::vector<std::string> arguments = {"monitor", "-p", board_->PortName(), "--baud", "115200"};
    if (c.lineEnd) arguments.insert(arguments.end(), {"--line-end", c.lineEnd});
    const pid_t program = Start(arguments, keyboard);
    ASSERT_TRUE(WaitFor([&] { return board_->PortIsOpen(); }));
    const std::string fromBoard = "ready\r\n\x1b[2J50%\r100%\r\nポーズ 3\n\xff!";
    board_->Write({reinterpret_cast<const uint8_t*>(fromBoard.data()), fromBoard.size()});
    keyboard.Type("bow\n");
    keyboard.Type("list\n");
    EXPECT_EQ(BoardReads(c.sent), c.sent);
    ASSERT_TRUE(WaitFor([&] { return ReadText(folder_ / "stdout").ends_with("\\xFF!"); }))
        << ReadText(folder_ / "stdout");
    if (c.byCtrlC) {
      kill(program, SIGINT);
    } else {
      keyboard.Type("\x04");
    }
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadText(folder_ / "stderr");
    EXPECT_EQ(ReadText(folder_ / "stdout"), "ready\n\\x1B[2J50%\\x0D100%\nポーズ 3\n\\xFF!");
    EXPECT_NE(ReadText(folder_ / "stderr")
                  .find("シリアルポート " + board_->PortName() + " を通信速度 115200 で開きました"),
              std::string::npos)
        << ReadText(folder_ / "stderr");
  }
}

/// Runs monitor in this process with no typed input ending, until it returns.
int RunMonitorHere(const std::vector<std::string>& arguments, Terminal& terminal,
                   SerialPortLister listPorts = {}) {
  terminal.readTypedInput = [](int timeoutMs) -> std::optional<std::string> {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return std::string();
  };
  return RunSubcommand(arguments, terminal, RealFileSystem(), nullptr, nullptr,
                       std::move(listPorts));
}

TEST_F(MonitorCommandTest, APortThatGoesAwayOrIsMissingOrCannotBeChosenIsTold) {
  {
    Terminal terminal;
    const std::string port = board_->PortName();
    std::thread unplug([this] {
      WaitFor([&] { return board_->PortIsOpen(); });
      board_.reset();  // the board's side closes, as an unplugged USB serial adapter does
    });
    EXPECT_EQ(RunMonitorHere({"monitor", "--port", port}, terminal), kExitFailure);
    unplug.join();
    EXPECT_NE(terminal.standardError.find("シリアルポート " + port + " との接続が切れました"),
              std::string::npos)
        << terminal.standardError;
  }
  {
    Terminal terminal;
    const std::string missing = (folder_ / "ttyACM9").string();
    EXPECT_EQ(RunMonitorHere({"monitor", "--port", missing}, terminal), kExitFailure);
    EXPECT_EQ(terminal.standardError, "kanbelogen: シリアルポート " + missing +
                                          " がありません。ボードをつないで、ポートの名前を確かめて"
                                          "ください。\n");
  }
  {
    Terminal terminal;
    const auto noPorts = [] { return std::vector<SerialPortInfo>{}; };
    EXPECT_EQ(RunMonitorHere({"monitor"}, terminal, noPorts), kExitUsage);
    EXPECT_EQ(terminal.standardOutput, "");
  }
}

}  // namespace
}  // namespace kanbelogen
