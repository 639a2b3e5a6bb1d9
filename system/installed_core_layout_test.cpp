// The Arduino IDE's folders and versions, on every system: laid out in a test folder, so that
// the same cases run on Linux and on Windows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "system/installed_core.h"

namespace kanbelogen {
namespace {

// Gives expected paths the form the code under test returns, UTF-8 with "/", so that comparisons
// hold on Windows too.
std::string Text(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

// Stands in for the process's environment, so one system's cases can run on another. The map is
// copied into the lookup, which may outlive the argument; a name not in it reads as empty, like an
// unset variable.
EnvironmentLookup Environment(std::map<std::string, std::string> values) {
  return [values](const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  };
}

// The Windows case with both variables shows that HOME is ignored there. The last two set only the
// variable of the other system and must give an empty folder.
TEST(ArduinoDataFolder, IsWhereEachSystemsIdeKeepsItsCores) {
  const struct {
    HostSystem system;
    std::map<std::string, std::string> environment;
    std::string folder;
  } cases[] = {
      {HostSystem::kLinux, {{"HOME", "/home/u"}}, "/home/u/.arduino15"},
      {HostSystem::kMacOs, {{"HOME", "/Users/u"}}, "/Users/u/Library/Arduino15"},
      {HostSystem::kWindows,
       {{"LOCALAPPDATA", "C:\\Users\\ユーザー\\AppData\\Local"}, {"HOME", "/home/u"}},
       "C:/Users/ユーザー/AppData/Local/Arduino15"},
      {HostSystem::kLinux, {{"LOCALAPPDATA", "C:\\x"}}, ""},
      {HostSystem::kWindows, {{"HOME", "/home/u"}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArduinoDataFolder(c.system, Environment(c.environment)), c.folder) << c.folder;
  }
}

// Each pair is compared both ways round, so the sign must flip with the order. In "1.8.9" and
// "1.8.010" the leading zero is skipped, and 10 beats 9 by having two digits.
TEST(CompareVersions, ComparesNumbersAsNumbers) {
  const struct {
    const char* older;
    const char* newer;
  } ordered[] = {
      {"1.8.3", "1.8.10"},
      {"1.8.6", "1.8.7"},
      {"1.8", "1.8.0"},
      {"5.4.0-atmel3.6.1-arduino2", "7.3.0-atmel3.6.1-arduino7"},
      {"7.3.0-atmel3.6.1-arduino5", "7.3.0-atmel3.6.1-arduino7"},
      {"6.3.0-arduino9", "6.3.0-arduino17"},
      {"6.3.0-arduino17", "8.0.0"},
      {"1.8.9", "1.8.010"},
  };
  for (const auto& c : ordered) {
    EXPECT_LT(CompareVersions(c.older, c.newer), 0) << c.older << " < " << c.newer;
    EXPECT_GT(CompareVersions(c.newer, c.older), 0) << c.newer << " > " << c.older;
  }
  EXPECT_EQ(CompareVersions("1.8.06", "1.8.6"), 0);
  EXPECT_EQ(CompareVersions("7.3.0-atmel", "7.3.0-atmel"), 0);
}

/// An IDE's data folder with two cores, a version folder that holds no core, two compilers, a
/// compiler folder without its programs, and two avrdudes, the newest without its configuration.
class IdeDataFolder : public testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The space and the Japanese letters take each path through the UTF-8 conversion, and the
    // clock value gives each test a folder of its own.
    const std::string name = "ide データ " + std::to_string(stamp);
    root_ = std::filesystem::temp_directory_path() /
            std::filesystem::path(std::u8string(name.begin(), name.end()));
    data_ = root_ / "Arduino15";
    for (const char* version : {"1.8.3", "1.8.10"}) {
      Write(Avr() / version / "boards.txt", "uno.name=Arduino Uno\n");
      Write(Avr() / version / "platform.txt", "version=" + std::string(version) + "\n");
    }
    // It would be the newest of all, so a search that accepted it would show it first.
    Write(Avr() / "1.9.0" / "boards.txt", "uno.name=Arduino Uno\n");  // no platform.txt
    // Programs are laid out with and without ".exe", so that both systems' lookups find theirs on
    // whichever system the test runs.
    for (const char* exe : {"", ".exe"}) {
      for (const char* version : {"5.4.0-atmel3.6.1-arduino2", "7.3.0-atmel3.6.1-arduino7"}) {
        Write(Tools() / "avr-gcc" / version / "bin" / ("avr-g++" + std::string(exe)), "");
        Write(Tools() / "avr-gcc" / version / "bin" / ("avr-gcc" + std::string(exe)), "");
      }
      Write(Tools() / "avrdude" / "6.3.0-arduino17" / "bin" / ("avrdude" + std::string(exe)), "");
    }
    // Newest by number but without avr-g++, so choosing a compiler has to pass it over.
    std::filesystem::create_directories(Tools() / "avr-gcc" / "9.9.9" / "bin");
    Write(Tools() / "avrdude" / "6.3.0-arduino17" / "etc" / "avrdude.conf", "");
    // As plain text "arduino9" sorts after "arduino17"; this version is picked only if numbers are
    // compared as text.
    Write(Tools() / "avrdude" / "6.3.0-arduino9" / "bin" / "avrdude.exe", "");
    Write(Tools() / "avrdude" / "6.3.0-arduino9" / "bin" / "avrdude", "");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path Avr() const { return data_ / "packages/arduino/hardware/avr"; }
  std::filesystem::path Tools() const { return data_ / "packages/arduino/tools"; }
  // An output stream does not create folders, so the parents are made first. The stream is a
  // temporary, closed at the end of its statement, so the file is complete when Write returns.
  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // Everything a test writes lies under root_, which TearDown removes whole. It also serves as
  // LOCALAPPDATA, under which data_ is the "Arduino15" folder.
  std::filesystem::path root_;
  std::filesystem::path data_;
};

TEST_F(IdeDataFolder, TheCoresAreListedNewestFirstWithTheNewestToolsInstalledWithThem) {
  for (const HostSystem system : {HostSystem::kLinux, HostSystem::kWindows}) {
    const std::string exe = system == HostSystem::kWindows ? ".exe" : "";
    const std::vector<FoundCore> cores = FindIdeCores(Text(data_), system);
    // Two and not three, as 1.9.0 lacks its platform.txt. Being an ASSERT, it stops the test
    // before an index could go past the end.
    ASSERT_EQ(cores.size(), 2u);
    EXPECT_EQ(cores[0].folder, Text(Avr() / "1.8.10"));
    EXPECT_EQ(cores[0].version, "1.8.10");
    EXPECT_EQ(cores[1].version, "1.8.3");
    EXPECT_EQ(cores[0].compilerFolder, Text(Tools() / "avr-gcc/7.3.0-atmel3.6.1-arduino7/bin"));
    EXPECT_EQ(cores[0].avrdude, Text(Tools() / "avrdude/6.3.0-arduino17/bin") + "/avrdude" + exe);
    EXPECT_EQ(cores[0].avrdudeConfig, Text(Tools() / "avrdude/6.3.0-arduino17/etc/avrdude.conf"));
    // The tools belong to the data folder, not to one core, so the older core gets the same
    // compiler.
    EXPECT_EQ(cores[1].compilerFolder, cores[0].compilerFolder);
  }
}

TEST_F(IdeDataFolder, ACoreOutsideAnIdesFolderHasNoToolsOfItsOwn) {
  const std::filesystem::path plain = root_ / "avr";
  Write(plain / "boards.txt", "");
  // The "\r\n" line ends check that the version comes out as "1.8.5", without the "\r".
  Write(plain / "platform.txt", "name=x\r\nversion=1.8.5\r\n");
  const FoundCore core = DescribeCore(Text(plain), HostSystem::kWindows);
  // Compares all fields at once: the tools stay empty although the same root holds an IDE folder
  // with some.
  EXPECT_EQ(core, (FoundCore{Text(plain), "1.8.5", "", "", ""}));
  // With a trailing separator the IDE's folder is still the IDE's.
  EXPECT_EQ(DescribeCore(Text(Avr() / "1.8.3") + "/", HostSystem::kLinux).version, "1.8.3");
  EXPECT_TRUE(FindIdeCores(Text(root_ / "nothing here"), HostSystem::kWindows).empty());
  EXPECT_TRUE(FindIdeCores("", HostSystem::kWindows).empty());
}

TEST_F(IdeDataFolder, TheChosenCoreComesFirstThenTheEnvironmentsThenTheNewest) {
  // ArduinoDataFolder appends "/Arduino15" to this, which leads to data_.
  const std::string localAppData = Text(root_);
  const std::string chosen = Text(Avr() / "1.8.3");
  const EnvironmentLookup plain = Environment({{"LOCALAPPDATA", localAppData}});
  const EnvironmentLookup named =
      Environment({{"LOCALAPPDATA", localAppData}, {"KANBELOGEN_ARDUINO_AVR", chosen}});

  auto core = ChooseArduinoCore(HostSystem::kWindows, plain);
  ASSERT_TRUE(core.has_value());
  EXPECT_EQ(core->version, "1.8.10");
  EXPECT_EQ(core->avrdude, Text(Tools() / "avrdude/6.3.0-arduino17/bin/avrdude.exe"));

  // The environment names 1.8.3, which wins over the newer 1.8.10. As it lies in the IDE's layout,
  // it still gets the IDE's compiler.
  core = ChooseArduinoCore(HostSystem::kWindows, named);
  ASSERT_TRUE(core.has_value());
  EXPECT_EQ(core->folder, chosen);
  EXPECT_EQ(core->compilerFolder, Text(Tools() / "avr-gcc/7.3.0-atmel3.6.1-arduino7/bin"));

  // This folder is never created: a chosen core is taken as given and also wins over the one the
  // environment names.
  const std::string elsewhere = Text(root_ / "elsewhere");
  core = ChooseArduinoCore(HostSystem::kWindows, named, elsewhere);
  ASSERT_TRUE(core.has_value());
  EXPECT_EQ(core->folder, elsewhere);

  // Without LOCALAPPDATA there is no data folder to search, and a variable that is set but empty
  // counts as not set.
  EXPECT_FALSE(ChooseArduinoCore(HostSystem::kWindows, Environment({})).has_value());
  EXPECT_FALSE(
      ChooseArduinoCore(HostSystem::kWindows, Environment({{"KANBELOGEN_ARDUINO_AVR", ""}}))
          .has_value());
}

}  // namespace
}  // namespace kanbelogen
