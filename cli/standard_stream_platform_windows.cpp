// The standard streams' system calls on Windows, through the C runtime's descriptors and, for a
// console, the console's own calls.

#include <fcntl.h>
#include <io.h>

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "cli/standard_stream_platform.h"

namespace kanbelogen::standard_stream_platform {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// _get_osfhandle's answers for a descriptor without a handle: none at all, and none because
// the program has no console (a GUI-subsystem program started without standard handles).
constexpr intptr_t kNoHandle = -1;
constexpr intptr_t kNoConsole = -2;

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

// The length of the longest start of text, at most maxBytes, that ends on a UTF-8 character
// boundary (a broken sequence counts as its bytes); at least one byte of a non-empty text.
std::size_t WholeCharacters(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  std::size_t end = maxBytes;
  for (int back = 0; back < 3 && end > 1; ++back) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) break;
    --end;
  }
  return end;
}

// The text's characters for the console: UTF-16, a broken byte sequence as U+FFFD.
std::wstring Utf16(std::string_view text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

int WriteToConsole(HANDLE console, std::string_view text) {
  while (!text.empty()) {
    const std::size_t piece = WholeCharacters(text, kChunkBytes);
    const std::wstring wide = Utf16(text.substr(0, piece));
    for (std::size_t at = 0; at < wide.size();) {
      DWORD written = 0;
      const DWORD size = static_cast<DWORD>(wide.size() - at);
      if (!WriteConsoleW(console, wide.data() + at, size, &written, nullptr)) return EIO;
      if (written == 0) return EIO;
      at += written;
    }
    text.remove_prefix(piece);
  }
  return 0;
}

int WriteBytes(int fd, std::string_view text) {
  while (!text.empty()) {
    const unsigned size = static_cast<unsigned>(std::min(text.size(), kChunkBytes));
    const int count = _write(fd, text.data(), size);
    if (count < 0) return errno;
    if (count == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace

bool IsOpen(int fd) {
  const intptr_t handle = _get_osfhandle(fd);
  return handle != kNoHandle && handle != kNoConsole;
}

int OpenNullDevice() {
  return _open("NUL", _O_RDWR | _O_BINARY);
}

int MoveDescriptor(int from, int to) {
  return _dup2(from, to);
}

int CloseDescriptor(int fd) {
  return _close(fd);
}

void CarryRawBytes() {
  for (int fd = 0; fd < 3; ++fd) _setmode(fd, _O_BINARY);
}

std::optional<FileIdentity> RegularFileIdentity(int fd) {
  const HANDLE handle = HandleOf(fd);
  BY_HANDLE_FILE_INFORMATION information;
  if (!IsOpen(fd) || GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
  if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  return FileIdentity{
      information.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

std::size_t RegularFileSize(int fd) {
  const HANDLE handle = HandleOf(fd);
  LARGE_INTEGER size;
  if (!IsOpen(fd) || GetFileType(handle) != FILE_TYPE_DISK) return 0;
  if (!GetFileSizeEx(handle, &size) || size.QuadPart < 0) return 0;
  return static_cast<std::size_t>(size.QuadPart);
}

bool IsTerminal(int fd) {
  return IsOpen(fd) && IsConsole(HandleOf(fd));
}

void PrepareMemory(char*, std::size_t) {}

long long ReadSome(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

int WriteAll(int fd, std::string_view text) {
  if (IsTerminal(fd)) return WriteToConsole(HandleOf(fd), text);
  return WriteBytes(fd, text);
}

}  // namespace kanbelogen::standard_stream_platform
