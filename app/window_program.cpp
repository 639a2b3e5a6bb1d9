#include "app/window_program.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "app/console_attachment.h"
#include "app/process_start.h"
#include "cli/command_line.h"
#include "cli/program_dispatch.h"
#include "robot/application_folder.h"
#include "robot/file_system.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

/// Where the window program lies, relative to this program's folder: in the build tree, and
/// where the installation puts it (the same place on Windows).
constexpr const char* kWindowProgramPaths[] = {KANBELOGEN_WINDOW_PROGRAM_IN_BUILD,
                                               KANBELOGEN_WINDOW_PROGRAM_INSTALLED};

fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string ToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path Candidate(const char* relativePath) {
  return (FromUtf8(ApplicationFolder()) / FromUtf8(relativePath)).lexically_normal();
}

void ReportFailure(const std::string& message) {
  const std::string line = "kanbelogen: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::optional<fs::path> FindWindowProgram() {
  for (const char* relativePath : kWindowProgramPaths) {
    const fs::path candidate = Candidate(relativePath);
    std::error_code code;
    if (fs::is_regular_file(candidate, code)) return candidate;
  }
  return std::nullopt;
}

int StartWindowProgram(char** argv, const std::vector<std::string>& arguments) {
  const std::optional<fs::path> program = FindWindowProgram();
  if (!program) {
    std::string places;
    for (const char* relativePath : kWindowProgramPaths) {
      places += (places.empty() ? "" : ", ") + ToUtf8(Candidate(relativePath));
    }
    ReportFailure("ウィンドウのプログラムが見つかりません: " + places);
    return kExitFailure;
  }
  // Only the window opens: a console that was opened for this program alone goes.
  if (arguments.empty() || !WindowPaths(arguments, RealFileSystem()).empty()) LetOwnConsoleGo();
  const InPlaceRun run = RunInPlace(*program, argv);
  if (!run) {
    ReportFailure(ToUtf8(*program) + " を起動できません: " + run.failure().message);
    return kExitFailure;
  }
  return *run;
}

}  // namespace kanbelogen
