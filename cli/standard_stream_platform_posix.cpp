// The standard streams' system calls on Linux, macOS and the other POSIX systems.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "cli/standard_stream_platform.h"

namespace kanbelogen::standard_stream_platform {
namespace {

// The most one write asks for: a result of megabytes goes out in one call, and a length the
// system would refuse (above SSIZE_MAX) is never asked.
constexpr std::size_t kLongestWrite = std::size_t{1} << 30;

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

void PrepareMemory(char* data, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  // Only whole pages inside the memory are asked for. A fresh page costs a fault each, which
  // on a virtual machine takes microseconds; one call for all of them takes about half as long.
  const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
  const std::uintptr_t last = (begin + size) / pageSize * pageSize;
  if (last > first) {
    // A system older than the call says EINVAL, and the pages then come one fault at a time.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
  }
#else
  (void)data;
  (void)size;
#endif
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
    const long long count = ::write(fd, text.data(), std::min(text.size(), kLongestWrite));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace kanbelogen::standard_stream_platform
