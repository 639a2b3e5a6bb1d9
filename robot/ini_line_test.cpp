/*
 * Feeds single lines of settings text to ParseIniLine and checks the kind, name, value and value
 * start that come back. The first two tests walk tables in which a row is one input line with its
 * expected result, and a failing row prints that line. The first test decodes as Shift-JIS, where
 * the second byte of a character can equal an ASCII bracket; the last one passes UTF-8 names and
 * values.
 */
#include "robot/ini_line.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

struct LineCase {
  std::string line;
  IniLineKind kind;
  std::string name;
  std::string value;
};

// One matching pair of quotes comes off a value, and blanks inside it stay: ""x"" keeps its inner
// pair, while a lone or mismatched quote is part of the value. The first equals sign splits the
// line, so k=a=b gives a=b, and a semicolon after the sign belongs to the value.
TEST(ParseIniLine, TellsTheKindsOfLinesAndTheirParts) {
  const LineCase cases[] = {
      {"", IniLineKind::kBlank, "", ""},
      {" \t ", IniLineKind::kBlank, "", ""},
      {"; robot settings", IniLineKind::kComment, "", ""},
      {"  ;M0=90", IniLineKind::kComment, "", ""},
      {"[HomePosition]", IniLineKind::kSection, "HomePosition", ""},
      {" \t[ Direction ]  ", IniLineKind::kSection, "Direction", ""},
      {"[Home] ; note", IniLineKind::kSection, "Home", ""},
      {"[a]b]", IniLineKind::kSection, "a", ""},
      {"[]", IniLineKind::kSection, "", ""},
      {"[Home", IniLineKind::kOther, "", ""},
      {"M0=90", IniLineKind::kEntry, "M0", "90"},
      {" \tm1 = 12.5 \t", IniLineKind::kEntry, "m1", "12.5"},
      {"M2=", IniLineKind::kEntry, "M2", ""},
      {"M2 =   ", IniLineKind::kEntry, "M2", ""},
      {"k=\"  a b \"", IniLineKind::kEntry, "k", "  a b "},
      {"k='x'", IniLineKind::kEntry, "k", "x"},
      {"k=\"x'", IniLineKind::kEntry, "k", "\"x'"},
      {"k=\"", IniLineKind::kEntry, "k", "\""},
      {"k=\"\"", IniLineKind::kEntry, "k", ""},
      {"k=\"\"x\"\"", IniLineKind::kEntry, "k", "\"x\""},
      {"k=a=b", IniLineKind::kEntry, "k", "a=b"},
      {"k=a ; not a comment", IniLineKind::kEntry, "k", "a ; not a comment"},
      {"=v", IniLineKind::kEntry, "", "v"},
      {"k [x]=1", IniLineKind::kEntry, "k [x]", "1"},
      {"no equals sign", IniLineKind::kOther, "", ""},
      // Shift-JIS: 0x83 0x5D is one character whose second byte is "]" on its own.
      {"[\x83\x5D]", IniLineKind::kSection, "\x83\x5D", ""},
      {"[\x83\x5D", IniLineKind::kOther, "", ""},
      {"\x83\x7A\x81\x5B\x83\x80=\x89\x45", IniLineKind::kEntry, "\x83\x7A\x81\x5B\x83\x80",
       "\x89\x45"},
  };
  for (const LineCase& c : cases) {
    const IniLine line = ParseIniLine(c.line, TextEncoding::kShiftJis);
    EXPECT_EQ(line.kind, c.kind) << c.line;
    EXPECT_EQ(line.name, c.name) << c.line;
    EXPECT_EQ(line.value, c.value) << c.line;
  }
}

TEST(ParseIniLine, ValueStartIsWhereTheTextAfterTheEqualsSignBegins) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"M0=90", 3}, {" M0 =  90 ", 7}, {"M0=", 3}, {"M0=  ", 5}, {"=\"x\"", 1},
  };
  // The start skips blanks but not quotes. In " M0 =  90 " the sign is at 4 and the 9 at 7; with
  // only blanks after the sign, as in "M0=  ", the start is the length of the text, 5.
  for (const auto& [text, start] : cases) {
    EXPECT_EQ(ParseIniLine(text, TextEncoding::kUtf8).valueStart, start) << text;
  }
}

TEST(ParseIniLine, ReadsUtf8NamesAndValues) {
  const IniLine section = ParseIniLine("[ホーム]", TextEncoding::kUtf8);
  EXPECT_EQ(section.kind, IniLineKind::kSection);
  EXPECT_EQ(section.name, "ホーム");
  const IniLine entry = ParseIniLine("右腕 = 「九十」", TextEncoding::kUtf8);
  EXPECT_EQ(entry.kind, IniLineKind::kEntry);
  EXPECT_EQ(entry.name, "右腕");
  EXPECT_EQ(entry.value, "「九十」");
}

}  // namespace
}  // namespace kanbelogen
