/*
 * Tests finding and reading cores on a real Linux system: Debian's installed core, the compilers
 * on PATH, and small cores written to the temporary folder. It needs arduino-core-avr, avr-gcc and
 * avr-g++ to be installed. The temporary folders carry the process id, so that test programs
 * running side by side do not share them. Where a test depends on HOME, PATH or the core variable,
 * it either sets them for a scope or passes in a lookup of its own.
 */
#include "system/installed_core.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "system/scratch_folder_for_test.h"

namespace kanbelogen {
namespace {

TEST(InstalledCore, ReadsDebiansCoreAndListsTheSourcesABoardBuildsWith) {
  const auto core = ReadInstalledCore(kDebianArduinoAvrFolder);
  ASSERT_TRUE(core.has_value()) << "arduino-core-avr is not installed";
  EXPECT_NE(core->boardsText.find("uno.name="), std::string::npos);
  EXPECT_NE(core->platformText.find("compiler.c.cmd="), std::string::npos);

  // ListCoreSources uses only the board's core name, which leads it to cores/arduino; the other
  // fields can stay as they are.
  BoardDefinition uno;
  uno.core = "arduino";
  const CoreInstallation installation = ListCoreSources(kDebianArduinoAvrFolder, uno);
  EXPECT_EQ(installation.folder, kDebianArduinoAvrFolder);
  std::vector<std::string> names;
  for (const CoreSourceFile& source : installation.coreSources) {
    names.push_back(std::filesystem::path(source.path).filename().string());
    EXPECT_GT(source.size, 0u) << source.path;
    EXPECT_GT(source.modifiedSeconds, 0) << source.path;
  }
  EXPECT_TRUE(std::is_sorted(installation.coreSources.begin(), installation.coreSources.end(),
                             [](const auto& a, const auto& b) { return a.path < b.path; }));
  // Covers each of the three extensions that count as sources; the header checked below must be
  // left out.
  for (const char* expected : {"WString.cpp", "wiring.c", "wiring_pulse.S", "main.cpp"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  EXPECT_EQ(std::find(names.begin(), names.end(), "Arduino.h"), names.end());
}

// Goes from no file to one to both; only with both is it a core. What they hold is not checked, so
// a single line each will do.
TEST(InstalledCore, AFolderWithoutTheCoreFilesIsNoCore) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("no-core-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  EXPECT_FALSE(ReadInstalledCore(folder.string()).has_value());
  std::ofstream(folder / "boards.txt") << "x.name=X\n";
  EXPECT_FALSE(ReadInstalledCore(folder.string()).has_value());  // platform.txt missing
  std::ofstream(folder / "platform.txt") << "name=X\n";
  EXPECT_TRUE(ReadInstalledCore(folder.string()).has_value());
  std::filesystem::remove_all(folder);
}

// The core's files are taken byte for byte, whatever they hold and however long; a boards.txt
// that is a folder or a FIFO is no core, and the FIFO, which no program writes, blocks nothing.
TEST(InstalledCore, TheCoreFilesAreReadByteForByteAndOnlyFromRegularFiles) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("odd-core-" + std::to_string(getpid()));
  // Process ids are reused, so a run that was cut short may have left a folder of this name
  // behind.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Mixes a "\r\n" line end with two bytes that are not valid UTF-8, to show that nothing is
  // converted on the way.
  std::string boards = "uno.name=Arduino Uno\r\nx.name=\xFF\x82";
  // The zero byte is added as a string of length 1, because appending a literal would stop at it.
  // The loop that follows grows the text to at least 1 MiB.
  boards += std::string(1, '\0') + "\n";
  while (boards.size() < (std::size_t{1} << 20)) boards += "b.build.mcu=atmega328p\n";
  boards += "last";  // no line end at the end
  std::ofstream(folder / "boards.txt", std::ios::binary) << boards;
  // An empty file is read as an empty text and is not mistaken for one that cannot be read.
  std::ofstream(folder / "platform.txt", std::ios::binary) << "";
  const auto core = ReadInstalledCore(folder.string());
  ASSERT_TRUE(core.has_value());
  // Compares within EXPECT_TRUE, so that a failure prints two sizes and not two texts of a
  // megabyte.
  EXPECT_TRUE(core->boardsText == boards) << core->boardsText.size() << " of " << boards.size();
  EXPECT_EQ(core->platformText, "");

  std::filesystem::remove(folder / "boards.txt");
  std::filesystem::create_directory(folder / "boards.txt");
  EXPECT_FALSE(ReadInstalledCore(folder.string()).has_value()) << "a folder";

  std::filesystem::remove(folder / "boards.txt");
  const std::string fifo = (folder / "boards.txt").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Reads on a thread of its own, so that a read stuck on the FIFO shows as a timeout here and
  // does not hang the test.
  auto read = std::async(std::launch::async, [&] { return ReadInstalledCore(folder.string()); });
  if (read.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    // Lets the blocked reader go, so that the test ends.
    close(open(fifo.c_str(), O_WRONLY));
    ADD_FAILURE() << "reading the core waits for a writer of its FIFO";
  }
  // get() waits for the reading thread to end, so the folder is removed only after it is done.
  EXPECT_FALSE(read.get().has_value()) << "a FIFO";
  std::filesystem::remove_all(folder);
}

// A HOME that does not exist keeps the user's own IDE cores out of the result. The expected folder
// is then Debian's in either case: as the core found, or as the fallback when none is installed.
TEST(InstalledCore, TheEnvironmentChoosesTheCoreAndTheCacheFolders) {
  {
    ScopedEnvironment home("HOME", "/nonexistent");
    ScopedEnvironment core("KANBELOGEN_ARDUINO_AVR", nullptr);
    EXPECT_EQ(ArduinoAvrFolder(), kDebianArduinoAvrFolder);
  }
  {
    ScopedEnvironment home("HOME", "/nonexistent");
    ScopedEnvironment core("KANBELOGEN_ARDUINO_AVR", "");
    EXPECT_EQ(ArduinoAvrFolder(), kDebianArduinoAvrFolder);
  }
  {
    // The folder need not exist, as one named by the environment is returned unchecked.
    ScopedEnvironment core("KANBELOGEN_ARDUINO_AVR", "/opt/avr");
    EXPECT_EQ(ArduinoAvrFolder(), "/opt/avr");
  }
}

// Adds IDE cores step by step, older than Debian's, then the same version, then newer, and watches
// when the choice changes.
TEST(InstalledCore, DebiansCoreIsUsedUnlessTheIdesIsAsNewOrNewer) {
  const std::string debian = DescribeCore(kDebianArduinoAvrFolder, HostSystem::kLinux).version;
  ASSERT_FALSE(debian.empty()) << "arduino-core-avr is not installed";
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("ide-home-" + std::to_string(getpid()));
  // Lays out a minimal core in the IDE's layout under home and returns its folder. Its version
  // comes from the folder name, so that has to match the one asked for.
  const auto ideCore = [&](const std::string& version) {
    const std::filesystem::path folder =
        home / ".arduino15/packages/arduino/hardware/avr" / version;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "boards.txt") << "uno.name=Arduino Uno\n";
    std::ofstream(folder / "platform.txt") << "version=" << version << "\n";
    return folder.string();
  };
  // Every variable but HOME reads as empty, so no core is named by the environment and the search
  // decides.
  const EnvironmentLookup environment = [&](const char* name) {
    return std::string(name) == "HOME" ? home.string() : std::string();
  };
  ideCore("1.0.0");
  EXPECT_EQ(ChooseArduinoCore(HostSystem::kLinux, environment)->folder, kDebianArduinoAvrFolder);
  const std::string same = ideCore(debian);
  EXPECT_EQ(ChooseArduinoCore(HostSystem::kLinux, environment)->folder, same);
  // Appending ".1" makes a newer version whatever Debian's is, since of two texts with the same
  // start the longer is the newer.
  const std::string newer = ideCore(debian + ".1");
  EXPECT_EQ(ChooseArduinoCore(HostSystem::kLinux, environment)->folder, newer);
  // Every core, for the boards plugged in: the chosen one first, then the rest, each once.
  const auto folders = [&](const std::optional<std::string>& chosen) {
    std::vector<std::string> found;
    for (const FoundCore& core : InstalledArduinoCores(HostSystem::kLinux, environment, chosen)) {
      found.push_back(core.folder);
    }
    return found;
  };
  // Spelled exactly as FindIdeCores builds it, because duplicate folders are recognized by their
  // text.
  const std::string older = home.string() + "/.arduino15/packages/arduino/hardware/avr/1.0.0";
  EXPECT_EQ(folders(std::nullopt),
            (std::vector<std::string>{newer, same, older, kDebianArduinoAvrFolder}));
  // Choosing the oldest core moves it to the front, and it is not repeated at its place by
  // version.
  EXPECT_EQ(folders(older),
            (std::vector<std::string>{older, newer, same, kDebianArduinoAvrFolder}));
  // Debian's core is a Linux one: elsewhere only the IDE's count.
  std::filesystem::remove_all(home);
  // HOME now leads to a removed folder, so nothing is found, even though Debian's core is
  // installed on this machine.
  EXPECT_FALSE(ChooseArduinoCore(HostSystem::kMacOs, environment).has_value());
}

// Takes the identity with the real PATH first, as the reference for the checks that follow. Each
// name is looked for with a slash before and a space after it, as the identity puts the size after
// the path.
TEST(InstalledCore, TheCompilerIdentityFollowsPath) {
  const std::string installed = CompilerIdentity();
  EXPECT_NE(installed.find("/avr-gcc "), std::string::npos) << installed;
  EXPECT_NE(installed.find("/avr-g++ "), std::string::npos) << installed;
  // From here on PATH finds no compiler, so whatever is still found must come from the folder
  // given.
  ScopedEnvironment path("PATH", "/nonexistent");
  EXPECT_EQ(CompilerIdentity(), "");
  // A core's own compiler is taken from its folder, whatever PATH says.
  EXPECT_EQ(CompilerIdentity("/usr/bin"), installed);
  // A given folder without the programs yields an empty text; there is no falling back to PATH.
  EXPECT_EQ(CompilerIdentity("/nonexistent"), "");
}

}  // namespace
}  // namespace kanbelogen
