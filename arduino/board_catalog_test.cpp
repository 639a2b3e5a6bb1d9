/*
 * Checks the catalog against the installed Arduino core and against small texts whose boards can
 * be worked out by hand. Most tests run a table of ids through FindBoard and compare the resolved
 * board; others look at the listed menus, the USB ids and the list of boards to choose from. The
 * tests on the installed core share one catalog, read at first use; without the package it is
 * empty and they fail.
 */
#include "arduino/board_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "arduino/microcontroller.h"
#include "system/installed_core.h"

namespace kanbelogen {
namespace {

/// The boards of the arduino-core-avr package that the build installs.
const BoardCatalog& InstalledCatalog() {
  // Read once per run of the test program, when the first test asks for it; the references handed
  // out stay good until the program ends.
  static const BoardCatalog catalog = [] {
    const auto core = ReadInstalledCore(kDebianArduinoAvrFolder);
    // An ASSERT would not compile here, because it returns without a value and this lambda returns
    // a catalog. The message appears only for the test that asks first; later ones just meet the
    // empty catalog.
    EXPECT_TRUE(core.has_value()) << "arduino-core-avr is not installed";
    return core ? ReadBoardCatalog(core->boardsText, core->platformText) : BoardCatalog{};
  }();
  return catalog;
}

// One row: the id asked for, then what the resolved board must hold.
struct Expected {
  // May differ from id in letter case, by the core's prefix, or by leaving out menus that then
  // take their first choice.
  std::string_view query;
  std::string_view id;
  std::string_view name;
  std::string_view mcu;
  uint32_t cpuHz;
  std::size_t flash;
  std::size_t ram;
  std::string_view protocol;
  uint32_t speed;
  // Expected for touchAt1200Baud and for waitForUploadPort alike, since the two agree on every
  // board in the table.
  bool touch;
  std::string_view macro;
  std::string_view variant;
};

TEST(BoardCatalog, ReadsTheInstalledBoardsWithTheirMenuChoices) {
  // The two ATmega328P rows of the Nano share chip and memory but differ in upload speed, 115200
  // against 57600, which shows that the choice's own keys are used. The Mega rows do the same for
  // the chip, the protocol and the board macro.
  const Expected cases[] = {
      {"uno", "uno", "Arduino UNO", "atmega328p", 16000000, 32256, 2048, "arduino", 115200, false,
       "AVR_UNO", "standard"},
      {"nano", "nano:cpu=atmega328", "Arduino Nano (ATmega328P)", "atmega328p", 16000000, 30720,
       2048, "arduino", 115200, false, "AVR_NANO", "eightanaloginputs"},
      {"nano:cpu=atmega328old", "nano:cpu=atmega328old",
       "Arduino Nano (ATmega328P (Old Bootloader))", "atmega328p", 16000000, 30720, 2048, "arduino",
       57600, false, "AVR_NANO", "eightanaloginputs"},
      {"NANO:CPU=ATMEGA168", "nano:cpu=atmega168", "Arduino Nano (ATmega168)", "atmega168",
       16000000, 14336, 1024, "arduino", 19200, false, "AVR_NANO", "eightanaloginputs"},
      {"mega", "mega:cpu=atmega2560", "Arduino Mega or Mega 2560 (ATmega2560 (Mega 2560))",
       "atmega2560", 16000000, 253952, 8192, "wiring", 115200, false, "AVR_MEGA2560", "mega"},
      {"arduino:avr:mega:cpu=atmega1280", "mega:cpu=atmega1280",
       "Arduino Mega or Mega 2560 (ATmega1280)", "atmega1280", 16000000, 126976, 8192, "arduino",
       57600, false, "AVR_MEGA", "mega"},
      {"leonardo", "leonardo", "Arduino Leonardo", "atmega32u4", 16000000, 28672, 2560, "avr109",
       57600, true, "AVR_LEONARDO", "leonardo"},
      {"pro:cpu=8MHzatmega328", "pro:cpu=8MHzatmega328",
       "Arduino Pro or Pro Mini (ATmega328P (3.3V, 8 MHz))", "atmega328p", 8000000, 30720, 2048,
       "arduino", 57600, false, "AVR_PRO", "eightanaloginputs"},
      // The NG's own chip name is replaced by the menu's.
      {"atmegang:cpu=atmega8", "atmegang:cpu=atmega8", "Arduino NG or older (ATmega8)", "atmega8",
       16000000, 7168, 1024, "arduino", 19200, false, "AVR_NG", "standard"},
  };
  for (const Expected& e : cases) {
    const std::optional<BoardDefinition> board = FindBoard(InstalledCatalog(), e.query);
    // Ends the test here, since the lines below dereference the board.
    ASSERT_TRUE(board) << e.query;
    EXPECT_EQ(board->id, e.id) << e.query;
    EXPECT_EQ(board->name, e.name) << e.query;
    EXPECT_EQ(board->mcu, e.mcu) << e.query;
    EXPECT_EQ(board->cpuHz, e.cpuHz) << e.query;
    // Comparing the optional itself makes a missing size a plain failure, with no value read from
    // an empty optional.
    EXPECT_EQ(board->flashBytes, e.flash) << e.query;
    EXPECT_EQ(board->ramBytes, e.ram) << e.query;
    EXPECT_EQ(board->uploadProtocol, e.protocol) << e.query;
    EXPECT_EQ(board->uploadSpeed, e.speed) << e.query;
    EXPECT_EQ(board->touchAt1200Baud, e.touch) << e.query;
    EXPECT_EQ(board->waitForUploadPort, e.touch) << e.query;
    EXPECT_EQ(board->boardMacro, e.macro) << e.query;
    EXPECT_EQ(board->variant, e.variant) << e.query;
    EXPECT_EQ(board->core, "arduino") << e.query;
  }
}

TEST(BoardCatalog, PutsThePlatformsValuesIntoTheBoardsFlags) {
  const std::optional<BoardDefinition> leonardo = FindBoard(InstalledCatalog(), "leonardo");
  ASSERT_TRUE(leonardo);
  // The quotes belong to the arguments, and the product name with its space stays one argument.
  // None of the flags still holds a property's name in braces.
  EXPECT_EQ(leonardo->extraFlags,
            (std::vector<std::string>{"-DUSB_VID=0x2341", "-DUSB_PID=0x8036",
                                      R"(-DUSB_MANUFACTURER="Unknown")",
                                      R"(-DUSB_PRODUCT="Arduino Leonardo")"}));
  const std::optional<BoardDefinition> wifi = FindBoard(InstalledCatalog(), "unowifi");
  ASSERT_TRUE(wifi);
  // One build.extra_flags text comes back as two arguments.
  EXPECT_EQ(wifi->extraFlags,
            (std::vector<std::string>{"-DESP_CH_UART", "-DESP_CH_UART_BR=19200"}));
  // The board returned here is a temporary, which lives until the end of the statement, long
  // enough for the check.
  EXPECT_TRUE(FindBoard(InstalledCatalog(), "uno")->extraFlags.empty());
}

// Goes over everything the installed core offers, so a board whose settings cannot be worked out
// shows up by its id.
TEST(BoardCatalog, EveryInstalledBoardAndChoiceHasAKnownChipAClockAndItsMemory) {
  const BoardCatalog& catalog = InstalledCatalog();
  // A lower limit, so a package with more boards still passes. It also keeps the loops below from
  // passing on an empty list with nothing checked.
  ASSERT_GE(catalog.Boards().size(), 25u);
  std::set<std::string> keys;
  for (const ListedBoard& board : catalog.Boards()) {
    // insert reports false when the key is already in the set.
    EXPECT_TRUE(keys.insert(board.key).second) << "two boards called " << board.key;
  }
  EXPECT_TRUE(keys.contains("nano") && keys.contains("mega")) << "each board once, by its key";
  const std::vector<BoardDefinition> choosable = catalog.ChoosableBoards();
  ASSERT_GE(choosable.size(), 30u);
  std::set<std::string> ids;
  for (const BoardDefinition& board : choosable) {
    EXPECT_TRUE(ids.insert(board.id).second) << "two boards called " << board.id;
    EXPECT_FALSE(board.name.empty()) << board.id;
    // The chip table must know every chip the core names, as DefinitionFrom turns to it for the
    // RAM of boards that give none.
    EXPECT_NE(FindMicrocontroller(board.mcu), nullptr) << board.id << ": " << board.mcu;
    EXPECT_GT(board.cpuHz, 0u) << board.id;
    EXPECT_TRUE(board.flashBytes.has_value()) << board.id;
    EXPECT_TRUE(board.ramBytes.has_value()) << board.id;
    // The way back: an id written by Resolve must be understood by Find. The equal name shows that
    // the same choices were taken, because it contains their labels.
    const std::optional<BoardDefinition> found = FindBoard(catalog, board.id);
    ASSERT_TRUE(found) << board.id;
    EXPECT_EQ(found->name, board.name) << board.id;
  }
  // The Gemma names no RAM and no upload protocol: the chip gives its RAM; it has no boot
  // loader that a serial port reaches.
  const std::optional<BoardDefinition> gemma = FindBoard(catalog, "gemma");
  ASSERT_TRUE(gemma);
  EXPECT_EQ(gemma->ramBytes, 512u);
  EXPECT_EQ(gemma->uploadProtocol, "");
  const auto nano = std::find_if(catalog.Boards().begin(), catalog.Boards().end(),
                                 [](const ListedBoard& board) { return board.key == "nano"; });
  // nano is dereferenced from here on, so the test must stop if it was not found.
  ASSERT_NE(nano, catalog.Boards().end());
  EXPECT_EQ(nano->name, "Arduino Nano");
  ASSERT_EQ(nano->menus.size(), 1u);
  EXPECT_EQ(nano->menus[0].key, "cpu");
  EXPECT_EQ(nano->menus[0].title, "Processor");
  std::vector<std::string> choices;
  for (const MenuChoice& choice : nano->menus[0].choices) choices.push_back(choice.key);
  // The order matters beyond display: the first of these is the choice that "nano" alone stands
  // for.
  EXPECT_EQ(choices, (std::vector<std::string>{"atmega328", "atmega328old", "atmega168"}));
}

/// Two menus of two choices, a board without a name, and a board with nothing but a name.
constexpr std::string_view kTwoMenus =
    "menu.cpu=Processor\n"
    "menu.clock=Clock\n"
    "x.name=Board X\n"
    "x.build.mcu=atmega328p\n"
    "x.build.f_cpu=16000000L\n"
    // A choice's keys may come before its label line; the label line sets its place.
    "x.menu.clock.slow.build.f_cpu=8000000L\n"
    "x.menu.cpu.a=Chip A\n"
    "x.menu.cpu.a.build.mcu=atmega168\n"
    "x.menu.cpu.b=Chip B\n"
    "x.menu.clock.fast=Fast\n"
    "x.menu.clock.slow=Slow\n"
    // Keys of a choice that has no label line make no choice.
    "x.menu.clock.unlabelled.build.f_cpu=1L\n"
    "y.build.mcu=atmega8\n"  // no name: not a board
    "z.name=Board Z\n";

// Checks first what was listed, then what different ids resolve to, all from the text above.
TEST(BoardCatalog, KeepsMenusAsMenusAndResolvesAnyChoiceOfThemWhenAsked) {
  const BoardCatalog catalog = ReadBoardCatalog(std::string(kTwoMenus), "");
  // Only x and z remain; y has a line but no name.
  ASSERT_EQ(catalog.Boards().size(), 2u);
  const ListedBoard& x = catalog.Boards()[0];
  EXPECT_EQ(x.key, "x");
  EXPECT_EQ(x.name, "Board X");
  ASSERT_EQ(x.menus.size(), 2u);
  // The text mentions clock first, on its sixth line, but cpu has the first label line: the
  // seventh, against the tenth for clock. So cpu comes first.
  EXPECT_EQ(x.menus[0].key, "cpu");
  EXPECT_EQ(x.menus[0].title, "Processor");
  EXPECT_EQ(x.menus[1].key, "clock");
  // The unlabelled choice is gone, though its build.f_cpu line was read.
  ASSERT_EQ(x.menus[1].choices.size(), 2u);
  // The label of fast stands on the line before that of slow, which outweighs the earlier
  // build.f_cpu line of slow.
  EXPECT_EQ(x.menus[1].choices[0].key, "fast");
  EXPECT_EQ(x.menus[1].choices[1].label, "Slow");
  EXPECT_EQ(catalog.Boards()[1].key, "z");
  EXPECT_TRUE(catalog.Boards()[1].menus.empty());

  // Chip A replaces the board's own chip with atmega168, while Chip B has no keys and leaves
  // atmega328p. In the same way Slow brings 8000000 and Fast leaves the board's 16000000. The ids
  // that name menus in another order or in capitals come back in the board's order and spelling.
  const struct {
    std::string_view query;
    std::string_view id;  ///< empty: no board
    std::string_view name;
    std::string_view mcu;
    uint32_t cpuHz;
  } cases[] = {
      {"x", "x:cpu=a,clock=fast", "Board X (Chip A, Fast)", "atmega168", 16000000},
      {"x:cpu=b", "x:cpu=b,clock=fast", "Board X (Chip B, Fast)", "atmega328p", 16000000},
      {"x:clock=slow", "x:cpu=a,clock=slow", "Board X (Chip A, Slow)", "atmega168", 8000000},
      {"arduino:avr:X:CLOCK=slow,cpu=B", "x:cpu=b,clock=slow", "Board X (Chip B, Slow)",
       "atmega328p", 8000000},
      {"x:cpu=a,clock=fast", "x:cpu=a,clock=fast", "Board X (Chip A, Fast)", "atmega168", 16000000},
      {"z", "z", "Board Z", "", 0},
      {"x:cpu=a,cpu=b", "", "", "", 0},  // a menu named twice
      {"x:cpu=c", "", "", "", 0},        // no such choice
      {"x:clock=unlabelled", "", "", "", 0},
      {"x:memory=big", "", "", "", 0},  // no such menu
      {"x:cpu", "", "", "", 0},
      {"x:", "", "", "", 0},
      {"x:cpu=a,", "", "", "", 0},
      {"z:cpu=a", "", "", "", 0},
      {"y", "", "", "", 0},
  };
  for (const auto& c : cases) {
    const std::optional<BoardDefinition> board = FindBoard(catalog, c.query);
    // The other columns of such a row are not looked at.
    if (c.id.empty()) {
      EXPECT_FALSE(board) << c.query;
      continue;
    }
    ASSERT_TRUE(board) << c.query;
    EXPECT_EQ(board->id, c.id) << c.query;
    EXPECT_EQ(board->name, c.name) << c.query;
    EXPECT_EQ(board->mcu, c.mcu) << c.query;
    EXPECT_EQ(board->cpuHz, c.cpuHz) << c.query;
  }
  // A board with nothing but a name is listed with what it has.
  const std::optional<BoardDefinition> z = FindBoard(catalog, "z");
  EXPECT_FALSE(z->flashBytes.has_value());
  // With no chip named there is none whose RAM could be taken instead.
  EXPECT_FALSE(z->ramBytes.has_value());
}

// Two menus of two choices make four combinations, but x is offered 1 + 1 + 1 = 3 times: Chip B
// with Slow is left out, though Find still resolves it.
TEST(BoardCatalog, OffersEachChoiceOnceNotEveryCombination) {
  const BoardCatalog catalog = ReadBoardCatalog(std::string(kTwoMenus), "");
  std::vector<std::string> offered;
  // The vector returned here lives until the loop ends, because the range of a for loop is held
  // for its whole length.
  for (const BoardDefinition& board : catalog.ChoosableBoards()) {
    offered.push_back(board.id + "|" + board.name);
  }
  EXPECT_EQ(offered, (std::vector<std::string>{
                         "x:cpu=a,clock=fast|Board X (Chip A, Fast)",
                         "x:cpu=b,clock=fast|Board X (Chip B, Fast)",
                         "x:cpu=a,clock=slow|Board X (Chip A, Slow)",
                         "z|Board Z",
                     }));
}

// The ids a board shows on USB, in both forms boards.txt gives them, its menu choices' too.
TEST(BoardCatalog, ReadsTheUsbIdsOfEachBoard) {
  // The uno lines give the first id in both forms and, for upload_port.1, the pid before the vid.
  // Its upload_port.2.board line is no id at all. The choice atmega1280 has no ids, so mega's only
  // pair comes from the other one.
  const BoardCatalog catalog = ReadBoardCatalog(
      "uno.name=Uno\n"
      "uno.vid.0=0x2341\nuno.pid.0=0x0043\n"
      "uno.vid.1=0x2A03\nuno.pid.1=0x0043\n"
      "uno.upload_port.0.vid=0x2341\nuno.upload_port.0.pid=0x0043\n"
      "uno.upload_port.1.pid=0x0001\nuno.upload_port.1.vid=0x2341\n"
      "uno.upload_port.2.board=uno\n"
      "odd.name=Odd\n"
      "odd.vid.0=0x2341\n"                     // no pid
      "odd.vid.1=0x12345\nodd.pid.1=0x0001\n"  // beyond 16 bits
      "odd.vid.2=zz\nodd.pid.2=0x0001\n"
      "odd.pid.3=8036\nodd.vid.3=2341\n"  // without 0x
      "mega.name=Mega\n"
      "mega.menu.cpu.atmega2560=ATmega2560\n"
      "mega.menu.cpu.atmega2560.vid.0=0x2341\nmega.menu.cpu.atmega2560.pid.0=0x0042\n"
      "mega.menu.cpu.atmega1280=ATmega1280\n"
      "nano.name=Nano\n",
      "");
  const std::vector<ListedBoard>& boards = catalog.Boards();
  ASSERT_EQ(boards.size(), 4u);
  // Four complete pairs make three ids, as upload_port.0 repeats vid.0 with pid.0. The order is
  // that in which the pairs first appear.
  EXPECT_EQ(boards[0].usbIds,
            (std::vector<UsbId>{{0x2341, 0x0043}, {0x2A03, 0x0043}, {0x2341, 0x0001}}));
  // Of the four numbers only the last gives an id: 0 lacks its pid, 1 is too large, and 2 is not
  // hexadecimal.
  EXPECT_EQ(boards[1].usbIds, (std::vector<UsbId>{{0x2341, 0x8036}}));
  EXPECT_EQ(boards[2].usbIds, (std::vector<UsbId>{{0x2341, 0x0042}}));
  EXPECT_TRUE(boards[3].usbIds.empty());
  // Debian's Uno and Leonardo, as their boards show themselves.
  const auto& installed = InstalledCatalog().Boards();
  const auto uno = std::find_if(installed.begin(), installed.end(),
                                [](const ListedBoard& board) { return board.key == "uno"; });
  ASSERT_NE(uno, installed.end());
  // Looks for one id and not for the exact list, so further ids in the package do no harm.
  EXPECT_NE(std::find(uno->usbIds.begin(), uno->usbIds.end(), UsbId{0x2341, 0x0043}),
            uno->usbIds.end());
}

// Every combination would make ten million boards. The catalog must list the seventy choices as
// they are and work out a board only when one is asked for.
TEST(BoardCatalog, ABoardOfSevenMenusOfTenChoicesIsReadAsSeventyChoices) {
  std::string text = "big.name=Big\nbig.build.mcu=atmega328p\n";
  for (int menu = 0; menu < 7; ++menu) {
    for (int choice = 0; choice < 10; ++choice) {
      const std::string name = "big.menu.m" + std::to_string(menu) + ".c" + std::to_string(choice);
      text += name + "=Choice " + std::to_string(choice) + "\n";
      // Gives each choice a clock of its own, from 1 for m0.c0 to 70 for m6.c9, so the clock of a
      // resolved board tells which choice set it.
      text += name + ".build.f_cpu=" + std::to_string(menu * 10 + choice + 1) + "\n";
    }
  }
  const BoardCatalog catalog = ReadBoardCatalog(text, "");
  ASSERT_EQ(catalog.Boards().size(), 1u);
  ASSERT_EQ(catalog.Boards()[0].menus.size(), 7u);
  for (const BoardMenu& menu : catalog.Boards()[0].menus) EXPECT_EQ(menu.choices.size(), 10u);
  // The board with all first choices, then the nine others of each menu: 64 boards.
  EXPECT_EQ(catalog.ChoosableBoards().size(), 1u + 7u * 9u);
  // The last menu's choice sets the clock, since its keys come last.
  const std::optional<BoardDefinition> board = FindBoard(catalog, "big:m6=c3,m0=c9");
  ASSERT_TRUE(board);
  // m0=c9 sets 10, the menus m1 to m5 at c0 set 11 to 51, and m6=c3 sets 6 * 10 + 3 + 1 = 64 last.
  EXPECT_EQ(board->cpuHz, 64u);
  // The id lists all seven menus in the board's order, although the query named only two, the last
  // one first.
  EXPECT_EQ(board->id, "big:m0=c9,m1=c0,m2=c0,m3=c0,m4=c0,m5=c0,m6=c3");
}

// Tries the forms an id may take on the installed core, and those that must find nothing.
TEST(FindBoard, NamesABoardByItsKeyItsChoicesOrTheCorePrefix) {
  const BoardCatalog& catalog = InstalledCatalog();
  // The prefix alone is not stripped, as nothing follows it; cut at its first colon it leaves
  // "arduino", which is no board's key. "menu" finds nothing because the lines under that word
  // hold menu titles and never start a board. The Uno has no menus, so naming one fails.
  const struct {
    std::string_view query;
    std::string_view id;  ///< empty: no board
  } cases[] = {
      {"uno", "uno"},
      {"UNO", "uno"},
      {"arduino:avr:uno", "uno"},
      {"Arduino:AVR:Leonardo", "leonardo"},
      {"nano", "nano:cpu=atmega328"},
      {"nano:cpu=atmega168", "nano:cpu=atmega168"},
      {"nano:cpu=atmega9", ""},
      {"uno:cpu=atmega328", ""},
      {"arduino:avr:", ""},
      {"", ""},
      {"unknown", ""},
      {"menu", ""},
  };
  for (const auto& c : cases) {
    const std::optional<BoardDefinition> board = FindBoard(catalog, c.query);
    if (c.id.empty()) {
      EXPECT_FALSE(board) << c.query;
    } else {
      // Needed before board->id is read, and it ends the whole test, so rows after a missing board
      // are not tried.
      ASSERT_TRUE(board) << c.query;
      EXPECT_EQ(board->id, c.id) << c.query;
    }
  }
}

}  // namespace
}  // namespace kanbelogen
