#include "arduino/board_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "arduino/microcontroller.h"
#include "system/installed_core.h"

namespace kanbelogen {
namespace {

/// The boards of the arduino-core-avr package that the build installs.
const BoardCatalog& InstalledCatalog() {
  static const BoardCatalog catalog = [] {
    const auto core = ReadInstalledCore(kDebianArduinoAvrFolder);
    EXPECT_TRUE(core.has_value()) << "arduino-core-avr is not installed";
    return core ? ReadBoardCatalog(core->boardsText, core->platformText) : BoardCatalog{};
  }();
  return catalog;
}

struct Expected {
  std::string_view query;
  std::string_view id;
  std::string_view name;
  std::string_view mcu;
  uint32_t cpuHz;
  std::size_t flash;
  std::size_t ram;
  std::string_view protocol;
  uint32_t speed;
  bool touch;
  std::string_view macro;
  std::string_view variant;
};

TEST(BoardCatalog, ReadsTheInstalledBoardsWithTheirMenuChoices) {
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
    const BoardDefinition* board = FindBoard(InstalledCatalog(), e.query);
    ASSERT_NE(board, nullptr) << e.query;
    EXPECT_EQ(board->id, e.id) << e.query;
    EXPECT_EQ(board->name, e.name) << e.query;
    EXPECT_EQ(board->mcu, e.mcu) << e.query;
    EXPECT_EQ(board->cpuHz, e.cpuHz) << e.query;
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
  const BoardDefinition* leonardo = FindBoard(InstalledCatalog(), "leonardo");
  ASSERT_NE(leonardo, nullptr);
  EXPECT_EQ(leonardo->extraFlags,
            (std::vector<std::string>{"-DUSB_VID=0x2341", "-DUSB_PID=0x8036",
                                      R"(-DUSB_MANUFACTURER="Unknown")",
                                      R"(-DUSB_PRODUCT="Arduino Leonardo")"}));
  const BoardDefinition* wifi = FindBoard(InstalledCatalog(), "unowifi");
  ASSERT_NE(wifi, nullptr);
  EXPECT_EQ(wifi->extraFlags,
            (std::vector<std::string>{"-DESP_CH_UART", "-DESP_CH_UART_BR=19200"}));
  EXPECT_TRUE(FindBoard(InstalledCatalog(), "uno")->extraFlags.empty());
}

TEST(BoardCatalog, EveryInstalledBoardHasAKnownChipAClockAndItsMemory) {
  const BoardCatalog& catalog = InstalledCatalog();
  ASSERT_GE(catalog.boards.size(), 30u);
  std::set<std::string> ids;
  for (const BoardDefinition& board : catalog.boards) {
    EXPECT_TRUE(ids.insert(board.id).second) << "two boards called " << board.id;
    EXPECT_FALSE(board.name.empty()) << board.id;
    EXPECT_NE(FindMicrocontroller(board.mcu), nullptr) << board.id << ": " << board.mcu;
    EXPECT_GT(board.cpuHz, 0u) << board.id;
    EXPECT_TRUE(board.flashBytes.has_value()) << board.id;
    EXPECT_TRUE(board.ramBytes.has_value()) << board.id;
    EXPECT_EQ(FindBoard(catalog, board.id), &board) << board.id;
  }
  // The Gemma names no RAM and no upload protocol: the chip gives its RAM; it has no boot
  // loader that a serial port reaches.
  const BoardDefinition* gemma = FindBoard(catalog, "gemma");
  ASSERT_NE(gemma, nullptr);
  EXPECT_EQ(gemma->ramBytes, 512u);
  EXPECT_EQ(gemma->uploadProtocol, "");
}

TEST(BoardCatalog, ListsEveryCombinationOfSeveralMenusFirstChoicesFirst) {
  const BoardCatalog catalog = ReadBoardCatalog(
      "menu.cpu=Processor\n"
      "menu.clock=Clock\n"
      "x.name=Board X\n"
      "x.build.mcu=atmega328p\n"
      "x.build.f_cpu=16000000L\n"
      "x.menu.cpu.a=Chip A\n"
      "x.menu.cpu.a.build.mcu=atmega168\n"
      "x.menu.cpu.b=Chip B\n"
      "x.menu.clock.fast=Fast\n"
      "x.menu.clock.slow=Slow\n"
      "x.menu.clock.slow.build.f_cpu=8000000L\n"
      "y.build.mcu=atmega8\n"  // no name: not a board
      "z.name=Board Z\n",
      "");
  std::vector<std::string> listed;
  for (const BoardDefinition& board : catalog.boards) listed.push_back(board.id + "|" + board.name);
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "x:cpu=a,clock=fast|Board X (Chip A, Fast)",
                        "x:cpu=a,clock=slow|Board X (Chip A, Slow)",
                        "x:cpu=b,clock=fast|Board X (Chip B, Fast)",
                        "x:cpu=b,clock=slow|Board X (Chip B, Slow)",
                        "z|Board Z",
                    }));
  EXPECT_EQ(catalog.boards[1].mcu, "atmega168");
  EXPECT_EQ(catalog.boards[1].cpuHz, 8000000u);
  EXPECT_EQ(catalog.boards[2].mcu, "atmega328p");
  EXPECT_EQ(catalog.boards[2].cpuHz, 16000000u);
  // A board with nothing but a name is listed with what it has.
  EXPECT_EQ(catalog.boards[4].cpuHz, 0u);
  EXPECT_FALSE(catalog.boards[4].flashBytes.has_value());
  EXPECT_FALSE(catalog.boards[4].ramBytes.has_value());
}

TEST(FindBoard, NamesABoardByItsKeyItsChoicesOrTheCorePrefix) {
  const BoardCatalog& catalog = InstalledCatalog();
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
    const BoardDefinition* board = FindBoard(catalog, c.query);
    if (c.id.empty()) {
      EXPECT_EQ(board, nullptr) << c.query;
    } else {
      ASSERT_NE(board, nullptr) << c.query;
      EXPECT_EQ(board->id, c.id) << c.query;
    }
  }
}

}  // namespace
}  // namespace kanbelogen
