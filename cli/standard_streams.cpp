#include "cli/standard_streams.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "cli/standard_stream_platform.h"
#include "robot/file_error.h"

namespace kanbelogen {
namespace {

namespace platform = standard_stream_platform;

constexpr int kInput = 0;
constexpr std::size_t kChunkBytes = 64 * 1024;

// Which of the three standard descriptors were closed when the program started.
std::array<bool, 3> closedAtStart{};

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
      return FileErrorFromErrno(error.systemError).message;
  }
}

void GuardStandardStreams() {
  for (int fd = 0; fd < 3; ++fd) {
    if (platform::IsOpen(fd)) continue;
    closedAtStart[fd] = true;
    const int null = platform::OpenNullDevice();
    if (null < 0 || null == fd) continue;
    platform::MoveDescriptor(null, fd);
    platform::CloseDescriptor(null);
  }
  platform::CarryRawBytes();
}

std::optional<FileIdentity> StandardInputIdentity() {
  if (closedAtStart[kInput]) return std::nullopt;
  return platform::RegularFileIdentity(kInput);
}

StandardInput ReadStandardInput(std::size_t maxBytes) {
  StandardInput input;
  if (closedAtStart[kInput]) {
    input.error = ClosedStream();
    return input;
  }
  // Read straight into the bytes: room for the whole of a file at once, else grown as the input
  // comes.
  std::string& bytes = input.bytes;
  const std::size_t fileSize = std::min(platform::RegularFileSize(kInput), maxBytes);
  bytes.reserve(fileSize);
  platform::PrepareMemory(bytes.data(), fileSize);
  bytes.resize(fileSize);
  std::size_t held = 0;
  for (;;) {
    if (held == bytes.size()) {
      // The room is full: one byte more tells the input's end, or an input longer than the
      // bound, from more to come.
      char next = 0;
      const long long count = platform::ReadSome(kInput, &next, 1);
      if (count < 0) input.error = SystemError();
      if (count <= 0) break;
      if (held == maxBytes) {
        input.tooLarge = true;
        break;
      }
      const std::size_t room = std::min(maxBytes, std::max(held + kChunkBytes, 2 * held));
      GrowWithin(bytes, room, maxBytes);
      platform::PrepareMemory(bytes.data() + bytes.size(), room - bytes.size());
      bytes.resize(room);
      bytes[held++] = next;
      continue;
    }
    const long long count = platform::ReadSome(kInput, bytes.data() + held, bytes.size() - held);
    if (count < 0) input.error = SystemError();
    if (count <= 0) break;
    held += static_cast<std::size_t>(count);
  }
  bytes.resize(held);
  return input;
}

std::optional<StreamError> WriteStandardStream(OutputStream stream, std::string_view text) {
  const int fd = DescriptorOf(stream);
  if (text.empty()) return std::nullopt;
  if (closedAtStart[fd]) return ClosedStream();
  if (const int error = platform::WriteAll(fd, text)) return StreamError{false, error};
  return std::nullopt;
}

bool IsTerminal(OutputStream stream) {
  const int fd = DescriptorOf(stream);
  return !closedAtStart[fd] && platform::IsTerminal(fd);
}

std::optional<StreamError> CloseStandardStream(OutputStream stream) {
  const int fd = DescriptorOf(stream);
  if (closedAtStart[fd]) return std::nullopt;
  if (platform::CloseDescriptor(fd) != 0 && errno != EINTR) return SystemError();
  return std::nullopt;
}

}  // namespace kanbelogen
