/*
 * Checks the Arduino text that WriteLibrarySketch builds from converted motions: its motion
 * blocks, heading, ports and ways of choosing. ThreeMotions converts short scripts for the robot
 * that Robot describes, Options supplies the board settings, and the tests look for exact pieces
 * of the whole sketch, largely by count, so that a piece written twice fails as well as a lost
 * one. The motion blocks are not spelled out here: OwnSketchPart derives them from the text
 * WriteSketchText gives for the same motion, which ties the library to the single sketch.
 */
#include "sketch/library_sketch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sketch/library_names.h"
#include "sketch/sketch_text_for_test.h"
#include "sketch/sketch_writer.h"

namespace kanbelogen {
namespace {

// Channel 1 alone runs inverted, so the scripts give both plain and mirrored values. With home 90,
// 0+20 is written as 110, while 1+30 has the value 120 and is written as 221 - 120 = 101.
RobotCalibration Robot() {
  RobotCalibration robot;
  robot.home.fill("90");
  robot.direction.fill("+");
  robot.direction[1] = "-";
  return robot;
}

/// Three motions: a title, timers and digital lines; one pose without a title; a long wireless
/// header series.
std::vector<LibraryMotion> ThreeMotions() {
  const std::vector<std::string> files{"bow.msf", "walk.msf", "手を振る.msf"};
  // In the first script the line after E must not be played. In the third, five pose lines take
  // the wireless headers m0, m1, m2, m1, m2, so the alternation is seen to repeat.
  const std::vector<std::string> scripts{
      ";Wave\r\nS10\r\n0+20,1+30\r\nW500\r\n1-100,3+5\r\nD0=1,D2=1\r\nD2=0\r\nE\r\n5+10\r\n",
      "W-20\r\n0+5\r\n",
      ";振る\r\nS20\r\n0+10\r\n0-10\r\nD1=1\r\n0+10\r\n0-10\r\nW300\r\n0+0\r\n",
  };
  const std::vector<std::string> names = LibraryMotionNames(files);
  std::vector<LibraryMotion> motions;
  for (std::size_t at = 0; at < files.size(); ++at) {
    motions.push_back({files[at], names[at], ConvertMotion(scripts[at], Robot())});
  }
  return motions;
}

SketchOptions Options(bool flash, const std::string& prefix = "") {
  SketchOptions options;
  options.sketch = true;
  options.baud = 115200;
  options.flash = flash;
  options.prefix = prefix;
  return options;
}

/// What the library must hold of a motion: the declarations of its own sketch, written with
/// the motion's name as prefix, with the line end a file leaves out before them, and its own
/// loop() as the play function. Its own sketch names its flash sender with that prefix; the
/// library's one sender has the sketch's prefix alone.
std::string OwnSketchPart(const LibraryMotion& motion, ConversionMode mode,
                          const SketchOptions& options) {
  SketchOptions own = options;
  own.prefix = options.prefix + motion.name + "_";
  std::string text = WriteSketchText(motion.result, mode, own);
  if (options.flash) {
    // The sender is cut out before the calls are renamed: the search text is built with
    // own.prefix, and once the names were changed the definition would no longer match it and
    // would stay in the expected part.
    std::string sender;
    AppendFlashSender(sender, own);
    text = ReplaceAll(text, sender, "");
    text = ReplaceAll(text, own.prefix + "SendFromFlash(", options.prefix + "SendFromFlash(");
  }
  const std::size_t setup = text.find("\r\n\r\nvoid setup() {");
  const std::string loopStart = "void loop() {\r\n";
  const std::size_t loop = text.find(loopStart);
  EXPECT_NE(setup, std::string::npos);
  EXPECT_TRUE(text.ends_with("}\r\n"));
  // The last three characters of the text are the closing brace and CR LF, so body is the
  // statements of loop() with their line ends. The part then ends at a bare brace and matches
  // whatever the library writes after it.
  const std::string body =
      text.substr(loop + loopStart.size(), text.size() - 3 - loop - loopStart.size());
  return "\r\n" + text.substr(0, setup) + "\r\n\r\nvoid " + own.prefix + "Play() {\r\n" + body +
         "}";
}

TEST(WriteLibrarySketch, EachMotionIsWhatItsOwnSketchDeclaresAndPlays) {
  const std::vector<LibraryMotion> motions = ThreeMotions();
  LibraryChoice choice;
  for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
    for (bool flash : {false, true}) {
      for (const std::string prefix : {"", "k_"}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (flash ? " flash " : " RAM ") +
                     prefix);
        const SketchOptions options = Options(flash, prefix);
        const std::string text = WriteLibrarySketch(motions, mode, options, choice);
        for (std::size_t at = 0; at < motions.size(); ++at) {
          const std::string marker = "\r\n\r\n// ---- " + std::to_string(at + 1) + " " +
                                     motions[at].name + " (" + motions[at].fileName + ") ----";
          EXPECT_EQ(Count(text, marker + OwnSketchPart(motions[at], mode, options)), 1u)
              << motions[at].name;
        }
        std::string sender;
        AppendFlashSender(sender, options);
        // The second count finds only a sender under the library's own prefix. A further one left
        // under a motion's prefix would show in this count of the comment line.
        EXPECT_EQ(Count(text, "//プログラムメモリの配列を1バイトずつ送る"), flash ? 1u : 0u);
        EXPECT_EQ(Count(text, sender), flash ? 1u : 0u);
        EXPECT_EQ(Count(text, "void setup() {"), 1u);
        EXPECT_EQ(Count(text, "void loop() {"), 1u);
      }
    }
  }
}

