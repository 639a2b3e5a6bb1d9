#include "system/installed_core.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kanbelogen {
namespace {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

/// The size and time stamp of a regular file, or nothing.
std::optional<std::pair<uint64_t, int64_t>> SizeAndTime(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const uint64_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::file_clock::to_sys(written).time_since_epoch())
                              .count();
  return std::make_pair(size, seconds);
}

/// The file that PATH finds for program (one that may be run), or empty.
std::string FindOnPath(const std::string& program) {
#ifdef _WIN32
  constexpr char kSeparator = ';';
  const std::string name = program + ".exe";
#else
  constexpr char kSeparator = ':';
  const std::string& name = program;
#endif
  const std::string path = Environment("PATH");
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(kSeparator, start), path.size());
    std::string folder = path.substr(start, end - start);
    if (folder.empty()) folder = ".";
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    std::error_code error;
    const auto status = std::filesystem::status(candidate, error);
    using std::filesystem::perms;
    if (!error && std::filesystem::is_regular_file(status) &&
        (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
            perms::none) {
      return candidate.string();
    }
    start = end + 1;
  }
  return "";
}

}  // namespace

std::string ArduinoAvrFolder() {
  const std::string chosen = Environment("KANBELOGEN_ARDUINO_AVR");
  return chosen.empty() ? kDebianArduinoAvrFolder : chosen;
}

std::optional<InstalledCore> ReadInstalledCore(const std::string& folder) {
  auto boards = ReadWholeFile(folder + "/boards.txt");
  auto platform = ReadWholeFile(folder + "/platform.txt");
  if (!boards || !platform) return std::nullopt;
  return InstalledCore{folder, std::move(*boards), std::move(*platform)};
}

CoreInstallation ListCoreSources(const std::string& folder, const BoardDefinition& board) {
  CoreInstallation installation;
  installation.folder = folder;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(folder + "/cores/" + board.core, error)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".c" && extension != ".cpp" && extension != ".S") continue;
    const auto stamp = SizeAndTime(entry.path());
    if (!stamp) continue;
    installation.coreSources.push_back({entry.path().string(), stamp->first, stamp->second});
  }
  std::sort(installation.coreSources.begin(), installation.coreSources.end(),
            [](const CoreSourceFile& a, const CoreSourceFile& b) { return a.path < b.path; });
  return installation;
}

std::string CompilerIdentity() {
  std::string identity;
  for (const char* program : {"avr-gcc", "avr-g++"}) {
    const std::string found = FindOnPath(program);
    const auto stamp = found.empty() ? std::nullopt : SizeAndTime(found);
    if (stamp) {
      identity +=
          found + " " + std::to_string(stamp->first) + " " + std::to_string(stamp->second) + "\n";
    }
  }
  return identity;
}

std::string CoreCacheFolder() {
  std::string base = Environment("XDG_CACHE_HOME");
#ifdef _WIN32
  if (base.empty()) base = Environment("LOCALAPPDATA");
#endif
  if (base.empty()) {
    const std::string home = Environment("HOME");
    std::error_code error;
    base = !home.empty()
               ? home + "/.cache"
               : (std::filesystem::temp_directory_path(error) / "kanbelogen-cache").string();
  }
  return base + "/kanbelogen/arduino-core";
}

}  // namespace kanbelogen
