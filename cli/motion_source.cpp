#include "cli/motion_source.h"

#include <algorithm>
#include <utility>

#include "arduino/terminal_text.h"
#include "cli/error_report.h"
#include "cli/failure_cause.h"
#include "cli/robot_folder_reading.h"
#include "robot/code_page.h"
#include "robot/motion_loading.h"

namespace kanbelogen {
namespace {

constexpr std::string_view kStandardInputArgument = "-";
constexpr std::string_view kStandardInputName = "標準入力";

/// The folder part of a path as the file system gives it ("." for a bare file name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

/// True when path names a regular file; otherwise reports that the file is not found.
bool ExistsAsFile(const std::string& path, Terminal& terminal, FileSystem& fileSystem) {
  if (fileSystem.IsRegularFile(path)) return true;
  ReportError(terminal, path, LoadFailureMessage(FileNotFoundError()));
  if (auto cause = MotionFileCause(fileSystem, path)) {
    ReportError(terminal, path, std::string(kCausePrefix) + *cause);
  }
  return false;
}

/// The calibration chosen for a motion, and the INI file it came from ("" for none).
struct ChosenCalibration {
  RobotCalibration calibration;
  std::string iniFile;
};

std::optional<ChosenCalibration> ReadCalibration(const CalibrationSource& source,
                                                 const std::string& file, Terminal& terminal,
                                                 FileSystem& fileSystem) {
  std::optional<FolderIntake> folder;
  switch (source.kind) {
    case CalibrationSource::Kind::kNone:
      return ChosenCalibration{};
    case CalibrationSource::Kind::kRobotFolder:
      folder = ReadRobotFolder(source.folder, terminal, fileSystem);
      break;
    case CalibrationSource::Kind::kMotionFolder:
      folder = ReadRobotFolder(FolderOf(file), terminal, fileSystem, file);
      break;
  }
  if (!folder) return std::nullopt;
  return ChosenCalibration{std::move(folder->calibration), std::move(folder->iniFile)};
}

/// Adds the identity of the file at path to files, when it names one.
void AddReadFile(std::vector<FileIdentity>& files, FileSystem& fileSystem,
                 const std::string& path) {
  if (path.empty()) return;
  if (const std::optional<PathStatus> status = fileSystem.Status(path)) {
    files.push_back(status->identity);
  }
}

/// True when every line end of text is CR LF already: each CR is followed by an LF, and each LF
/// follows a CR.
bool HasOnlyCrLfLineEnds(std::string_view text) {
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
       cr = text.find('\r', cr + 1)) {
    if (cr + 1 == text.size() || text[cr + 1] != '\n') return false;
  }
  for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
       lf = text.find('\n', lf + 1)) {
    if (lf == 0 || text[lf - 1] != '\r') return false;
  }
  return true;
}

/// text with every CR LF, lone LF and lone CR written as CR LF, copied a line at a time.
std::string WithEveryLineEndCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  std::size_t start = 0;
  std::size_t cr = text.find('\r');
  std::size_t lf = text.find('\n');
  for (std::size_t end = std::min(cr, lf); end != std::string_view::npos; end = std::min(cr, lf)) {
    out.append(text.substr(start, end - start)).append("\r\n");
    start = end + (end == cr && lf == end + 1 ? 2 : 1);
    if (cr < start) cr = text.find('\r', start);
    if (lf < start) lf = text.find('\n', start);
  }
  out.append(text.substr(start));
  return out;
}

/// Standard input, read whole within its bound; nothing after reporting why it cannot be.
std::optional<std::string> ReadTypedMotion(Terminal& terminal) {
  StandardInput read = terminal.readStandardInput();
  if (read.error) {
    ReportError(terminal, kStandardInputName,
                "読み込めませんでした。" + StreamErrorText(*read.error));
    return std::nullopt;
  }
  if (read.tooLarge) {
    ReportError(terminal, kStandardInputName,
                "大きすぎるため読み込めません（" +
                    std::to_string(kStandardInputMaxBytes / (1024 * 1024)) + " MiB まで）。");
    return std::nullopt;
  }
  return TypedMotionText(std::move(read.bytes));
}

}  // namespace

std::optional<std::string> LoadMotionFileText(const std::string& file, Terminal& terminal,
                                              FileSystem& fileSystem) {
  return LoadedMotionText(file, ReadMotionFile(fileSystem, file), terminal, fileSystem);
}

std::optional<std::string> LoadedMotionText(const std::string& file, MotionFileText loaded,
                                            Terminal& terminal, FileSystem& fileSystem) {
  // Only an empty load may come from a path that names no regular file; asking only then keeps
  // a motion file at one look at its path (check reads thousands of them).
  if (!loaded.error && loaded.text.empty() && !ExistsAsFile(file, terminal, fileSystem)) {
    return std::nullopt;
  }
  if (loaded.error) {
    ReportError(terminal, file, LoadFailureMessage(*loaded.error));
    return std::nullopt;
  }
  if (loaded.linesLeftOut) {
    terminal.standardError += VisibleOnTerminal(file) + ": " + std::to_string(kMotionLineLimit) +
                              "行を超える部分は読み込まれず、最初の" +
                              std::to_string(kMotionLineLimit) + "行だけを変換しました。\n";
  }
  return std::move(loaded.text);
}

std::string TypedMotionText(std::string bytes) {
  std::string text = DecodeFileBytes(std::move(bytes)).text;
  if (HasOnlyCrLfLineEnds(text)) return text;
  return WithEveryLineEndCrLf(text);
}

std::optional<MotionInput> ReadMotionInput(const std::string& file,
                                           const CalibrationSource& calibration, Terminal& terminal,
                                           FileSystem& fileSystem) {
  const bool typed = file == kStandardInputArgument;
  // A missing file is reported as such, before its folder is taken in.
  if (!typed && !ExistsAsFile(file, terminal, fileSystem)) return std::nullopt;
  MotionInput input;
  input.name = typed ? std::string(kStandardInputName) : file;
  auto robot = ReadCalibration(calibration, file, terminal, fileSystem);
  if (!robot) return std::nullopt;
  input.calibration = std::move(robot->calibration);
  AddReadFile(input.readFiles, fileSystem, robot->iniFile);
  std::optional<std::string> script =
      typed ? ReadTypedMotion(terminal) : LoadMotionFileText(file, terminal, fileSystem);
  if (!script) return std::nullopt;
  input.script = std::move(*script);
  if (typed && terminal.standardInputFile) input.readFiles.push_back(*terminal.standardInputFile);
  if (!typed) AddReadFile(input.readFiles, fileSystem, file);
  return input;
}

std::optional<ConversionResult> ConvertMotionInput(const MotionInput& input, Terminal& terminal) {
  ConversionResult result = ConvertMotion(input.script, input.calibration);
  if (result.failure) {
    ReportError(terminal, input.name, result.failure->message);
    return std::nullopt;
  }
  return result;
}

}  // namespace kanbelogen
