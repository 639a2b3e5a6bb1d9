#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "system/command_line_quoting.h"
#include "system/process_runner.h"
#include "system/wide_text_windows.h"

namespace kanbelogen {
namespace {

/// Closes a handle once, when it goes out of scope.
class Handle {
 public:
  Handle() = default;
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE* Out() { return &handle_; }
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  void Close() {
    if (Valid()) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

/// The errno that tells the same as a Windows error of CreateProcessW.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_BAD_EXE_FORMAT:
      return ENOEXEC;
    default:
      return EINVAL;
  }
}

ProgramOutcome NotStarted(DWORD error) {
  ProgramOutcome outcome;
  outcome.started = false;
  outcome.startError = ErrnoOf(error);
  return outcome;
}

/// The program's file when its name is a path (with its separators as Windows writes them), or
/// empty for a name that Windows looks up on PATH.
std::wstring ProgramFile(const std::string& program) {
  if (program.find_first_of("/\\") == std::string::npos) return {};
  std::wstring file = WideFromUtf8(program);
  for (wchar_t& c : file) {
    if (c == L'/') c = L'\\';
  }
  return file;
}

/// Reads the program's output into outcome until every writer of the pipe has gone, looking at
/// it for the watchdog on each tick while nothing comes: anonymous pipes do not wait with a time
/// limit. The program is terminated as soon as the watchdog says so.
void ReadWatched(HANDLE output, HANDLE process, const UploadWatchdog& watchdog,
                 ProgramOutcome& outcome) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  Clock::time_point lastOutput = started;
  char buffer[4096];
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(output, nullptr, 0, nullptr, &available, nullptr)) return;
    if (available > 0) {
      DWORD count = 0;
      const DWORD wanted = std::min<DWORD>(available, sizeof buffer);
      if (!ReadFile(output, buffer, wanted, &count, nullptr) || count == 0) return;
      outcome.output.append(buffer, count);
      lastOutput = Clock::now();
      continue;
    }
    if (outcome.watchdog == ProgramOutcome::Watchdog::kNone) {
      const Clock::time_point now = Clock::now();
      const ProgramOutcome::Watchdog verdict =
          UploadWatchdogVerdict(watchdog, outcome.output, now - started, now - lastOutput);
      if (verdict != ProgramOutcome::Watchdog::kNone) {
        TerminateProcess(process, 1);
        MarkEndedByWatchdog(outcome, verdict, watchdog);
      }
    }
    Sleep(static_cast<DWORD>(kUploadWatchdogTick.count()));
  }
}

}  // namespace

ProgramOutcome RunProgram(const ProgramCall& call, const std::optional<UploadWatchdog>& watchdog) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle readEnd;
  Handle writeEnd;
  if (!CreatePipe(readEnd.Out(), writeEnd.Out(), &inheritable, 0))
    return NotStarted(GetLastError());
  SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
  Handle nothing;
  nothing.Reset(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                            OPEN_EXISTING, 0, nullptr));
  if (!nothing.Valid()) return NotStarted(GetLastError());

  // Only the two handles reach the child, not whatever else this process holds open.
  HANDLE inherited[] = {nothing.Get(), writeEnd.Get()};
  SIZE_T attributeSize = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
  std::vector<char> attributeMemory(attributeSize);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeMemory.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &attributeSize)) {
    return NotStarted(GetLastError());
  }
  UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                            sizeof(inherited), nullptr, nullptr);

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = nothing.Get();
  startup.StartupInfo.hStdOutput = writeEnd.Get();
  startup.StartupInfo.hStdError = writeEnd.Get();
  startup.lpAttributeList = attributes;

  std::vector<std::string> words{call.program};
  words.insert(words.end(), call.arguments.begin(), call.arguments.end());
  std::wstring commandLine = WideFromUtf8(JoinCommandLine(words));
  const std::wstring file = ProgramFile(call.program);
  PROCESS_INFORMATION child{};
  const BOOL created =
      CreateProcessW(file.empty() ? nullptr : file.c_str(), commandLine.data(), nullptr, nullptr,
                     TRUE, CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                     &startup.StartupInfo, &child);
  const DWORD createError = GetLastError();
  DeleteProcThreadAttributeList(attributes);
  // The child holds its own copies now: the pipe ends when the child (and its children) end.
  writeEnd.Close();
  nothing.Close();
  if (!created) return NotStarted(createError);
  Handle process;
  process.Reset(child.hProcess);
  CloseHandle(child.hThread);

  ProgramOutcome outcome;
  if (watchdog) {
    ReadWatched(readEnd.Get(), process.Get(), *watchdog, outcome);
  } else {
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &count, nullptr) && count > 0) {
      outcome.output.append(buffer, count);
    }
  }
  DWORD status = 0;
  if (WaitForSingleObject(process.Get(), INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.Get(), &status) || outcome.killed) {
    outcome.killed = true;
    return outcome;
  }
  outcome.exitCode = static_cast<int>(status);
  return outcome;
}

}  // namespace kanbelogen
