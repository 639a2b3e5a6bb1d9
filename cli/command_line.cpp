#include "cli/command_line.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <variant>

#include "cli/arguments.h"
#include "cli/check_command.h"
#include "cli/convert_command.h"
#include "cli/timing_command.h"
#include "robot/file_system.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace kanbelogen {
namespace {

int ShowUsageError(const UsageError& error, Terminal& terminal) {
  terminal.standardError += "kanbelogen: " + error.message + "\n\n" + UsageText(error.topic);
  return kExitUsage;
}

std::string ReadWholeStandardInput() {
  std::cin.unsetf(std::ios::skipws);
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

void WriteAll(std::FILE* stream, const std::string& text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int RunSubcommand(const std::vector<std::string>& arguments, Terminal& terminal,
                  FileSystem& fileSystem, ChartExport* chartExport) {
  const ParsedArguments parsed = ParseArguments(arguments);
  if (const auto* help = std::get_if<HelpRequest>(&parsed)) {
    terminal.standardOutput += UsageText(help->topic);
    return kExitSuccess;
  }
  if (std::holds_alternative<VersionRequest>(parsed)) {
    terminal.standardOutput += "kanbelogen " KANBELOGEN_VERSION "\n";
    return kExitSuccess;
  }
  if (const auto* error = std::get_if<UsageError>(&parsed)) return ShowUsageError(*error, terminal);
  if (const auto* convert = std::get_if<ConvertArguments>(&parsed)) {
    return RunConvert(*convert, terminal, fileSystem);
  }
  if (const auto* check = std::get_if<CheckArguments>(&parsed)) {
    return RunCheck(*check, terminal, fileSystem);
  }
  const auto& timing = std::get<TimingArguments>(parsed);
  if (!timing.charts.empty() && chartExport == nullptr) {
    return ShowUsageError(
        UsageError{"このプログラムはグラフを書き出せません (--svg, --png)", Subcommand::kTiming},
        terminal);
  }
  return RunTiming(timing, terminal, fileSystem, chartExport);
}

int RunCommandLine(int argc, char** argv, ChartExport* chartExport) {
#ifdef _WIN32
  // The sketch text carries its own CR LF line ends; the C library must not add more.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  Terminal terminal{ReadWholeStandardInput, {}, {}};
  const int status = RunSubcommand(arguments, terminal, RealFileSystem(), chartExport);
  WriteAll(stdout, terminal.standardOutput);
  WriteAll(stderr, terminal.standardError);
  return status;
}

}  // namespace kanbelogen
