/*
 * Runs the boards subcommand through RunSubcommand against a core written into a scratch folder,
 * and compares what it prints. The fixture points KANBELOGEN_ARDUINO_AVR at that folder; a test
 * calls WriteBoards first and then Run, which starts from a fresh Terminal, so the texts checked
 * afterwards belong to the last run alone. The tests cover the three output forms, another core
 * chosen with --core, and a boards.txt that is empty or gone. They also run check and convert to
 * see which board ids are accepted.
 */
#include "cli/boards_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/command_line.h"
#include "robot/fake_file_system.h"
#include "system/scratch_folder_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

/// A core of the test's own, which KANBELOGEN_ARDUINO_AVR names while the test runs.
class BoardsCommandTest : public testing::Test {
 protected:
  // Opening the stream creates the file though nothing is written to it. Being empty, it gives no
  // platform name or version to show after the folder.
  void SetUp() override { std::ofstream(core_ / "platform.txt") << ""; }

  void WriteBoards(std::string_view text) {
    // Binary mode keeps "\n" as it is on Windows too. The temporary stream closes at the end of
    // the statement, so the file is complete before Run reads it.
    std::ofstream(core_ / "boards.txt", std::ios::binary) << text;
  }

  int Run(std::vector<std::string> arguments, bool terminal = false) {
    terminal_ = Terminal{};
    terminal_.standardOutputIsTerminal = terminal;
    terminal_.standardErrorIsTerminal = terminal;
    // Set after the reset above, which would drop it. Progress goes into standardError, so the
    // tests find the line about the core there, together with the errors.
    terminal_.writeProgress = [this](const std::string& line) { terminal_.standardError += line; };
    return RunSubcommand(arguments, terminal_, files_, nullptr);
  }

  ScratchFolder core_{"boards-command"};
  // Has to be declared after core_: members are built in order of declaration, and this one takes
  // its value from the folder's path.
  ScopedEnvironment coreFolder_{"KANBELOGEN_ARDUINO_AVR", core_.path().c_str()};
  FakeFileSystem files_;
  Terminal terminal_;
};

/// Boards out of order, a board with a menu, and one of which boards.txt says little.
constexpr std::string_view kThreeBoards =
    "menu.cpu=Processor\n"
    "zeta.name=Zeta Board\n"
    "zeta.build.mcu=atmega328p\n"
    "zeta.build.f_cpu=16000000L\n"
    "zeta.upload.maximum_size=32256\n"
    "alpha.name=alpha board\n"
    "alpha.build.mcu=atmega2560\n"
    "alpha.build.f_cpu=8000000L\n"
    "alpha.menu.cpu.big=Big\n"
    "alpha.menu.cpu.small=Small\n"
    "alpha.menu.cpu.small.build.mcu=atmega1280\n"
    "beta.name=Beta 日本語ボード\n"
    "beta.build.f_cpu=7372800L\n";

TEST_F(BoardsCommandTest, ListsEachBoardOnceByNameWithItsMenusInThreeForms) {
  WriteBoards(kThreeBoards);
  ASSERT_EQ(Run({"boards"}), kExitSuccess) << terminal_.standardError;
  // alpha shows its own atmega2560 because its first choice, big, sets no chip; small would give
  // atmega1280. No RAM size is written in kThreeBoards, yet the boards with a chip show one, and
  // beta, which has none, shows "?".
  EXPECT_EQ(terminal_.standardOutput,
            "arduino:avr:alpha\tatmega2560\t8 MHz\t?\t8192 B\tSerial,Serial1,Serial2,Serial3\t"
            "alpha board\tcpu=big,small\n"
            "arduino:avr:beta\t?\t7.3728 MHz\t?\t?\t-\tBeta 日本語ボード\t\n"
            "arduino:avr:zeta\tatmega328p\t16 MHz\t32256 B\t2048 B\tSerial\tZeta Board\t\n");

  // On a terminal the columns line up under a header; a kanji takes two columns.
  ASSERT_EQ(Run({"boards"}, true), kExitSuccess) << terminal_.standardError;
  // A column is as wide as its widest cell plus two blanks. Beta's name takes 5 + 6 * 2 = 17
  // columns, so "alpha board" with its 11 is followed by 8 blanks. Rows with an empty menu cell
  // end at the name, without trailing blanks.
  EXPECT_EQ(terminal_.standardOutput,
            "ID                 チップ      クロック    フラッシュ  RAM     シリアル              "
            "          名前               メニュー\n"
            "arduino:avr:alpha  atmega2560  8 MHz       ?           8192 B  "
            "Serial,Serial1,Serial2,Serial3  alpha board        cpu=big,small\n"
            "arduino:avr:beta   ?           7.3728 MHz  ?           ?       -                    "
            "           Beta 日本語ボード\n"
            "arduino:avr:zeta   atmega328p  16 MHz      32256 B     2048 B  Serial               "
            "           Zeta Board\n");

  // The terminal flag is set here too, to show that --json wins over the table.
  ASSERT_EQ(Run({"boards", "--json"}, true), kExitSuccess) << terminal_.standardError;
  EXPECT_EQ(terminal_.standardOutput,
            "[\n"
            R"(  {"id":"arduino:avr:alpha","name":"alpha board","mcu":"atmega2560",)"
            R"("cpuHz":8000000,"flashBytes":null,"ramBytes":8192,)"
            R"("serialPorts":["Serial","Serial1","Serial2","Serial3"],)"
            R"("menus":[{"key":"cpu","title":"Processor","choices":[{"key":"big","label":"Big"},)"
            R"({"key":"small","label":"Small"}]}]},)"
            "\n"
            R"(  {"id":"arduino:avr:beta","name":"Beta 日本語ボード","mcu":"","cpuHz":7372800,)"
            R"("flashBytes":null,"ramBytes":null,"serialPorts":[],"menus":[]},)"
            "\n"
            R"(  {"id":"arduino:avr:zeta","name":"Zeta Board","mcu":"atmega328p","cpuHz":16000000,)"
            R"("flashBytes":32256,"ramBytes":2048,"serialPorts":["Serial"],"menus":[]})"
            "\n]\n");
  // Which core was read, told beside the list; its platform.txt names no version here.
  EXPECT_EQ(terminal_.standardError, "コア: " + core_.path().string() + "\n");

  // The listed id, with or without the core's prefix and a choice, names the board.
  for (const char* id :
       {"arduino:avr:alpha", "alpha", "ALPHA:cpu=small", "arduino:avr:alpha:cpu=big"}) {
    // The folder does not exist, so check fails in any case. That the complaint about --board is
    // absent is what shows the id was accepted.
    EXPECT_EQ(Run({"check", "--fqbn", id, "/nowhere"}), kExitFailure) << id;
    EXPECT_EQ(terminal_.standardError.find("--board には"), std::string::npos)
        << id << terminal_.standardError;
  }
}

