/*
 * Runs a fixed set of motion scripts through the conversion in wired and wireless mode and checks
 * the sketch text written from the results. The text with default options is the reference: the
 * option tests turn on a prefix, flash storage, a full sketch or another serial port, then either
 * undo the textual change or rebuild the expected text from the reference and compare whole
 * strings. Counts of names and calls back this up where a replacement alone could hide a missing
 * or doubled piece. The last test checks the two name validators directly.
 */
#include "sketch/sketch_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/conversion.h"
#include "sketch/sketch_text_for_test.h"

namespace kanbelogen {
namespace {

// Channels 1 and 4 differ from the rest, so that an inverted direction and a fractional home
// position also pass through the writer.
RobotCalibration WaveRobot() {
  RobotCalibration robot;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    robot.home[channel] = "90";
    robot.direction[channel] = "+";
  }
  robot.home[1] = "100";
  robot.direction[1] = "-";
  robot.home[4] = "80.5";
  return robot;
}

// Scripts that exercise every statement: titles, timers before the first pose, negative waits,
// long header series, digital lines between poses, fractional channel values and lower case.
const std::vector<std::string>& Scripts() {
  static const std::vector<std::string> scripts = {
      ";Wave\r\nS10\r\n0+20,1+30\r\nW500\r\n1-100,3+5\r\nD0=1,D2=1\r\nD2=0\r\nE\r\n5+10\r\n",
      ";wave\r\nS20\r\n0+10,1-20\r\nW500\r\n0-15,2+40\r\nD0=1\r\nS1\r\n1-28\r\nE\r\n0+0\r\n",
      "W-20\r\n0+5\r\n1+5\r\nd1=1\r\n2+5\r\ns40,w7\r\n3+5\r\nD3=1\r\n4+3\r\nD0=0\r\n4+x\r\ne",
      ";\r\n0+1\r\n",
      "0+1,1+2,2+3,3+4,4+5,5+6,6+7,7+8,8+9,9+10,10+11,11+12,12+13,13+14,14+15,15+16,16+17,"
      "17+18,18+19,19+20\r\n ignored\r\n;not a title\r\nD1=7\r\n0-300\r\n",
  };
  return scripts;
}

struct Converted {
  std::string script;
  ConversionMode mode;
  ConversionResult result;
  std::string window;  ///< the window's result text
};

// Pairs each script with both modes. ConvertMotion takes no mode; it matters only when the text is
// written, where wireless adds the header arrays and their sends.
std::vector<Converted> AllConversions() {
  std::vector<Converted> all;
  for (const std::string& script : Scripts()) {
    for (ConversionMode mode : {ConversionMode::kWired, ConversionMode::kWireless}) {
      const ConversionResult result = ConvertMotion(script, WaveRobot());
      all.push_back({script, mode, result, WriteResultText(result, mode)});
    }
  }
  return all;
}

TEST(WriteSketchText, WithoutOptionsEqualsTheWindowsText) {
  for (const Converted& c : AllConversions()) {
    SCOPED_TRACE(testing::PrintToString(c.script) + " mode " +
                 std::to_string(static_cast<int>(c.mode)));
    // WriteResultText writes tables and statements only for a result without failure and with
    // servo frames; otherwise it stops at headers and title, and the comparison below would not be
    // about a full text.
    ASSERT_FALSE(c.result.failure);
    ASSERT_FALSE(c.result.servoFrames.empty());
    EXPECT_EQ(WriteSketchText(c.result, c.mode, {}), c.window);
  }
}

TEST(WriteSketchText, PrefixRenamesEveryArrayAndNothingElse) {
  SketchOptions options;
  options.prefix = "walk_";
  for (const Converted& c : AllConversions()) {
    SCOPED_TRACE(testing::PrintToString(c.script) + " mode " +
                 std::to_string(static_cast<int>(c.mode)));
    const std::string text = WriteSketchText(c.result, c.mode, options);
    EXPECT_EQ(ReplaceAll(text, "walk_", ""), c.window);
    // Each array is named once where it is declared and once per statement that sends it.
    const std::size_t sends = Count(c.window, "Serial.write(");
    // The two tables Datas and DGDatas are declared in both modes; wireless mode adds one array
    // per header, six here.
    const std::size_t declarations = c.mode == ConversionMode::kWireless ? 8 : 2;
    EXPECT_EQ(Count(text, "walk_"), sends + declarations);
    // "Datas[" is also found inside "DGDatas[", so those hits are subtracted. "walk_Datas[" needs
    // no such correction, because the prefix stands directly before the name.
    EXPECT_EQ(Count(text, "walk_Datas["), Count(c.window, "Datas[") - Count(c.window, "DGDatas["));
  }
}

TEST(WriteSketchText, FlashKeepsTablesInProgramMemoryAndSendsThemByteByByte) {
  SketchOptions options;
  options.flash = true;
  options.prefix = "p";
  const std::string sender =
      "\r\n\r\n//プログラムメモリの配列を1バイトずつ送る\r\n"
      "void pSendFromFlash(const byte* data, size_t length) {\r\n"
      "  for (size_t i = 0; i < length; i++) {\r\n"
      "    Serial.write(pgm_read_byte(data + i));\r\n"
      "  }\r\n"
      "}";
  for (const Converted& c : AllConversions()) {
    SCOPED_TRACE(testing::PrintToString(c.script) + " mode " +
                 std::to_string(static_cast<int>(c.mode)));
    const std::string text = WriteSketchText(c.result, c.mode, options);
    const std::size_t arrays = c.mode == ConversionMode::kWireless ? 8 : 2;
    EXPECT_EQ(Count(text, "const byte p"), arrays);
    EXPECT_EQ(Count(text, " PROGMEM"), arrays);
    EXPECT_EQ(Count(text, sender), 1u);
    // Undo the storage, the sender and the calls: what remains is the window's text.
    std::string plain = ReplaceAll(text, sender, "");
    // Taking the array's prefix along turns "pSendFromFlash(pDatas[0]," into
    // "Serial.write(Datas[0],".
    plain = ReplaceAll(plain, "pSendFromFlash(p", "Serial.write(");
    // The trailing "p" ties the match to prefixed array names.
    plain = ReplaceAll(plain, "const byte p", "byte ");
    plain = ReplaceAll(plain, " PROGMEM", "");
    EXPECT_EQ(plain, c.window);
  }
}

TEST(WriteSketchText, SketchPutsDeclarationsSetupAndLoopInPlace) {
  SketchOptions options;
  options.sketch = true;
  options.baud = 115200;
  for (const Converted& c : AllConversions()) {
    SCOPED_TRACE(testing::PrintToString(c.script) + " mode " +
                 std::to_string(static_cast<int>(c.mode)));
    const std::string& window = c.window;
    // The last empty line separates declarations from playback, since each statement ends in a
    // single CR LF. A title can put an earlier empty line in the text, so searching from the front
    // could split too soon.
    const std::size_t split = window.rfind("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    // Skips the leading CR LF, which a full sketch drops, and ends just before the empty line.
    const std::string declarations = window.substr(2, split - 2);
    std::string loop;
    const std::string statements = window.substr(split + 4);
    for (std::size_t at = 0; at < statements.size();) {
      // The end includes the CR LF: for "delay(500);" at offset 0 the search gives 11 and end is
      // 13, where the next statement starts.
      const std::size_t end = statements.find("\r\n", at) + 2;
      loop += "  " + statements.substr(at, end - at);
      at = end;
    }
    EXPECT_EQ(
        WriteSketchText(c.result, c.mode, options),
        declarations +
            "\r\n\r\nvoid setup() {\r\n  Serial.begin(115200);\r\n}\r\n\r\nvoid loop() {\r\n" +
            loop + "}\r\n");
  }
}

TEST(WriteSketchText, TheSerialPortNamesEverySendAndTheBeginAndNothingElse) {
  for (const Converted& c : AllConversions()) {
    SCOPED_TRACE(testing::PrintToString(c.script) + " mode " +
                 std::to_string(static_cast<int>(c.mode)));
    // Without flash the port stands in each sending statement; with flash its write call stands
    // once, in the sender function. The equal counts below hold for both.
    for (bool flash : {false, true}) {
      SketchOptions serial;
      serial.sketch = true;
      serial.baud = 9600;
      serial.flash = flash;
      SketchOptions serial2 = serial;
      serial2.serialPort = "Serial2";
      EXPECT_TRUE(serial2.ChangesText());
      const std::string plain = WriteSketchText(c.result, c.mode, serial);
      const std::string other = WriteSketchText(c.result, c.mode, serial2);
      EXPECT_EQ(Count(other, "Serial.write("), 0u);
      EXPECT_EQ(Count(other, "Serial2.write("), Count(plain, "Serial.write("));
      EXPECT_EQ(Count(other, "Serial2.begin(9600);"), 1u);
      EXPECT_EQ(ReplaceAll(other, "Serial2.", "Serial."), plain);
    }
  }
}

TEST(SketchOptions, IdentifiersAndSerialPortNames) {
  for (std::string_view name : {"a", "_", "walk_1", "Z9", "_0"})
    EXPECT_TRUE(IsSketchIdentifier(name)) << name;
  // Covers the empty text, a leading digit, and characters outside ASCII letters, digits and "_".
  for (std::string_view name : {"", "9a", "a-b", "a b", "あ", "a."})
    EXPECT_FALSE(IsSketchIdentifier(name)) << name;
  for (std::string_view name : {"Serial", "Serial1", "Serial2", "Serial3"})
    EXPECT_TRUE(IsSerialPortName(name)) << name;
  // The match is exact, so a trailing space or different case fails.
  for (std::string_view name : {"", "serial", "Serial0", "Serial4", "SerialUSB", "Serial1 "}) {
    EXPECT_FALSE(IsSerialPortName(name)) << name;
  }
}

}  // namespace
}  // namespace kanbelogen
