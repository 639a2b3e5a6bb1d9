/*
 * Checks the two functions that read avrdude's output on sample text, without a board or a
 * process. The progress cases extend one transcript from before the first bar to a finished
 * verifying, then try a lone reading bar and an overlong writing bar. The excerpt cases cover
 * blank lines, mixed line ends and short input.
 */
#include "arduino/avrdude_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

using Phase = AvrdudeProgress::Phase;

// avrdude's standard error as it comes through a pipe: a bar's label, then one "#" for each
// 2 %, then the bar's end.
const std::string kStart =
    "avrdude: AVR device initialized and ready to accept instructions\n"
    "avrdude: writing 4096 bytes flash ...\n\n";
// Must stay below kStart, since objects in one file are initialized in order of definition.
const std::string kWritten =
    kStart +
    "Writing | ################################################## | 100% 0.26s\n\n"
    "avrdude: 4096 bytes of flash written\n"
    "avrdude: verifying flash memory against sketch.hex\n\n";

TEST(AvrdudeProgressTest, FollowsTheWritingThenTheVerifying) {
  // An empty phase means no progress is expected, and the numbers go unchecked. In the last case
  // 80 marks would make 160 %, so the cap gives 100 and 50 overall.
  const struct {
    const char* name;
    std::string output;
    std::optional<Phase> phase;
    int percent;
    int overall;
  } cases[] = {
      {"before any bar", kStart, std::nullopt, 0, 0},
      {"the writing begun", kStart + "Writing | ", Phase::kWriting, 0, 0},
      {"the writing at 36 %", kStart + "Writing | ##################", Phase::kWriting, 36, 18},
      {"the writing done", kWritten, Phase::kWriting, 100, 50},
      {"the verifying at 20 %", kWritten + "Reading | ##########", Phase::kVerifying, 20, 60},
      {"the verifying done",
       kWritten + "Reading | ################################################## | 100% 0.45s\n",
       Phase::kVerifying, 100, 100},
      {"a read with no writing before it", "Reading | #####", Phase::kVerifying, 10, 10},
      {"more marks than a bar holds", "Writing | " + std::string(80, '#'), Phase::kWriting, 100,
       50},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const std::optional<AvrdudeProgress> progress = ReadAvrdudeProgress(testCase.output);
    // A mismatch ends the test here, so past the next line both optionals hold a value.
    ASSERT_EQ(progress.has_value(), testCase.phase.has_value());
    if (!progress) continue;
    EXPECT_EQ(progress->phase, *testCase.phase);
    EXPECT_EQ(progress->percent, testCase.percent);
    EXPECT_EQ(progress->overallPercent, testCase.overall);
  }
}

TEST(LastOutputLinesTest, KeepsTheLastLinesThatSaySomething) {
  const std::string silent =
      "avrdude: setting number of retry attempts to 1\n"
      "avrdude error: programmer is not responding\n"
      "avrdude warning: attempt 1 of 1: not in sync: resp=0x00\r\n"
      "avrdude error: unable to open programmer arduino on port /dev/ttyACM0\n"
      "\n"
      "avrdude done.  Thank you.\n"
      "\n";
  // Five lines hold text, so the last three begin at the warning; the blank line between them is
  // not counted.
  EXPECT_EQ(LastOutputLines(silent, 3),
            "avrdude warning: attempt 1 of 1: not in sync: resp=0x00\r\n"
            "avrdude error: unable to open programmer arduino on port /dev/ttyACM0\r\n"
            "avrdude done.  Thank you.");
  EXPECT_EQ(LastOutputLines("one\ntwo", 5), "one\r\ntwo");
  EXPECT_EQ(LastOutputLines("", 5), "");
  EXPECT_EQ(LastOutputLines("  \n\t\n", 5), "");
  EXPECT_EQ(LastOutputLines("a\nb\n", 0), "");
}

}  // namespace
}  // namespace kanbelogen
