/*
 * Checks the standard stream functions on real descriptors: files, pipes, a folder, devices and
 * closed ones. A child first redirects or closes descriptor 0 or 1, then calls
 * GuardStandardStreams, then reads or writes and leaves through std::_Exit. That order matters,
 * since a stream closed after the guard would not be known as closed. The guard's record lives in
 * the process, so one child's closed stream cannot affect the next.
 */
#include "cli/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// Each case runs in a child process of its own, whose standard streams it may close or point
// elsewhere; the child's exit status says whether every expectation held (0) or which failed.
class StandardStreamsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "kanbelogen-streams-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string At(const std::string& name) const { return (root_ / name).string(); }
  void Spit(const std::string& name, const std::string& bytes) const {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a child opens it.
    std::ofstream(At(name), std::ios::binary) << bytes;
  }
  static void Redirect(int fd, const std::string& path, int flags) {
    const int opened = ::open(path.c_str(), flags, 0644);
    ::dup2(opened, fd);
    ::close(opened);
  }

  fs::path root_;
};

// Ends the child with the number of the first check that failed.
#define CHILD_CHECK(number, condition) \
  if (!(condition)) std::_Exit(number)

TEST_F(StandardStreamsTest, AFullDiskAndAClosedStreamFailTheWrite) {
  // /dev/full opens normally but fails a write with ENOSPC, so the error must carry that number
  // and not closed. The empty text succeeds even here, because it returns before any system call.
  EXPECT_EXIT(
      {
        Redirect(1, "/dev/full", O_WRONLY);
        GuardStandardStreams();
        const std::optional<StreamError> error =
            WriteStandardStream(OutputStream::kStandardOutput, "walk.ino");
        CHILD_CHECK(1, error && !error->closed && error->systemError == ENOSPC);
        CHILD_CHECK(2, StreamErrorText(*error) == "ディスクの空き容量が不足しています。");
        CHILD_CHECK(3, !WriteStandardStream(OutputStream::kStandardOutput, ""));
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  // The guard's null device takes the free number 1 itself, so the next open gets a higher one.
  // The last argument of EXPECT_EXIT is matched against the child's standard error, which proves
  // that stream still works.
  EXPECT_EXIT(
      {
        ::close(1);
        GuardStandardStreams();
        // The file opened next must not become standard output.
        const int file = ::open("/dev/null", O_RDONLY);
        CHILD_CHECK(1, file > 2);
        const std::optional<StreamError> error =
            WriteStandardStream(OutputStream::kStandardOutput, "walk.ino");
        CHILD_CHECK(2, error && error->closed);
        CHILD_CHECK(3, StreamErrorText(*error) == "閉じています。");
        CHILD_CHECK(4, !CloseStandardStream(OutputStream::kStandardOutput));
        CHILD_CHECK(5, !WriteStandardStream(OutputStream::kStandardError, "still here"));
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "still here");
  // SIGPIPE is ignored because its default action would kill the child before write could return
  // EPIPE.
  EXPECT_EXIT(
      {
        ::signal(SIGPIPE, SIG_IGN);
        int ends[2];
        CHILD_CHECK(1, ::pipe(ends) == 0);
        ::close(ends[0]);  // nobody reads
        ::dup2(ends[1], 1);
        GuardStandardStreams();
        const std::optional<StreamError> error =
            WriteStandardStream(OutputStream::kStandardOutput, "walk.ino");
        CHILD_CHECK(2, error && error->systemError == EPIPE);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(StandardStreamsTest, AWriteThatWorksDeliversEveryByte) {
  std::string big(3 * 1024 * 1024 + 17, 'x');
  // Marks each block of 4096 bytes: offset 0 holds 'a', 4096 holds 'o' (4096 % 26 is 14) and 8192
  // holds 'c', so a shifted or repeated block shows.
  for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>('a' + i % 26);
  EXPECT_EXIT(
      {
        Redirect(1, At("out"), O_WRONLY | O_CREAT | O_TRUNC);
        GuardStandardStreams();
        CHILD_CHECK(1, !WriteStandardStream(OutputStream::kStandardOutput, big));
        CHILD_CHECK(2, !CloseStandardStream(OutputStream::kStandardOutput));
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  std::ifstream in(At("out"), std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, big);
}

TEST_F(StandardStreamsTest, StandardInputIsReadWithinItsBound) {
  Spit("exact", std::string(1000, 'e'));
  Spit("over", std::string(1001, 'o'));
  Spit("empty", "");
  // After 1000 bytes of "over" the one-byte probe still gets a byte, which sets tooLarge and is
  // dropped; for "exact" it gets 0 and the input ends. The first letter of each name is also its
  // file's fill byte.
  const struct {
    std::string name;
    std::size_t size;
    bool tooLarge;
  } cases[] = {{"exact", 1000, false}, {"over", 1000, true}, {"empty", 0, false}};
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          Redirect(0, At(c.name), O_RDONLY);
          GuardStandardStreams();
          const StandardInput input = ReadStandardInput(1000);
          CHILD_CHECK(1, !input.error);
          CHILD_CHECK(2, input.bytes.size() == c.size && input.tooLarge == c.tooLarge);
          CHILD_CHECK(3, input.bytes == std::string(c.size, c.name[0]));
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "")
        << c.name;
  }
}

// 64 MiB from a pipe against a bound of 1 MiB: the read stops at the bound, and the memory it
// holds for the text stays within it.
TEST_F(StandardStreamsTest, ALongInputIsNeverHeldBeyondTheBound) {
  // A pipe has no size to reserve, so the room doubles from 64 KiB up to 1 MiB, where one more
  // byte sets tooLarge. The 64 bytes of slack allow for a string that rounds its capacity up.
  EXPECT_EXIT(
      {
        int ends[2];
        CHILD_CHECK(1, ::pipe(ends) == 0);
        if (::fork() == 0) {
          ::close(ends[0]);
          // A second process must write, since a pipe holds far less than 64 MiB and one process
          // would block on itself. The writer has closed its own read end, so once the reader
          // exits, its next write fails or raises SIGPIPE and it ends too.
          const std::string block(1024 * 1024, 'z');
          for (int i = 0; i < 64; ++i) {
            if (::write(ends[1], block.data(), block.size()) < 0) break;
          }
          std::_Exit(0);
        }
        ::close(ends[1]);
        ::dup2(ends[0], 0);
        GuardStandardStreams();
        const std::size_t bound = 1024 * 1024;
        const StandardInput input = ReadStandardInput(bound);
        CHILD_CHECK(2, !input.error && input.tooLarge);
        CHILD_CHECK(3, input.bytes.size() == bound);
        CHILD_CHECK(4, input.bytes.capacity() <= bound + 64);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(StandardStreamsTest, AFolderOrAClosedStreamAsInputFailsTheRead) {
  fs::create_directory(root_ / "folder");
  EXPECT_EXIT(
      {
        Redirect(0, At("folder"), O_RDONLY | O_DIRECTORY);
        GuardStandardStreams();
        const StandardInput input = ReadStandardInput(1000);
        CHILD_CHECK(1, input.error && input.error->systemError == EISDIR);
        CHILD_CHECK(2, StreamErrorText(*input.error) == "フォルダです。");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  // The guard has put the null device on 0, which would read as an empty input; the remembered
  // closing makes it an error instead.
  EXPECT_EXIT(
      {
        ::close(0);
        GuardStandardStreams();
        const StandardInput input = ReadStandardInput(1000);
        CHILD_CHECK(1, input.error && input.error->closed);
        CHILD_CHECK(2, !StandardInputIdentity());
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(StandardStreamsTest, AFileAsStandardInputIsKnownByItsIdentity) {
  Spit("walk.msf", "0+1\r\n");
  struct stat file;
  ASSERT_EQ(::stat(At("walk.msf").c_str(), &file), 0);
  // The parent asked by path and the child asks by descriptor; both must give the same inode and
  // device number.
  EXPECT_EXIT(
      {
        Redirect(0, At("walk.msf"), O_RDONLY);
        GuardStandardStreams();
        const std::optional<FileIdentity> identity = StandardInputIdentity();
        CHILD_CHECK(1, identity && identity->file == static_cast<std::uint64_t>(file.st_ino));
        CHILD_CHECK(2, identity->device == static_cast<std::uint64_t>(file.st_dev));
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  // /dev/null is a character device and not a regular file, so it gets no identity.
  EXPECT_EXIT(
      {
        Redirect(0, "/dev/null", O_RDONLY);
        GuardStandardStreams();
        std::_Exit(StandardInputIdentity() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kanbelogen
