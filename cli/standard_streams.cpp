#include "cli/standard_streams.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "robot/file_error.h"

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kanbelogen {
namespace {

constexpr int kInput = 0;
constexpr std::size_t kChunkBytes = 64 * 1024;

// Which of the three standard descriptors were closed when the program started.
std::array<bool, 3> closedAtStart{};

#ifdef _WIN32
// The C runtime always knows descriptors 0 to 2; -2 marks one with no stream behind it.
bool IsOpen(int fd) {
  const intptr_t handle = _get_osfhandle(fd);
  return handle != -1 && handle != -2;
}
int OpenNullDevice() {
  return _open("NUL", _O_RDWR | _O_BINARY);
}
long long ReadSome(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size));
}
long long WriteSome(int fd, const char* buffer, std::size_t size) {
  return _write(fd, buffer, static_cast<unsigned>(size));
}
int MoveDescriptor(int from, int to) {
  return _dup2(from, to);
}
int CloseDescriptor(int fd) {
  return _close(fd);
}
#else
bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}
int OpenNullDevice() {
  return ::open("/dev/null", O_RDWR);
}
long long ReadSome(int fd, char* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}
long long WriteSome(int fd, const char* buffer, std::size_t size) {
  return ::write(fd, buffer, size);
}
int MoveDescriptor(int from, int to) {
  return ::dup2(from, to);
}
int CloseDescriptor(int fd) {
  return ::close(fd);
}
#endif

int DescriptorOf(OutputStream stream) {
  return stream == OutputStream::kStandardOutput ? 1 : 2;
}

// Makes room in text for needed bytes, doubling as strings do but never beyond limit, so that
// the memory held stays within the bound.
void GrowWithin(std::string& text, std::size_t needed, std::size_t limit) {
  if (needed <= text.capacity()) return;
  text.reserve(std::min(std::max(needed, 2 * text.capacity()), std::max(limit, needed)));
}

StreamError ClosedStream() {
  return StreamError{true, 0};
}

StreamError SystemError() {
  return StreamError{false, errno};
}

}  // namespace

std::string StreamErrorText(const StreamError& error) {
  if (error.closed) return "閉じています。";
  switch (error.systemError) {
    case EISDIR:
      return "フォルダです。";
    case EPIPE:
      return "読み手がいません（パイプが閉じられました）。";
    case EBADF:
      return "開かれていないか、この向きには使えません。";
    default:
      return FileErrorFromErrno(error.systemError).description;
  }
}

void GuardStandardStreams() {
  for (int fd = 0; fd < 3; ++fd) {
    if (IsOpen(fd)) continue;
    closedAtStart[fd] = true;
    const int null = OpenNullDevice();
    if (null < 0 || null == fd) continue;
    MoveDescriptor(null, fd);
    CloseDescriptor(null);
  }
}

std::optional<FileIdentity> StandardInputIdentity() {
  if (closedAtStart[kInput]) return std::nullopt;
#ifdef _WIN32
  return std::nullopt;
#else
  struct stat status;
  if (::fstat(kInput, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
#endif
}

StandardInput ReadStandardInput(std::size_t maxBytes) {
  StandardInput input;
  if (closedAtStart[kInput]) {
    input.error = ClosedStream();
    return input;
  }
  std::string chunk(kChunkBytes, '\0');
  for (;;) {
    // One byte beyond the bound tells a longer input from one of exactly maxBytes.
    const std::size_t room = maxBytes - input.bytes.size() + 1;
    const long long count = ReadSome(kInput, chunk.data(), std::min(chunk.size(), room));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      input.error = SystemError();
      return input;
    }
    if (count == 0) return input;
    const auto got = static_cast<std::size_t>(count);
    const std::size_t kept = got == room ? got - 1 : got;
    GrowWithin(input.bytes, input.bytes.size() + kept, maxBytes);
    input.bytes.append(chunk.data(), kept);
    if (got == room) {
      input.tooLarge = true;
      return input;
    }
  }
}

std::optional<StreamError> WriteStandardStream(OutputStream stream, std::string_view text) {
  const int fd = DescriptorOf(stream);
  if (text.empty()) return std::nullopt;
  if (closedAtStart[fd]) return ClosedStream();
  while (!text.empty()) {
    const long long count = WriteSome(fd, text.data(), std::min(text.size(), kChunkBytes));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return SystemError();
    if (count == 0) return StreamError{false, EIO};
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  return std::nullopt;
}

std::optional<StreamError> CloseStandardStream(OutputStream stream) {
  const int fd = DescriptorOf(stream);
  if (closedAtStart[fd]) return std::nullopt;
  if (CloseDescriptor(fd) != 0 && errno != EINTR) return SystemError();
  return std::nullopt;
}

}  // namespace kanbelogen
