/*
 * Checks pose fields from text to channel value: reading one field, applying it to a home
 * position, and reading a whole line of them. The line tests use ReadPoseField on a single field
 * as their reference, so they rely on the single-field tables before them. Malformed fields must
 * fail, whereas a non-numeric offset must succeed with offsetNumeric false.
 */
#include "conversion/pose_field.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kanbelogen {
namespace {

struct FieldCase {
  std::string_view field;
  int channel;
  bool plus;
  bool offsetNumeric;
  int16_t offset;
};

TEST(ReadPoseField, ReadsChannelSignAndOffset) {
  // A "+" wins over an earlier "-": "-0.4+1" splits at the plus and its channel rounds to 0. Only
  // the first plus splits, so "5+3-2" has the offset text "3-2", which is not numeric but no
  // error.
  const FieldCase cases[] = {
      {"0+20", 0, true, true, 20},
      {"1-30", 1, false, true, 30},
      {"3+-5", 3, true, true, -5},
      {"3--5", 3, false, true, -5},
      {"4+x", 4, true, false, 0},
      {"4-", 4, false, false, 0},
      {"4+", 4, true, false, 0},
      {"2+2.5", 2, true, true, 2},
      {"2+3.5", 2, true, true, 4},
      {"19+0", 19, true, true, 0},
      {"3.4+1", 3, true, true, 1},
      {" 7 +1", 7, true, true, 1},
      {"0007+1", 7, true, true, 1},
      {"5+3-", 5, true, false, 0},
      {"5+3-2", 5, true, false, 0},
      {"5+32767", 5, true, true, 32767},
      {"5+-32768", 5, true, true, -32768},
      {"5+ 8 ", 5, true, true, 8},
      {"5+-32768.5", 5, true, true, -32768},
      {"-0.4+1", 0, true, true, 1},
      {"5+1e3", 5, true, false, 0},
      {"5+１", 5, true, false, 0},
  };
  for (const FieldCase& c : cases) {
    PoseField field;
    ASSERT_TRUE(ReadPoseField(c.field, field)) << c.field;
    EXPECT_EQ(field.channel, c.channel) << c.field;
    EXPECT_EQ(field.plus, c.plus) << c.field;
    EXPECT_EQ(field.offsetNumeric, c.offsetNumeric) << c.field;
    // The offset has a meaning only when numeric; the 0 in the other rows is a filler.
    if (c.offsetNumeric) {
      EXPECT_EQ(field.offset, c.offset) << c.field;
    }
  }
}

TEST(ReadPoseField, RejectsMalformedAndOutOfRangeFields) {
  // "-5" splits at its minus and leaves an empty channel text. "5-+3" splits at the plus, so its
  // channel text is "5-". "19.5+1" and "5+32767.5" fail because they round to 20 and 32768, just
  // past the limits.
  const std::string_view cases[] = {
      "",      "5",       "S10",      "W500",           "+5",
      "-5",    "x+5",     "20+5",     "19.5+1",         "-1+5",
      "100+5", "5+32768", "5+-32769", "5+32767.5",      "1e1+5",
      "５+5",  "5-+3",    "0x1+5",    "999999999999+1", "5+99999999999",
      "3 4+1",
  };
  for (std::string_view text : cases) {
    PoseField field;
    EXPECT_FALSE(ReadPoseField(text, field)) << '"' << text << '"';
  }
}

TEST(ReadPoseField, LongOffsetsAreRejectedOrNotNumericWithoutTrouble) {
  PoseField field;
  // The nines alone are numeric but out of range, which is malformed. With an "x" after them the
  // text is not numeric, which is accepted.
  EXPECT_FALSE(ReadPoseField("0+" + std::string(100000, '9'), field));
  ASSERT_TRUE(ReadPoseField("0+" + std::string(100000, '9') + "x", field));
  EXPECT_FALSE(field.offsetNumeric);
}

struct ValueCase {
  std::string_view field;
  double home;
  double value;
};

TEST(PoseFieldValue, StartsFromHomeAndBoundsBySign) {
  // Each sign has one bound only: "+" stops at 220 and "-" at 1. So "0+-5" from 0 gives -5 and
  // "0--200" from 90 gives 290, both unbounded. "0-0" from 0 is raised to 1, and "0+2.5" adds 2,
  // as the offset is rounded before it is added.
  const ValueCase cases[] = {
      {"0+20", 90, 110},  {"1-100", 100, 1},     {"1-99", 100, 1},    {"1-98", 100, 2},
      {"2+200", 90, 220}, {"2+130", 90, 220},    {"2+129", 90, 219},  {"2+x", 90, 0},
      {"2-x", 90, 0},     {"0+20", 80.5, 100.5}, {"0+20", 0, 20},     {"0-20", 0, 1},
      {"0+-5", 0, -5},    {"0--200", 90, 290},   {"0+-100", 90, -10}, {"0+2.5", 90, 92},
      {"0-0", 0, 1},      {"0+0", 0, 0},
  };
  for (const ValueCase& c : cases) {
    PoseField field;
    ASSERT_TRUE(ReadPoseField(c.field, field)) << c.field;
    EXPECT_EQ(PoseFieldValue(field, c.home), c.value) << c.field << " from home " << c.home;
  }
}

TEST(ReadPoseFields, ReadsEveryFieldInOrderUntilAMalformedOne) {
  // Blanks around a field stay in its text, and "1+2+3" is well formed because its offset "2+3" is
  // merely not numeric.
  const std::pair<std::string_view, std::vector<std::string_view>> wellFormed[] = {
      {"0+20", {"0+20"}},
      {"0+20,1-30,3+-5", {"0+20", "1-30", "3+-5"}},
      {"4+x, 5+ 6 ,7-", {"4+x", " 5+ 6 ", "7-"}},
      {"1+2+3,2.5+1", {"1+2+3", "2.5+1"}},
  };
  for (const auto& [line, fields] : wellFormed) {
    std::vector<PoseField> read;
    EXPECT_TRUE(ReadPoseFields(line, [&](const PoseField& field, std::string_view) {
      read.push_back(field);
    })) << line;
    ASSERT_EQ(read.size(), fields.size()) << line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      PoseField expected;
      ASSERT_TRUE(ReadPoseField(fields[i], expected)) << fields[i];
      EXPECT_EQ(read[i].channel, expected.channel) << line << " field " << i;
      EXPECT_EQ(read[i].plus, expected.plus) << line << " field " << i;
      EXPECT_EQ(read[i].offsetNumeric, expected.offsetNumeric) << line << " field " << i;
      EXPECT_EQ(read[i].offset, expected.offset) << line << " field " << i;
    }
  }
  // The number is how many fields are visited before the malformed one. A trailing comma leaves an
  // empty last field, so "0+20," visits one field and then fails.
  const std::pair<std::string_view, std::size_t> malformed[] = {
      {"0+20,", 1},    {"0+20,5", 1},      {"0+20,,1+1", 1},
      {"20+1,0+1", 0}, {"0+1,1+2,S10", 2}, {"0+99999", 0},
  };
  for (const auto& [line, readBefore] : malformed) {
    std::size_t read = 0;
    EXPECT_FALSE(ReadPoseFields(line, [&](const PoseField&, std::string_view) { ++read; })) << line;
    EXPECT_EQ(read, readBefore) << line;
  }
}

