#pragma once

// A stand-in toolchain for the build and upload tests of the command line and the window: small
// shell scripts named as the programs of a build and an upload, put first on PATH.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kanbelogen {

/// A folder of stand-in toolchain programs put first on PATH for one test: each is a small
/// shell script that logs its name, waits a little and does what the test says.
class StandInToolchain {
 public:
  StandInToolchain() {
    folder_ = std::filesystem::temp_directory_path() /
              ("stand-in-toolchain-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    oldPath_ = getenv("PATH") != nullptr ? getenv("PATH") : "";
    setenv("PATH", (folder_.string() + ":" + oldPath_).c_str(), 1);
    for (const char* tool : {"avr-gcc", "avr-g++", "avr-gcc-ar", "avr-objcopy"}) Add(tool, "");
    Add("avr-size", "printf '.text 2000 0\\n.data 100 0\\n.bss 200 0\\n'");
    // As the real avrdude reports a board it wrote: only that counts as an upload.
    Add("avrdude",
        "printf 'avrdude: 2100 bytes of flash written\\navrdude: 2100 bytes of flash verified\\n'");
  }
  ~StandInToolchain() {
    setenv("PATH", oldPath_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }

  /// Makes tool run body (shell) after logging its name, and its arguments one a line in
  /// <tool>.args.
  void Add(const std::string& tool, const std::string& body) {
    const std::filesystem::path script = folder_ / tool;
    std::ofstream(script) << "#!/bin/sh\necho " << tool << " >> '" << Log() << "'\n"
                          << "printf '%s\\n' \"$@\" > '" << (folder_ / (tool + ".args")).string()
                          << "'\nsleep 0.05\n"
                          << body << "\n";
    chmod(script.c_str(), 0755);
  }
  /// Makes avrdude draw its bars as the real one does through a pipe, a mark at a time: the
  /// writing, then the verifying, each "#" 2 %, then the flash reported written and verified.
  void AddAvrdudeDrawingItsBars() {
    Add("avrdude",
        "bar() { printf '%s | ' \"$1\"; i=0; while [ $i -lt 50 ]; do printf '#'; "
        "sleep 0.004; i=$((i+1)); done; printf ' | 100%% 0.20s\\n\\n'; }\n"
        "bar Writing; printf 'avrdude: 2100 bytes of flash written\\n'\n"
        "bar Reading; printf 'avrdude: 2100 bytes of flash verified\\n'");
  }
  /// The arguments of tool's last run.
  std::vector<std::string> ArgumentsOf(const std::string& tool) const {
    std::vector<std::string> lines;
    std::ifstream in(folder_ / (tool + ".args"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void Remove(const std::string& tool) { std::filesystem::remove(folder_ / tool); }
  /// Keeps only the stand-ins on PATH, so that a removed tool is not found elsewhere.
  void OnlyStandIns() {
    std::filesystem::create_symlink("/bin/sleep", folder_ / "sleep");
    setenv("PATH", folder_.c_str(), 1);
  }

  std::string Log() const { return (folder_ / "log").string(); }
  std::vector<std::string> Ran() const {
    std::vector<std::string> lines;
    std::ifstream in(Log());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::string oldPath_;
};

}  // namespace kanbelogen
