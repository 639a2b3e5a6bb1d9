#include "system/installed_core.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

/// "path size seconds" of a regular file, or empty.
std::string FileStamp(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "";
  return path + " " + std::to_string(status.st_size) + " " + std::to_string(status.st_mtime);
}

/// The file that PATH finds for program, or empty.
std::string FindOnPath(const std::string& program) {
  std::string path = Environment("PATH");
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t colon = std::min(path.find(':', start), path.size());
    std::string folder = path.substr(start, colon - start);
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = colon + 1;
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
    struct stat status {};
    if (stat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    installation.coreSources.push_back(
        {entry.path().string(), static_cast<uint64_t>(status.st_size), status.st_mtime});
  }
  std::sort(installation.coreSources.begin(), installation.coreSources.end(),
            [](const CoreSourceFile& a, const CoreSourceFile& b) { return a.path < b.path; });
  return installation;
}

std::string CompilerIdentity() {
  std::string identity;
  for (const char* program : {"avr-gcc", "avr-g++"}) {
    const std::string found = FindOnPath(program);
    if (!found.empty()) identity += FileStamp(found) + "\n";
  }
  return identity;
}

std::string CoreCacheFolder() {
  std::string base = Environment("XDG_CACHE_HOME");
  if (base.empty()) {
    const std::string home = Environment("HOME");
    base = home.empty() ? "/tmp/kanbelogen-cache-" + std::to_string(getuid()) : home + "/.cache";
  }
  return base + "/kanbelogen/arduino-core";
}

}  // namespace kanbelogen