// --core reads another core than the installed one, and names it with its platform's name and
// version; check and convert read their board from it as well.
TEST_F(BoardsCommandTest, CoreChoosesTheFolderWhoseBoardsAreListed) {
  // The installed core keeps boards of its own, so zeta in the list below would mean that --core
  // was ignored.
  WriteBoards(kThreeBoards);
  // Lies inside the scratch folder, so it needs no ScratchFolder of its own.
  const fs::path other = core_.path() / "other";
  fs::create_directories(other);
  std::ofstream(other / "boards.txt") << "only.name=Only Here\nonly.build.mcu=atmega328p\n";
  std::ofstream(other / "platform.txt") << "name=Other Boards\nversion=2.0.1\n";
  ASSERT_EQ(Run({"boards", "--core", other.string()}), kExitSuccess) << terminal_.standardError;
  EXPECT_TRUE(terminal_.standardOutput.starts_with("arduino:avr:only\tatmega328p\t"))
      << terminal_.standardOutput;
  EXPECT_EQ(terminal_.standardOutput.find("zeta"), std::string::npos);
  // Compared as a whole, so a line about the installed core would fail the test as well.
  EXPECT_EQ(terminal_.standardError, "コア: " + other.string() + " (Other Boards 2.0.1)\n");

  EXPECT_EQ(Run({"check", "--core", other.string(), "--board", "only", "/nowhere"}), kExitFailure);
  EXPECT_TRUE(terminal_.standardError.starts_with("コア: " + other.string() + " (Other Boards"))
      << terminal_.standardError;
  EXPECT_EQ(terminal_.standardError.find("--board には"), std::string::npos);
  // zeta is in the installed core but not in this one, so the board is refused as a usage error,
  // whereas check above accepted its board and ended with kExitFailure.
  EXPECT_EQ(Run({"convert", "--core", other.string(), "--board", "zeta", "/nowhere"}), kExitUsage);
  EXPECT_NE(terminal_.standardError.find("--board には boards.txt のボードの ID"),
            std::string::npos)
      << terminal_.standardError;
  // A --core folder that does not exist fails instead of falling back to the installed core, which
  // is present and has boards to list.
  EXPECT_EQ(Run({"boards", "--core", (core_.path() / "none").string()}), kExitFailure);
  EXPECT_TRUE(terminal_.standardError.starts_with("kanbelogen: Arduino AVR コアが見つかりません（" +
                                                  (core_.path() / "none").string() + "）"))
      << terminal_.standardError;
}

TEST_F(BoardsCommandTest, AnEmptyCoreListsNothingAndAMissingOneIsSaid) {
  // A comment line makes the file exist without naming a board, which counts as success with
  // nothing to list.
  WriteBoards("# no boards\n");
  EXPECT_EQ(Run({"boards"}), kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput, "");
  EXPECT_EQ(Run({"boards", "--json"}), kExitSuccess);
  EXPECT_EQ(terminal_.standardOutput, "[\n]\n");
  // platform.txt stays, so a folder without boards.txt does not count as a core even then.
  fs::remove(core_ / "boards.txt");
  EXPECT_EQ(Run({"boards"}), kExitFailure);
  EXPECT_EQ(terminal_.standardOutput, "");
  EXPECT_TRUE(terminal_.standardError.starts_with("kanbelogen: Arduino AVR コアが見つかりません"))
      << terminal_.standardError;
}

}  // namespace
}  // namespace kanbelogen
