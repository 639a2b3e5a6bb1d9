/*
 * Decides from the arguments, and a look at the file system for the first one, whether a run needs
 * the window program. Paths to open are settled first; only then are the arguments parsed and
 * judged by the type that comes back. A usage error matches none of those types and so stays on
 * the terminal.
 */
#include "cli/program_dispatch.h"

#include <variant>

#include "cli/arguments.h"
#include "robot/file_system.h"

namespace kanbelogen {
namespace {

bool HoldsPathSeparator(std::string_view argument) {
#ifdef _WIN32
  // Elsewhere a backslash is an ordinary character in a file name.
  if (argument.find('\\') != std::string_view::npos) return true;
#endif
  return argument.find('/') != std::string_view::npos;
}

}  // namespace

bool IsCommandWord(std::string_view word) {
  if (word.starts_with("-")) return false;
  // The parser itself knows its words: any other word alone is an unknown subcommand, the one
  // usage error that belongs to no subcommand.
  const ParsedArguments parsed = ParseArguments({std::string(word)});
  const auto* error = std::get_if<UsageError>(&parsed);
  // A subcommand alone may still lack its arguments, but that error carries the subcommand as its
  // topic, so the word counts as known.
  return error == nullptr || error->topic != Subcommand::kNone;
}

std::vector<std::string> WindowPaths(const std::vector<std::string>& arguments,
                                     FileSystem& fileSystem) {
  if (arguments.empty()) return {};
  const std::string& first = arguments.front();
  if (first.empty() || first.starts_with("-") || IsCommandWord(first)) return {};
  if (HoldsPathSeparator(first) || fileSystem.IsFolder(first) || fileSystem.IsRegularFile(first)) {
    return arguments;
  }
  return {};
}

bool NeedsWindowProgram(const std::vector<std::string>& arguments, FileSystem& fileSystem) {
  if (arguments.empty() || !WindowPaths(arguments, fileSystem).empty()) return true;
  const ParsedArguments parsed = ParseArguments(arguments);
  if (const auto* timing = std::get_if<TimingArguments>(&parsed)) return !timing->charts.empty();
  if (const auto* pose = std::get_if<PoseArguments>(&parsed)) return !pose->dryRun;
  return std::holds_alternative<PlayArguments>(parsed);
}

}  // namespace kanbelogen
