#include <fcntl.h>
#include <io.h>

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "app/console_attachment.h"

namespace kanbelogen {
namespace {

// _get_osfhandle's answers for a descriptor without a handle.
constexpr intptr_t kNoHandle = -1;
constexpr intptr_t kNoConsole = -2;

bool HasHandle(int fd) {
  const intptr_t handle = _get_osfhandle(fd);
  return handle != kNoHandle && handle != kNoConsole;
}

// The console's handle for the standard stream fd: the one AttachConsole set, or else the
// console's own input or screen buffer.
HANDLE ConsoleHandle(int fd) {
  const DWORD which = fd == 0 ? STD_INPUT_HANDLE : fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  const HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return handle;
  return CreateFileW(fd == 0 ? L"CONIN$" : L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

void AttachToStartersConsole() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // a console already, or none to attach to
  for (int fd = 0; fd < 3; ++fd) {
    if (HasHandle(fd)) continue;  // the starter gave this stream its own handle
    const HANDLE handle = ConsoleHandle(fd);
    if (handle == INVALID_HANDLE_VALUE) continue;
    const int opened =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), (fd == 0 ? _O_RDONLY : _O_WRONLY));
    if (opened < 0 || opened == fd) continue;
    _dup2(opened, fd);
    _close(opened);
  }
}

void LetOwnConsoleGo() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

}  // namespace kanbelogen
