#include <windows.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "app/process_start.h"

namespace kanbelogen {
namespace {

/// This program's standard handle, made inheritable so that the child writes where this
/// program would, also when the child is a GUI-subsystem program without a console of its own.
HANDLE InheritedStandardHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  return handle;
}

}  // namespace

InPlaceRun RunInPlace(const std::filesystem::path& program, char** /*argv*/) {
  // The command line as this program received it, quoting and all, so that the child parses
  // exactly the same arguments; its first word stays this program's name.
  std::wstring commandLine = GetCommandLineW();
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = InheritedStandardHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = InheritedStandardHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = InheritedStandardHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  std::fflush(nullptr);
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &child)) {
    return Failure<ProgramStartProblem>{
        ProgramStartProblem::kCannotStart,
        std::system_category().message(static_cast<int>(GetLastError()))};
  }
  CloseHandle(child.hThread);
  // Ctrl+C reaches every program on the console; the child decides what it means.
  SetConsoleCtrlHandler(nullptr, TRUE);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  return static_cast<int>(status);
}

}  // namespace kanbelogen
