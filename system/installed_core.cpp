/*
 * Finds Arduino AVR cores on disk, chooses among them, and reads what a build and its cache key
 * need. Listing, choosing and reading a core all go through DescribeCore, so version and tools are
 * derived in one place. A core named by the caller or the environment wins over a search, and the
 * search ranks by CompareVersions. Nothing is kept between calls, so each one sees the disk as it
 * is then. Files that are missing give empty or absent results, which callers have to check for.
 */
#include "system/installed_core.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace kanbelogen {
namespace {

/// A UTF-8 path text as a path (UTF-16 on Windows), and back.
std::filesystem::path Path(const std::string& text) {
  // A path built from char8_t text is read as UTF-8 on every system. Built from a plain
  // std::string, it would be read in Windows' narrow code page, and names outside that would be
  // garbled.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
std::string PathText(const std::filesystem::path& path) {
  // The generic form separates with "/" on Windows too, so these texts can be joined with "/" and
  // compared with each other.
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

/// The bytes of the regular file at path, read straight into a text of the file's size; nothing
/// for a file that cannot be read or is no regular file (a folder, a FIFO that would block).
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(Path(path), error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(Path(path), error);
  if (error) return std::nullopt;
  // Binary mode keeps each "\r\n" as two bytes on Windows, so the bytes read match the size taken
  // above.
  std::ifstream in(Path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Reading fewer bytes than asked sets the end and fail bits but not the bad bit, so only a real
  // read error returns here.
  if (in.bad()) return std::nullopt;
  // A file that shrank since its size was taken gives the bytes it still held.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::string Environment(const char* name) {
  return ProcessEnvironment(name);
}

/// A folder's subfolders, by name.
std::vector<std::string> Subfolders(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code, a folder that is missing or cannot be opened gives the end iterator at
  // once, and so an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code kindError;
    if (entry.is_directory(kindError)) names.push_back(PathText(entry.path().filename()));
  }
  return names;
}

/// The newest version folder under folder that holds file (a path inside it), or empty.
std::string NewestHolding(const std::filesystem::path& folder, const std::string& file) {
  std::string newest;
  for (const std::string& version : Subfolders(folder)) {
    std::error_code error;
    // A version without the file is passed over however new it is: an empty 9.9.9 loses to a 7.3.0
    // that holds its program.
    if (!std::filesystem::is_regular_file(folder / Path(version) / Path(file), error)) continue;
    if (newest.empty() || CompareVersions(version, newest) > 0) newest = version;
  }
  return newest;
}

// Takes the first line that starts with "version=", so a key that merely contains it, such as
// "x.version=", does not count. Empty when the file or the line is missing.
std::string PlatformVersion(const std::string& folder) {
  const auto platform = ReadWholeFile(folder + "/platform.txt");
  if (!platform) return "";
  std::istringstream lines(*platform);
  std::string line;
  while (std::getline(lines, line)) {
    // getline stops at "\n" only; in a file with "\r\n" line ends, "version=1.8.5" would otherwise
    // give "1.8.5\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("version=")) return line.substr(8);
  }
  return "";
}

// Asks for both files, as ReadInstalledCore does, so a version folder with only one of them is
// never listed as a core.
bool HoldsCore(const std::string& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(Path(folder + "/boards.txt"), error) &&
         std::filesystem::is_regular_file(Path(folder + "/platform.txt"), error);
}

/// The size and time stamp of a regular file, or nothing.
std::optional<std::pair<uint64_t, int64_t>> SizeAndTime(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const uint64_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  // The file clock's epoch differs between standard libraries; to_sys turns it into Unix time
  // before the fraction of a second is cut off.
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::file_clock::to_sys(written).time_since_epoch())
                              .count();
  return std::make_pair(size, seconds);
}

/// The file that PATH finds for program (one that may be run), or empty.
std::string FindOnPath(const std::string& program) {
  const bool windows = ThisSystem() == HostSystem::kWindows;
  const char kSeparator = windows ? ';' : ':';
  const std::string name = windows ? program + ".exe" : program;
  const std::string path = Environment("PATH");
  std::size_t start = 0;
  // The "<=" lets an empty last entry count: in "/a:", start reaches 3, the size, and yields one
  // more, empty entry. An empty PATH gives one such entry too.
  while (start <= path.size()) {
    // find gives npos, the largest value, when no separator is left, and min turns that into the
    // end of the text. "/a:/b" gives 0 to 2, then 3 to 5, and then start is 6 and the loop ends.
    const std::size_t end = std::min(path.find(kSeparator, start), path.size());
    std::string folder = path.substr(start, end - start);
    // By the Unix convention, an empty PATH entry means the current folder.
    if (folder.empty()) folder = ".";
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    std::error_code error;
    const auto status = std::filesystem::status(candidate, error);
    using std::filesystem::perms;
    // One execute bit, whoever it is for, is enough; whether this user may run the file is not
    // asked.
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

// getenv gives null for an unset variable, and a std::string must not be built from null. Unset
// and empty therefore look the same to callers.
std::string ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string ArduinoDataFolder(HostSystem system, const EnvironmentLookup& environment) {
  if (system == HostSystem::kWindows) {
    std::string base = environment("LOCALAPPDATA");
    // Without this check the result would be "/Arduino15", a folder at the root, instead of the
    // empty text that means no data folder.
    if (base.empty()) return "";
    std::replace(base.begin(), base.end(), '\\', '/');
    return base + "/Arduino15";
  }
  const std::string home = environment("HOME");
  if (home.empty()) return "";
  return home + (system == HostSystem::kMacOs ? "/Library/Arduino15" : "/.arduino15");
}

// Walks both texts with a cursor each, since equal numbers can differ in length, as 06 and 6 do.
// For "1.8.3" and "1.8.10" the runs 1 and 8 match, then one digit meets two, and the result is
// negative.
int CompareVersions(std::string_view a, std::string_view b) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      std::size_t endA = i;
      std::size_t endB = j;
      while (endA < a.size() && isDigit(a[endA])) ++endA;
      while (endB < b.size() && isDigit(b[endB])) ++endB;
      // Without leading zeros, the longer run of digits is the larger number.
      if (endA - i != endB - j) return endA - i < endB - j ? -1 : 1;
      // Runs of equal length order the same as text and as numbers, so no conversion is needed and
      // a long run cannot overflow.
      const int order = a.substr(i, endA - i).compare(b.substr(j, endB - j));
      if (order != 0) return order;
      i = endA;
      j = endB;
    } else {
      // Reached when at least one of the two characters is no digit; they are then compared as
      // single characters.
      if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
      ++i;
      ++j;
    }
  }
  // All that both texts share is equal, so the one with characters left is the newer: "1.8.0" is
  // newer than "1.8".
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

FoundCore DescribeCore(const std::string& folder, HostSystem system) {
  FoundCore core;
  // Kept as the caller wrote it, not normalized; InstalledArduinoCores compares these texts to
  // tell folders apart.
  core.folder = folder;
  // DATA/packages/VENDOR/hardware/avr/VERSION: the IDE's own layout.
  const std::filesystem::path path = Path(folder).lexically_normal();
  // A trailing separator leaves the path without a file name, and its parent is then the version
  // folder itself: ".../avr/1.8.3/" gives ".../avr/1.8.3".
  const std::filesystem::path versionFolder = path.has_filename() ? path : path.parent_path();
  // From DATA/packages/arduino/hardware/avr/1.8.6, two steps up give "hardware" and two more give
  // "packages".
  const std::filesystem::path hardware = versionFolder.parent_path().parent_path();
  const std::filesystem::path packages = hardware.parent_path().parent_path();
  const bool inIde = versionFolder.parent_path().filename() == "avr" &&
                     hardware.filename() == "hardware" && packages.filename() == "packages";
  core.version = inIde ? PathText(versionFolder.filename()) : PlatformVersion(folder);
  // Outside the IDE's layout the tool fields stay empty, which stands for the programs on PATH.
  if (!inIde) return core;

  const std::string exe = system == HostSystem::kWindows ? ".exe" : "";
  // The vendor here is always "arduino", whichever vendor's folder the core itself lies in.
  const std::filesystem::path tools = packages / "arduino" / "tools";
  // avr-g++ alone decides whether a compiler version counts as installed.
  const std::string compiler = NewestHolding(tools / "avr-gcc", "bin/avr-g++" + exe);
  if (!compiler.empty()) core.compilerFolder = PathText(tools / "avr-gcc" / Path(compiler) / "bin");
  const std::string avrdude = NewestHolding(tools / "avrdude", "bin/avrdude" + exe);
  if (!avrdude.empty()) {
    const std::filesystem::path avrdudeFolder = tools / "avrdude" / Path(avrdude);
    core.avrdude = PathText(avrdudeFolder / "bin" / Path("avrdude" + exe));
    std::error_code error;
    // Set only when the file exists, so a core may have an avrdude and still no configuration.
    if (std::filesystem::is_regular_file(avrdudeFolder / "etc" / "avrdude.conf", error))
      core.avrdudeConfig = PathText(avrdudeFolder / "etc" / "avrdude.conf");
  }
  return core;
}

std::vector<FoundCore> FindIdeCores(const std::string& dataFolder, HostSystem system) {
  std::vector<FoundCore> cores;
  // Without this, an empty data folder would turn into a search of "/packages/arduino/..." at the
  // root of the disk.
  if (dataFolder.empty()) return cores;
  const std::string avr = dataFolder + "/packages/arduino/hardware/avr";
  for (const std::string& version : Subfolders(Path(avr))) {
    const std::string folder = avr + "/" + version;
    if (HoldsCore(folder)) cores.push_back(DescribeCore(folder, system));
  }
  // Directory order is unspecified, and ChooseArduinoCore relies on the newest core being at the
  // front.
  std::sort(cores.begin(), cores.end(), [](const FoundCore& a, const FoundCore& b) {
    return CompareVersions(a.version, b.version) > 0;
  });
  return cores;
}

std::optional<FoundCore> ChooseArduinoCore(HostSystem system, const EnvironmentLookup& environment,
                                           const std::optional<std::string>& chosen) {
  // A folder given by the caller or by the environment is not checked for a core here;
  // ReadInstalledCore returns nothing if its files are missing.
  if (chosen) return DescribeCore(*chosen, system);
  const std::string named = environment("KANBELOGEN_ARDUINO_AVR");
  if (!named.empty()) return DescribeCore(named, system);
  std::vector<FoundCore> cores = FindIdeCores(ArduinoDataFolder(system, environment), system);
  if (system == HostSystem::kLinux && HoldsCore(kDebianArduinoAvrFolder)) {
    FoundCore debian = DescribeCore(kDebianArduinoAvrFolder, system);
    // Only a strictly newer Debian core wins, so equal versions fall through to the IDE's. The
    // front is the IDE's newest, as FindIdeCores sorts.
    if (cores.empty() || CompareVersions(debian.version, cores.front().version) > 0) return debian;
  }
  if (cores.empty()) return std::nullopt;
  return cores.front();
}

std::vector<FoundCore> InstalledArduinoCores(HostSystem system,
                                             const EnvironmentLookup& environment,
                                             const std::optional<std::string>& chosen) {
  std::vector<FoundCore> cores;
  // Adds a core unless its folder text is already listed. The first one added keeps its place, so
  // the chosen core has to go in before the others.
  const auto add = [&](FoundCore core) {
    const auto same = [&](const FoundCore& other) { return other.folder == core.folder; };
    if (std::none_of(cores.begin(), cores.end(), same)) cores.push_back(std::move(core));
  };
  if (auto first = ChooseArduinoCore(system, environment, chosen)) add(std::move(*first));
  for (FoundCore& core : FindIdeCores(ArduinoDataFolder(system, environment), system)) {
    add(std::move(core));
  }
  if (system == HostSystem::kLinux && HoldsCore(kDebianArduinoAvrFolder)) {
    add(DescribeCore(kDebianArduinoAvrFolder, system));
  }
  return cores;
}

// The fallback names a place where no core was found, so callers cannot take the result as proof
// that one exists.
std::string ArduinoAvrFolder() {
  const HostSystem system = ThisSystem();
  if (auto core = ChooseArduinoCore(system, ProcessEnvironment)) return core->folder;
  if (system == HostSystem::kLinux) return kDebianArduinoAvrFolder;
  return ArduinoDataFolder(system, ProcessEnvironment) + "/packages/arduino/hardware/avr";
}

// An empty file still counts as read; only one that cannot be read makes the result nothing.
std::optional<InstalledCore> ReadInstalledCore(const std::string& folder) {
  auto boards = ReadWholeFile(folder + "/boards.txt");
  auto platform = ReadWholeFile(folder + "/platform.txt");
  if (!boards || !platform) return std::nullopt;
  return InstalledCore{folder, std::move(*boards), std::move(*platform),
                       DescribeCore(folder, ThisSystem())};
}

CoreInstallation ListCoreSources(const std::string& folder, const BoardDefinition& board) {
  CoreInstallation installation;
  installation.folder = folder;
  installation.platformText = ReadWholeFile(folder + "/platform.txt").value_or("");
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(Path(folder + "/cores/" + board.core), error)) {
    const std::string extension = entry.path().extension().string();
    // The comparison is case-sensitive, so ".S" is taken and ".s" is not. Subfolders are not
    // entered.
    if (extension != ".c" && extension != ".cpp" && extension != ".S") continue;
    const auto stamp = SizeAndTime(entry.path());
    // Leaves out a source that is no regular file, or that vanished after it was listed.
    if (!stamp) continue;
    installation.coreSources.push_back({PathText(entry.path()), stamp->first, stamp->second});
  }
  // Puts the sources in the same order on each run, whatever order the file system lists them in.
  std::sort(installation.coreSources.begin(), installation.coreSources.end(),
            [](const CoreSourceFile& a, const CoreSourceFile& b) { return a.path < b.path; });
  return installation;
}

// Writes one line per program found: path, size and time in seconds, separated by spaces.
// Replacing a compiler with one of another size or time thus changes the text, and so does finding
// it in another folder.
std::string CompilerIdentity(const std::string& compilerFolder) {
  std::string identity;
  const std::string exe = ThisSystem() == HostSystem::kWindows ? ".exe" : "";
  for (const char* program : {"avr-gcc", "avr-g++"}) {
    const std::string found =
        compilerFolder.empty() ? FindOnPath(program) : compilerFolder + "/" + program + exe;
    const auto stamp = found.empty() ? std::nullopt : SizeAndTime(Path(found));
    if (stamp) {
      identity +=
          found + " " + std::to_string(stamp->first) + " " + std::to_string(stamp->second) + "\n";
    }
  }
  return identity;
}

}  // namespace kanbelogen
