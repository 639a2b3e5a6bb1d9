#include "arduino/upload_watchdog.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

using std::chrono::milliseconds;
using Watchdog = ProgramOutcome::Watchdog;

// A board answers by beginning a bar (the signature's "Reading", then "Writing"); one that does
// not is told when the time to answer is over, and an avrdude that stops writing anything is
// ended once it has been silent that long, whether the board was written or not.
TEST(UploadWatchdogVerdict, EndsAnAvrdudeThatGetsNowhereAndNoOtherOne) {
  const std::string answered =
      "avrdude: AVR device initialized and ready to accept instructions\n"
      "Reading | ################################################## | 100% 0.00s\n\n";
  const std::string written = answered +
                              "Writing | ################################################## | "
                              "100% 0.26s\n\navrdude: 924 bytes of flash written\n";
  const struct {
    const char* name;
    std::string output;
    int sinceStart;   ///< ms
    int sinceOutput;  ///< ms
    Watchdog verdict;
  } cases[] = {
      {"trying, with time left to answer", "avrdude: trying to sync\n", 5999, 100, Watchdog::kNone},
      {"no bar when the time to answer is over", "avrdude: trying to sync\n", 6000, 100,
       Watchdog::kNoAnswer},
      {"nothing at all said", "", 6000, 6000, Watchdog::kNoAnswer},
      {"answered, then writing", answered + "Writing | ####", 15000, 100, Watchdog::kNone},
      {"answered, then silent a moment short of the limit", answered, 30000, 19999,
       Watchdog::kNone},
      {"silent while writing", answered + "Writing | ####", 30000, 20000, Watchdog::kStalled},
      {"silent after writing", written, 40000, 20000, Watchdog::kStalled},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UploadWatchdogVerdict(UploadWatchdog{}, c.output, milliseconds(c.sinceStart),
                                    milliseconds(c.sinceOutput)),
              c.verdict)
        << c.name;
  }
  // A runner's own times: a short time to answer, a long one for silence.
  const UploadWatchdog quick{milliseconds(500), milliseconds(800)};
  EXPECT_EQ(UploadWatchdogVerdict(quick, "", milliseconds(500), milliseconds(500)),
            Watchdog::kNoAnswer);
  EXPECT_EQ(UploadWatchdogVerdict(quick, "Writing | #", milliseconds(900), milliseconds(800)),
            Watchdog::kStalled);
}

}  // namespace
}  // namespace kanbelogen