TEST(WriteLibrarySketch, TheHeadingNamesEveryMotionAndItsFile) {
  const std::string text =
      WriteLibrarySketch(ThreeMotions(), ConversionMode::kWireless, Options(false), {});
  EXPECT_TRUE(
      text.starts_with("// Kanbelogen のモーションライブラリ: 3 つのモーション (無線モード)\r\n"
                       "//   1 bow (bow.msf)\r\n"
                       "//   2 walk (walk.msf)\r\n"
                       "//   3 motion_3 (手を振る.msf)\r\n"
                       "// 選び方: Serial (115200 bps) に番号か名前を一行で送ると、"))
      << text.substr(0, 300);
}

// The serial chooser answers on its own port; on the robot's port the sketch says how the two
// share it, and opens it once.
TEST(WriteLibrarySketch, TheSerialChoosersPort) {
  const std::vector<LibraryMotion> motions = ThreeMotions();
  SketchOptions onSerial1 = Options(false);
  onSerial1.serialPort = "Serial1";
  LibraryChoice shared;
  shared.commandPort = "Serial1";
  LibraryChoice usb;
  usb.commandPort = "Serial";
  const std::string sharing =
      "Serial1 はロボットのコントローラーにフレームを送るポートでもあります。";
  const std::string sharedText =
      WriteLibrarySketch(motions, ConversionMode::kWired, onSerial1, shared);
  EXPECT_EQ(Count(sharedText, sharing), 1u);
  EXPECT_EQ(Count(sharedText, ".begin("), 1u);
  EXPECT_EQ(Count(sharedText, "  Serial1.begin(115200);\r\n"), 1u);
  EXPECT_EQ(Count(sharedText, "Serial1.println(F(\"done\"));"), 1u);

  // With the ports apart, the robot's port is opened first and the replies must go to Serial
  // alone: a println on Serial1 would put text among the robot's frames.
  const std::string apart = WriteLibrarySketch(motions, ConversionMode::kWired, onSerial1, usb);
  EXPECT_EQ(Count(apart, sharing), 0u);
  EXPECT_EQ(Count(apart, "フレームは Serial1 からロボットのコントローラーへ送ります。"), 1u);
  EXPECT_EQ(Count(apart, "  Serial1.begin(115200);\r\n  Serial.begin(115200);\r\n"), 1u);
  EXPECT_EQ(Count(apart, "Serial.println(F(\"done\"));"), 1u);
  EXPECT_EQ(Count(apart, "Serial1.println("), 0u);
  EXPECT_EQ(Count(apart, "Serial.available()"), 1u);
  // Every motion is found by its number and its name, and listed.
  for (std::size_t at = 0; at < motions.size(); ++at) {
    const std::string number = std::to_string(at + 1);
    // The number is compared exactly and the name without regard to case. A match first echoes the
    // name, then plays the motion.
    EXPECT_EQ(Count(apart, "(strcmp_P(text, PSTR(\"" + number +
                               "\")) == 0 || strcasecmp_P(text, "
                               "PSTR(\"" +
                               motions[at].name + "\")) == 0) {\r\n    Serial.println(F(\"" +
                               motions[at].name + "\"));\r\n    " + motions[at].name + "_Play();"),
              1u);
    EXPECT_EQ(Count(apart, "Serial.println(F(\"" + number + " " + motions[at].name + "\"));"), 1u);
  }
}

