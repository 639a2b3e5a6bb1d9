#include "conversion/script_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kanbelogen {
namespace {

using Lines = std::vector<std::string_view>;

// The views point into string literals, which outlive the test, so nothing here owns text.
struct SplitCase {
  std::string_view text;
  Lines lines;
};

TEST(SplitScriptLines, SplitsAtCrLfOnly) {
  const SplitCase cases[] = {
      {"", {}},
      {"E", {"E"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\n", {"a", ""}},
      {"\r\n", {"", ""}},
      {"a\nb\rc", {"a\nb\rc"}},
      {"a\r\r\nb", {"a\r", "b"}},
      {"a\r\n\nb", {"a", "\nb"}},
      {"\r\n\r\n", {"", "", ""}},
      {"a\n\r\nb\r", {"a\n", "b\r"}},
  };
  for (const SplitCase& c : cases) {
    // PrintToString escapes CR and LF, so a failure message shows which of them the text holds.
    EXPECT_EQ(SplitScriptLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
  }
}

// The last line allowed still ends at its own CR LF: with limit 2 the second line is "b", not the
// rest of the text.
TEST(SplitScriptLines, StopsAtTheLimit) {
  EXPECT_EQ(SplitScriptLines("a\r\nb\r\nc\r\nd", 2), (Lines{"a", "b"}));
  EXPECT_EQ(SplitScriptLines("a\r\nb", 2), (Lines{"a", "b"}));
  EXPECT_EQ(SplitScriptLines("a\r\nb", 0), Lines{});
}

TEST(SplitScriptLines, KeepsNulCharacters) {
  const std::string text("0+1\0x\r\n\0", 8);
  const Lines lines = SplitScriptLines(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string_view("0+1\0x", 5));
  EXPECT_EQ(lines[1], std::string_view("\0", 1));
}

struct KindCase {
  // Decides the outcome for ";" alone: a title at index 0, ignored at 3.
  std::string_view line;
  std::size_t index;
  LineKind kind;
};

// A blank or tab ahead of a digit makes the line ignored, since nothing is trimmed. Bytes from
// 0x80 up must be ignored whether char is signed or not.
TEST(ClassifyLine, TellsTheKindByTheFirstCharacterIgnoringCase) {
  const KindCase cases[] = {
      {"0+20", 1, LineKind::kPose},     {"9", 5, LineKind::kPose},
      {"19+3", 0, LineKind::kPose},     {"D0=1", 1, LineKind::kDigital},
      {"d0=1", 1, LineKind::kDigital},  {"S10", 1, LineKind::kCommand},
      {"s10", 1, LineKind::kCommand},   {"W500", 1, LineKind::kCommand},
      {"w500", 1, LineKind::kCommand},  {"E", 3, LineKind::kEnd},
      {"e", 3, LineKind::kEnd},         {"End of it", 3, LineKind::kEnd},
      {";Wave", 0, LineKind::kTitle},   {";", 0, LineKind::kTitle},
      {";Wave", 3, LineKind::kIgnored}, {"", 0, LineKind::kIgnored},
      {" 0+20", 1, LineKind::kIgnored}, {"\t0+20", 1, LineKind::kIgnored},
      {"+5", 1, LineKind::kIgnored},    {"-5", 1, LineKind::kIgnored},
      {"x", 1, LineKind::kIgnored},     {"あ", 1, LineKind::kIgnored},
      {"\xff", 1, LineKind::kIgnored},  {"'comment", 1, LineKind::kIgnored},
      {"F0=1", 1, LineKind::kIgnored},  {"T100", 1, LineKind::kIgnored},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(ClassifyLine(c.line, c.index), c.kind) << '"' << c.line << "\" at " << c.index;
  }
  // With its length of 2 the view starts with a NUL followed by "E"; the bare literal would be the
  // empty line instead.
  EXPECT_EQ(ClassifyLine(std::string_view("\0E", 2), 1), LineKind::kIgnored);
}

// A line with n commas has n + 1 fields, empty ones included, so "a," ends in an empty field.
TEST(ForEachField, SplitsAtEveryCommaWithoutTrimming) {
  const std::pair<std::string_view, Lines> cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a,b", {"a", "b"}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {"a,,b", {"a", "", "b"}},
      {" a , b ", {" a ", " b "}},
  };
  for (const auto& [line, expected] : cases) {
    Lines fields;
    EXPECT_TRUE(ForEachField(line, [&](std::string_view field) {
      fields.push_back(field);
      return true;
    }));
    EXPECT_EQ(fields, expected) << '"' << line << '"';
  }
}

// The visitor stores a field before it answers, so "b", which stops the walk, is still in the list
// and "c" is never visited.
TEST(ForEachField, StopsWhenTheVisitorSaysSo) {
  Lines fields;
  EXPECT_FALSE(ForEachField("a,b,c", [&](std::string_view field) {
    fields.push_back(field);
    return field != "b";
  }));
  EXPECT_EQ(fields, (Lines{"a", "b"}));
}

}  // namespace
}  // namespace kanbelogen
