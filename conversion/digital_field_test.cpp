/*
 * Checks the reading of one digital field and, below it, the measuring of its first UTF-8
 * character. ReadDigitalField skips as many bytes as FirstCharacterLength gives and then expects
 * an output digit, "=" and a state digit, so a wrong length shows up as a rejected field. The
 * tables therefore mix plain fields with multibyte and broken first characters.
 */
#include "conversion/digital_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace kanbelogen {
namespace {

struct DigitalCase {
  std::string_view field;
  int output;
  int16_t state;
};

TEST(ReadDigitalField, ReadsOutputAndStateFromTheFirstFourCharacters) {
  // D1=10 is on and D1=01 off, because only the first state digit is read. The literals are split
  // after the escapes since a hex escape would otherwise take the following digit into itself.
  const DigitalCase cases[] = {
      {"D0=1", 0, 1},
      {"D3=0", 3, 0},
      {"d2=1", 2, 1},
      {"D1=10", 1, 1},
      {"D1=01", 1, 0},
      {"D1=7", 1, 1},
      {"D1=9", 1, 1},
      {"D1=2", 1, 1},
      {"x0=1", 0, 1},
      {" 1=1", 1, 1},
      {"01=1", 1, 1},
      {"D2=1junk", 2, 1},
      {"あ1=1", 1, 1},
      {"\xc3\xa9"
       "3=0",
       3, 0},
      {"\xf0\x9f\x98\x80"
       "2=1",
       2, 1},
      {"D0=1,", 0, 1},
  };
  for (const DigitalCase& c : cases) {
    const std::optional<DigitalSetting> setting = ReadDigitalField(c.field);
    ASSERT_TRUE(setting.has_value()) << c.field;
    EXPECT_EQ(setting->output, c.output) << c.field;
    EXPECT_EQ(setting->state, c.state) << c.field;
  }
}

TEST(ReadDigitalField, RejectsShortOrMisplacedFields) {
  // Length is counted in characters: "あ1=" has five bytes, but only two remain after the first
  // character, one too few.
  const std::string_view cases[] = {
      "",
      "D",
      "D0",
      "D0=",
      "D4=1",
      "D0:1",
      "D0=x",
      "D-1=1",
      "D0==1",
      "D=0=1",
      "Dあ=1",
      "D0=あ",
      "D0=１",
      "D０=1",
      "あ1=",
      "D 0=1",
      // An invalid byte is a character of its own, so the output digit falls on it.
      "\xe3\x81"
      "1=1",
      "\xff\xfe"
      "0=1",
      "\xc0\xb0"
      "1=1",
      "\xed\xa0\x80"
      "1=1",
  };
  for (std::string_view field : cases) {
    // The comparison with std::nullopt needs no operator== on DigitalSetting.
    EXPECT_EQ(ReadDigitalField(field), std::nullopt) << testing::PrintToString(std::string(field));
  }
}

TEST(ReadDigitalField, InvalidBytesCountAsOneCharacterEach) {
  // "\xe3\x81" is a cut-off three-byte sequence: its first byte is the field's first character.
  EXPECT_TRUE(ReadDigitalField("\xe3"
                               "1=1")
                  .has_value());
  EXPECT_TRUE(ReadDigitalField("\xff"
                               "2=0")
                  .has_value());
  EXPECT_TRUE(ReadDigitalField("\x80"
                               "3=1")
                  .has_value());
  // The length 4 is given because a string_view made from the bare literal would end at the NUL
  // and be empty.
  EXPECT_TRUE(ReadDigitalField(std::string_view("\0"
                                                "0=1",
                                                4))
                  .has_value());
}

struct LengthCase {
  std::string_view text;
  std::size_t length;
};

TEST(FirstCharacterLength, CountsWellFormedSequencesAsOneCharacter) {
  // An empty text is left out, as the function reads the first byte without a check. Every broken
  // sequence gives 1, whichever byte breaks it.
  const LengthCase cases[] = {
      {"a", 1},
      {"あ", 3},
      {"\xc3\xa9", 2},
      {"\xf0\x9f\x98\x80", 4},
      {"\xe3\x81", 1},  // cut off
      {"\xe3\x81"
       "a",
       1},                      // broken by an ASCII byte
      {"\xc0\xaf", 1},          // overlong
      {"\xe0\x80\xaf", 1},      // overlong
      {"\xed\xa0\x80", 1},      // surrogate
      {"\xf4\x90\x80\x80", 1},  // above U+10FFFF
      {"\xf8\x88\x80\x80\x80", 1},
      {"\x80", 1},
      {"\xff", 1},
  };
  for (const LengthCase& c : cases) {
    EXPECT_EQ(FirstCharacterLength(c.text), c.length)
        << testing::PrintToString(std::string(c.text));
  }
}

}  // namespace
}  // namespace kanbelogen
