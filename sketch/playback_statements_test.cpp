/*
 * Checks the statements that play a motion: frame writes, wireless headers and delays. Run splits
 * a script, lists its steps with ListPlaybackSteps and lets AppendPlaybackStatements write them,
 * so these tests need neither a calibration nor tables. A test whose script plays poses puts one
 * delay for each of them into delays_, in script order, before it calls Run; the delays are taken
 * as given, not computed from travels.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "conversion/crlf_text_for_test.h"
#include "conversion/playback_steps.h"
#include "conversion/script_lines.h"
#include "sketch/sketch_writer.h"

namespace kanbelogen {
namespace {

class PlaybackStatementsTest : public ::testing::Test {
 protected:
  /// The playback statements of `script` with the pose delays delays_, as the window's text
  /// writes them after its tables.
  std::string Run(std::string_view script, ConversionMode mode) {
    const std::vector<std::string_view> lines = SplitScriptLines(script);
    // Only playback is filled in, so the statements must come from the steps and the mode, not
    // from the frames.
    ConversionResult result;
    result.playback = ListPlaybackSteps(lines, delays_);
    // The text starts with the end of a table. Run checks that these 10 characters are still there
    // before it cuts them off, so a writer that replaced the text instead of appending to it would
    // be caught.
    std::string text = "...} ;\r\n\r\n";
    AppendPlaybackStatements(text, result, mode, SketchOptions{}, "");
    EXPECT_EQ(text.substr(0, 10), "...} ;\r\n\r\n");
    return text.substr(10);
  }

  std::vector<int16_t> delays_;
};

TEST_F(PlaybackStatementsTest, PlaysTheExampleScriptWithItsPoseDelays) {
  // Three delays are enough: the title, S20 and S1 write nothing, and E ends the play before the
  // last 0+0. The delay of 1 after the digital frame is not taken from delays_.
  delays_ = {262, 525, 600};
  const std::string script =
      Join({";wave", "S20", "0+10,1-20", "W500", "0-15,2+40", "D0=1", "S1", "1-28", "E", "0+0"});
  EXPECT_EQ(Run(script, ConversionMode::kWired), Statements({
                                                     "Serial.write(Datas[0],26);",
                                                     "delay(262);",
                                                     "delay(500); //タイマー",
                                                     "Serial.write(Datas[1],26);",
                                                     "delay(525);",
                                                     "Serial.write(DGDatas[0],8);",
                                                     "delay(1);",
                                                     "Serial.write(Datas[2],26);",
                                                     "delay(600);",
                                                 }));
  // The same statements with one header write ahead of each frame; the timer sends no frame and
  // gets none.
  EXPECT_EQ(Run(script, ConversionMode::kWireless), Statements({
                                                        "Serial.write(m0,13);",
                                                        "Serial.write(Datas[0],26);",
                                                        "delay(262);",
                                                        "delay(500); //タイマー",
                                                        "Serial.write(m1,13);",
                                                        "Serial.write(Datas[1],26);",
                                                        "delay(525);",
                                                        "Serial.write(DGm0,13);",
                                                        "Serial.write(DGDatas[0],8);",
                                                        "delay(1);",
                                                        "Serial.write(m2,13);",
                                                        "Serial.write(Datas[2],26);",
                                                        "delay(600);",
                                                    }));
}

TEST_F(PlaybackStatementsTest, WirelessHeadersRunZeroThenOddOrEvenPerSeries) {
  delays_ = {131, 0, 0, 0, 0};
  // Pose frame 0 takes m0, then odd frames take m1 and even ones m2, so frame 3 is back at m1.
  // Digital frames count on their own: the D0=1 after the first pose does not move the next pose
  // past m1.
  const std::string script = Join({"0+0", "D0=1", "0+0", "0+0", "D0=1", "D0=1", "0+0", "0+0"});
  EXPECT_EQ(Run(script, ConversionMode::kWireless),
            Statements({
                "Serial.write(m0,13);",   "Serial.write(Datas[0],26);",  "delay(131);",
                "Serial.write(DGm0,13);", "Serial.write(DGDatas[0],8);", "delay(1);",
                "Serial.write(m1,13);",   "Serial.write(Datas[1],26);",  "delay(0);",
                "Serial.write(m2,13);",   "Serial.write(Datas[2],26);",  "delay(0);",
                "Serial.write(DGm1,13);", "Serial.write(DGDatas[1],8);", "delay(1);",
                "Serial.write(DGm2,13);", "Serial.write(DGDatas[2],8);", "delay(1);",
                "Serial.write(m1,13);",   "Serial.write(Datas[3],26);",  "delay(0);",
                "Serial.write(m2,13);",   "Serial.write(Datas[4],26);",  "delay(0);",
            }));
}

TEST_F(PlaybackStatementsTest, CommandLinesWriteTheirNonZeroWaits) {
  delays_ = {131};
  // Line by line: W100 waits 100; S10 and W0 write nothing; w-5 keeps its sign; Wx, not a number,
  // waits 1; W40000 is held to 32767, the top of int16_t; in S5,W7 the wait is found in the second
  // field.
  const std::string script = Join({"W100", "S10", "W0", "w-5", "Wx", "W40000", "S5,W7", "0+0"});
  EXPECT_EQ(Run(script, ConversionMode::kWired), Statements({
                                                     "delay(100); //タイマー",
                                                     "delay(-5); //タイマー",
                                                     "delay(1); //タイマー",
                                                     "delay(32767); //タイマー",
                                                     "delay(7); //タイマー",
                                                     "Serial.write(Datas[0],26);",
                                                     "delay(131);",
                                                 }));
}

TEST_F(PlaybackStatementsTest, OtherLinesWriteNothingAndTheEndLineStopsInEitherCase) {
  delays_ = {1050, 0};
  // Only d1=1, 0+0 and 9+0 are played. A space before the first 0+0 makes it no pose line, and s1
  // writes nothing. The lower-case e stops the list, so the D0=1 and W5 after it leave neither a
  // DGDatas[1] nor a delay.
  const std::string script = Join({";title", "", " 0+0", ";not a title", "x", "d1=1", "0+0", "s1",
                                   "9+0", "e", "0+0", "D0=1", "W5"});
  EXPECT_EQ(Run(script, ConversionMode::kWired), Statements({
                                                     "Serial.write(DGDatas[0],8);",
                                                     "delay(1);",
                                                     "Serial.write(Datas[0],26);",
                                                     "delay(1050);",
                                                     "Serial.write(Datas[1],26);",
                                                     "delay(0);",
                                                 }));
}

TEST_F(PlaybackStatementsTest, AScriptWithoutPlayableLinesWritesNoStatement) {
  // Wireless mode adds nothing by itself: headers are written only along with frames.
  EXPECT_EQ(Run(Join({";only a title", "E"}), ConversionMode::kWireless), "");
}

}  // namespace
}  // namespace kanbelogen
