#pragma once

// A stand-in toolchain for the window's build and upload tests: small shell scripts named as the
// programs of a build and an upload, put first on PATH.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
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
    oldPath_ = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder_.string()) + ":" + oldPath_);
    for (const char* tool : {"avr-gcc", "avr-g++", "avr-ar", "avr-objcopy"}) Add(tool, "");
    Add("avr-size", "printf '.text 2000 0\\n.data 100 0\\n.bss 200 0\\n'");
    Add("avrdude", "");
  }
  ~StandInToolchain() {
    qputenv("PATH", oldPath_);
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
    qputenv("PATH", QByteArray::fromStdString(folder_.string()));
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
  QByteArray oldPath_;
};

}  // namespace kanbelogen