// A field read among others in its line reads as it does alone.
TEST(ReadPoseFields, AFieldFollowedByMoreReadsAsItDoesAlone) {
  // Offsets of up to four digits are read inline and longer ones by RoundNumericText, so both
  // lengths appear, along with values on either side of the limits.
  const std::string_view fields[] = {"0+0",   "19+32767", "19+32768", "20+1",     "5-00001",
                                     "007+5", "1+123456", "1+12345",  "12+3x",    "1+2+3",
                                     "99+1",  "3-12345",  "3+1.5",    "00+9",     "9-",
                                     "+5",    "1+99999",  "1+-5",     "10-32767", "2+0001x"};
  for (std::string_view alone : fields) {
    PoseField expected;
    const bool wellFormed = ReadPoseField(alone, expected);
    // The field is tried first and second in the line. The four others are well formed, so the
    // line fails exactly when the field does.
    const std::string lines[] = {std::string(alone) + ",0+0,1+1,2+2,3+3",
                                 "0+0," + std::string(alone) + ",1+1,2+2,3+3"};
    for (const std::string& line : lines) {
      std::vector<PoseField> read;
      const bool lineWellFormed = ReadPoseFields(
          line, [&](const PoseField& field, std::string_view) { read.push_back(field); });
      EXPECT_EQ(lineWellFormed, wellFormed) << line;
      if (!wellFormed) continue;
      ASSERT_EQ(read.size(), 5u) << line;
      // For "0+0" both lines start with the field, and read[0] is then right for both, as the
      // first two fields have the same text.
      const PoseField& field = line.starts_with(alone) ? read[0] : read[1];
      EXPECT_EQ(field.channel, expected.channel) << line;
      EXPECT_EQ(field.plus, expected.plus) << line;
      EXPECT_EQ(field.offsetNumeric, expected.offsetNumeric) << line;
      EXPECT_EQ(field.offset, expected.offset) << line;
    }
  }
}

}  // namespace
}  // namespace kanbelogen