TEST(WriteLibrarySketch, ButtonsPlayTheirMotions) {
  LibraryChoice pins;
  pins.method = LibraryChoice::Method::kPins;
  // Each entry is a pin and the place of a motion, counted from 0, so {7, 2} puts motion_3 on pin
  // 7. Two buttons may share a motion.
  pins.buttons = {{7, 2}, {2, 0}, {12, 2}};
  const std::string text =
      WriteLibrarySketch(ThreeMotions(), ConversionMode::kWired, Options(true, "k_"), pins);
  EXPECT_EQ(Count(text, "const byte buttonPins[kButtonCount] = {7, 2, 12};"), 1u);
  EXPECT_EQ(
      Count(text, "static_assert(12 < NUM_DIGITAL_PINS, \"ピン 12 はこのボードにありません\");"),
      1u);
  // The case labels are places in buttonPins, not pin numbers: pin 12 stands third, so it is case
  // 2. The calls carry the prefix k_, while the heading lists the bare names.
  EXPECT_EQ(Count(text,
                  "    case 0:\r\n      k_motion_3_Play();\r\n      break;\r\n"
                  "    case 1:\r\n      k_bow_Play();\r\n      break;\r\n"
                  "    case 2:\r\n      k_motion_3_Play();\r\n      break;\r\n  }"),
            1u);
  EXPECT_EQ(Count(text, "//   ピン 7: motion_3\r\n//   ピン 2: bow\r\n//   ピン 12: motion_3\r\n"),
            1u);
  // Buttons need no replies, but the port is still opened, as it carries the robot's frames.
  EXPECT_EQ(Count(text, "Serial.begin(115200);"), 1u);
  EXPECT_EQ(Count(text, "println"), 0u);
}

TEST(WriteLibrarySketch, TheSequencePlaysInOrderAgainOrOnce) {
  LibraryChoice sequence;
  sequence.method = LibraryChoice::Method::kSequence;
  sequence.sequence = {1, 0, 1};
  const std::string plays = "  walk_Play();\r\n  bow_Play();\r\n  walk_Play();\r\n";
  const std::string again =
      WriteLibrarySketch(ThreeMotions(), ConversionMode::kWired, Options(false), sequence);
  EXPECT_TRUE(
      again.ends_with("void setup() {\r\n  Serial.begin(115200);\r\n}\r\n\r\n"
                      "void loop() {\r\n" +
                      plays + "}\r\n"))
      << again.substr(again.size() - 200);
  EXPECT_EQ(
      Count(again, "// 選び方: 次の順に再生し、終わると初めから繰り返します: walk, bow, walk"), 1u);
  // To play once, the calls move to setup(), after the port is open, and loop() is left empty,
  // because the board runs setup() one time and loop() over and over.
  sequence.once = true;
  const std::string once =
      WriteLibrarySketch(ThreeMotions(), ConversionMode::kWired, Options(false), sequence);
  EXPECT_TRUE(once.ends_with("void setup() {\r\n  Serial.begin(115200);\r\n" + plays +
                             "}\r\n\r\nvoid loop() {\r\n}\r\n"));
}

// A file name may hold a line end; the comments that name it must not end early, or what
// follows would be code.
TEST(WriteLibrarySketch, AFileNameStaysInItsComment) {
  std::vector<LibraryMotion> motions = ThreeMotions();
  // The CR and both LFs must each become a question mark. The backslash may stay because something
  // follows it: as the last character of a // line it would join the next line to the comment.
  motions[0].fileName = "bow\r\nint x = 1; \\\n.msf";
  motions[0].name = LibraryMotionNames(std::vector<std::string>{motions[0].fileName})[0];
  const std::string text = WriteLibrarySketch(motions, ConversionMode::kWired, Options(false), {});
  EXPECT_EQ(Count(text, "\nint x"), 0u);
  // Twice: once in the heading's list and once in the motion's own marker.
  EXPECT_EQ(Count(text, "bow??int x = 1; \\?.msf"), 2u);
  EXPECT_EQ(Count(text, "\r\n"), Count(text, "\n"));
}

}  // namespace
}  // namespace kanbelogen
