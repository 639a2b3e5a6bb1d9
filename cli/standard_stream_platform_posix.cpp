// The standard streams' system calls on Linux, macOS and the other POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/standard_stream_platform.h"

namespace kanbelogen::standard_stream_platform {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

int OpenNullDevice() {
  return ::open("/dev/null", O_RDWR);
}

int MoveDescriptor(int from, int to) {
  return ::dup2(from, to);
}

int CloseDescriptor(int fd) {
  return ::close(fd);
}

void CarryRawBytes() {}

std::optional<FileIdentity> RegularFileIdentity(int fd) {
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

std::size_t RegularFileSize(int fd) {
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) return 0;
  return static_cast<std::size_t>(status.st_size);
}

bool IsTerminal(int fd) {
  return ::isatty(fd) != 0;
}

long long ReadSome(int fd, char* buffer, std::size_t size) {
  long long count = 0;
  do {
    count = ::read(fd, buffer, size);
  } while (count < 0 && errno == EINTR);
  return count;
}

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const long long count = ::write(fd, text.data(), std::min(text.size(), kChunkBytes));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace kanbelogen::standard_stream_platform
