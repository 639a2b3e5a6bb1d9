/*
 * Feeds short texts to the parser, checking the chunks it returns for a valid one and the exact
 * error message for each refused one.
 */
#include "simulator/intel_hex.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

TEST(ParseIntelHex, JoinsAdjacentRecordsAndFollowsTheAddressBases) {
  std::string error;
  // The first two records touch (0 + 2 = 2) and become one chunk. The last data record has offset
  // 0x10 on base 0x20000, hence 0x20010; the linear base replaces the segment base rather than
  // adding to it.
  const auto chunks = ParseIntelHex(
      ":020000000102FB\r\n"
      ":020002000304F5\r\n"
      ":0400000300007E007B\r\n"  // start address: skipped
      ":020000021000EC\n"        // segment base 0x10000
      ":01000000AA55\n"
      ":020000040002F8\n"  // linear base 0x20000
      ":01001000BB34\n"
      ":00000001FF\n",
      error);
  ASSERT_TRUE(chunks.has_value()) << error;
  ASSERT_EQ(chunks->size(), 3u);
  EXPECT_EQ((*chunks)[0].address, 0u);
  EXPECT_EQ((*chunks)[0].bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ((*chunks)[1].address, 0x10000u);
  EXPECT_EQ((*chunks)[1].bytes, (std::vector<uint8_t>{0xAA}));
  EXPECT_EQ((*chunks)[2].address, 0x20010u);
  EXPECT_EQ((*chunks)[2].bytes, (std::vector<uint8_t>{0xBB}));
}

TEST(ParseIntelHex, RefusesTextThatIsNotIntelHex) {
  // In order: a checksum one too high, six bytes where a count of 2 needs seven, an odd number of
  // digits, characters that are not hex, a missing colon, and two texts that run out before an end
  // record.
  const struct {
    std::string_view text;
    std::string_view error;
  } cases[] = {
      {":020000000102FC\n:00000001FF\n", "line 1: wrong checksum"},
      {":020000000102\n:00000001FF\n", "line 1: not a record"},
      {":02000000010\n", "line 1: not a record"},
      {":0200000001XYFB\n", "line 1: not a record"},
      {"020000000102FB\n", "line 1: not a record"},
      {":020000000102FB\n", "no end record"},
      {"", "no end record"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseIntelHex(c.text, error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace kanbelogen
