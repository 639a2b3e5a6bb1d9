/*
 * Checks how the texts a user types to wire buttons or set a playing order become indexes into the
 * library's names, and what is said when a text is refused. The parsing tests run tables of cases
 * against the same three names, so a motion's number in a text is one more than the index
 * expected. The remaining tests take in the pins a board's serial port occupies, the default
 * texts, which are fed back through the parsers, and the motions a choice leaves unplayed.
 */
#include "sketch/library_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arduino/uno_board_for_test.h"

namespace kanbelogen {
namespace {

const std::vector<std::string> kNames{"bow", "walk", "motion_3"};
// Passed as the pins already in use, which makes "1=bow" fail with kPinTaken while "2=bow" passes.
const std::vector<int> kUnoSerialPins{0, 1};

TEST(ParsePinButtons, PinsWithTheMotionsTheyPlay) {
  struct Case {
    std::string text;
    std::vector<PinButton> buttons;
  };
  // Expected pairs are pin, then motion index from 0: "13=3" gives {13, 2}. Blanks around either
  // part and letter case do not matter, and 99 is the highest pin accepted.
  const Case cases[] = {
      {"2=bow,3=walk", {{2, 0}, {3, 1}}},
      {"13=3", {{13, 2}}},
      {" 4 = Walk , 5=BOW", {{4, 1}, {5, 0}}},
      {"7=bow,8=bow", {{7, 0}, {8, 0}}},  // two buttons may play one motion
      {"99=motion_3", {{99, 2}}},
  };
  for (const Case& c : cases) {
    // The result tests true on success, and only then may it be dereferenced; failure() is for the
    // other case, hence the ASSERT before the comparison.
    const auto parsed = ParsePinButtons(c.text, kNames, kUnoSerialPins);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.failure().message;
    EXPECT_EQ(*parsed, c.buttons) << c.text;
  }
}

TEST(ParsePinButtons, RefusesWhatCannotBeWired) {
  // The refused entry follows the final colon. For "" and for the piece after the comma in
  // "2=bow," that entry is empty, so the message is the form alone.
  const std::string form =
      "ボタンは 2=bow,3=walk のように、ピンの番号 (0〜99) とモーションの番号か名前を = でつなぎ、"
      "コンマで区切って指定してください: ";
  const std::string unknown = "（番号は 1〜3、名前は bow, walk, motion_3）。";
  struct Case {
    std::string text;
    LibraryChoiceProblem kind;
    std::string message;
  };
  // A missing motion ("2=") is a malformed entry, while a well-formed one naming nothing ("2=run",
  // or "2=4" with three motions) is an unknown motion. Pin 100 is malformed too, being outside 0
  // to 99.
  const Case cases[] = {
      {"", LibraryChoiceProblem::kMalformed, form},
      {"2=bow,", LibraryChoiceProblem::kMalformed, form},
      {"2", LibraryChoiceProblem::kMalformed, form + "2"},
      {"x=bow", LibraryChoiceProblem::kMalformed, form + "x=bow"},
      {"100=bow", LibraryChoiceProblem::kMalformed, form + "100=bow"},
      {"-2=bow", LibraryChoiceProblem::kMalformed, form + "-2=bow"},
      {"2=", LibraryChoiceProblem::kMalformed, form + "2="},
      {"2=run", LibraryChoiceProblem::kUnknownMotion, "run というモーションはありません" + unknown},
      {"2=4", LibraryChoiceProblem::kUnknownMotion, "4 というモーションはありません" + unknown},
      {"2=bow,2=walk", LibraryChoiceProblem::kPinTwice, "ピン 2 が二度指定されています。"},
      {"1=bow", LibraryChoiceProblem::kPinTaken,
       "ピン 1 はロボットにフレームを送るシリアルポートのピンなので、ボタンには使えません。"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParsePinButtons(c.text, kNames, kUnoSerialPins);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.failure().kind, c.kind) << c.text;
    EXPECT_EQ(parsed.failure().message, c.message) << c.text;
  }
}

TEST(ParseSequence, TheOrderByNumberOrName) {
  const auto parsed = ParseSequence("bow, 2 ,WALK,3", kNames);
  ASSERT_TRUE(parsed) << parsed.failure().message;
  // "2" and "WALK" both select index 1, and the repeat is kept because a sequence may play a
  // motion twice.
  EXPECT_EQ(*parsed, (std::vector<std::size_t>{0, 1, 1, 2}));
  for (const std::string text : {"", "bow,,walk", "bow,"}) {
    const auto refused = ParseSequence(text, kNames);
    ASSERT_FALSE(refused) << text;
    // Here the message ends with the whole text, not just the bad entry as for buttons:
    // "bow,,walk" is quoted in full.
    EXPECT_EQ(refused.failure().message,
              "順番は bow,walk,walk のように、モーションの番号か名前をコンマで区切って指定して"
              "ください: " +
                  text);
  }
  const auto unknown = ParseSequence("bow,jump", kNames);
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.failure().kind, LibraryChoiceProblem::kUnknownMotion);
}

TEST(RobotPortPins, TheRxAndTxPinsOfTheRobotsPort) {
  // The boards differ from the Uno in mcu alone, so differing pins for one port name can come only
  // from that field.
  BoardDefinition mega = UnoForTest();
  mega.mcu = "atmega2560";
  BoardDefinition leonardo = UnoForTest();
  leonardo.mcu = "atmega32u4";
  BoardDefinition unknown = UnoForTest();
  unknown.mcu = "atmega4809";
  const BoardDefinition uno = UnoForTest();
  struct Case {
    const BoardDefinition* board;
    std::string port;
    std::vector<int> pins;
  };
  // Pins are listed RX first, which is why the Mega's Serial1 is {19, 18}. An unrecognized mcu and
  // a null board both give 0 and 1 for Serial, and a port without known pins gives an empty list.
  const Case cases[] = {
      {&uno, "Serial", {0, 1}},       {&uno, "Serial1", {}},
      {&mega, "Serial", {0, 1}},      {&mega, "Serial1", {19, 18}},
      {&mega, "Serial3", {15, 14}},   {&leonardo, "Serial", {}},  // the USB link
      {&leonardo, "Serial1", {0, 1}}, {&unknown, "Serial", {0, 1}},
      {nullptr, "Serial", {0, 1}},    {nullptr, "Serial2", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RobotPortPins(c.board, c.port), c.pins)
        << (c.board ? c.board->mcu : "no board") << " " << c.port;
  }
}

TEST(LibraryChoice, TheWindowsFirstTextsReadBack) {
  std::vector<std::string> many;
  // Fourteen motions are more than the default buttons can hold: pins 2 to 13 take twelve, so m13
  // and m14 get none, while the default sequence still has to read back.
  for (int n = 1; n <= 14; ++n) many.push_back("m" + std::to_string(n));
  EXPECT_EQ(DefaultPinButtonsText(kNames), "2=bow,3=walk,4=motion_3");
  EXPECT_EQ(DefaultSequenceText(kNames), "bow,walk,motion_3");
  const std::string pins = DefaultPinButtonsText(many);
  EXPECT_EQ(pins, "2=m1,3=m2,4=m3,5=m4,6=m5,7=m6,8=m7,9=m8,10=m9,11=m10,12=m11,13=m12");
  EXPECT_TRUE(ParsePinButtons(pins, many, kUnoSerialPins));
  EXPECT_TRUE(ParseSequence(DefaultSequenceText(many), many));
}

TEST(UnplayedMotions, WhatNoButtonAndNoPlaceOfTheOrderNames) {
  LibraryChoice serial;
  // A default LibraryChoice leaves nothing unplayed, since any motion can be asked for over the
  // serial port.
  EXPECT_TRUE(UnplayedMotions(serial, 3).empty());
  LibraryChoice pins;
  pins.method = LibraryChoice::Method::kPins;
  // Both buttons play index 2, so of three motions 0 and 1 remain. The result is in ascending
  // order.
  pins.buttons = {{2, 2}, {3, 2}};
  EXPECT_EQ(UnplayedMotions(pins, 3), (std::vector<std::size_t>{0, 1}));
  LibraryChoice sequence;
  sequence.method = LibraryChoice::Method::kSequence;
  sequence.sequence = {1, 0, 1};
  EXPECT_EQ(UnplayedMotions(sequence, 3), (std::vector<std::size_t>{2}));
}

}  // namespace
}  // namespace kanbelogen
