#include "robot/motion_saving.h"

#include <gtest/gtest.h>

#include <string>

#include "robot/code_page.h"
#include "robot/fake_file_system.h"
#include "robot/motion_loading.h"

namespace kanbelogen {
namespace {

const std::string kPath = "/robot/walk.msf";

// A motion of count lines after its title, each ended by lineEnd, as written in encoding.
std::string MotionFile(const std::string& title, int count, TextEncoding encoding,
                       const std::string& lineEnd = "\r\n") {
  std::string text = ";" + title + lineEnd;
  for (int line = 1; line < count; ++line) {
    text +=
        std::to_string(line % 20) + "+" + std::to_string(line) + ",S" + std::to_string(line % 9);
    if (line % 50 == 0) text += " ;ポーズ" + std::to_string(line);
    text += lineEnd;
  }
  return EncodeFileText(text, encoding);
}

struct RoundTripCase {
  const char* name;
  std::string bytes;
};

// A file loaded into the box and saved back unedited is the same file, its lines past the 256th
// included.
TEST(ComposeMotionFile, SavingTheLoadedTextGivesTheFileBack) {
  const RoundTripCase cases[] = {
      {"Shift-JIS, 300 lines", MotionFile("おじぎ（挨拶）", 300, TextEncoding::kShiftJis)},
      {"Shift-JIS, 256 lines", MotionFile("手を振る", 256, TextEncoding::kShiftJis)},
      {"UTF-8, 300 lines", MotionFile("おじぎ", 300, TextEncoding::kUtf8)},
      {"UTF-8 with a byte-order mark, 400 lines",
       MotionFile("ダンス♪", 400, TextEncoding::kUtf8WithBom)},
      {"ASCII, 260 lines", MotionFile("walk", 260, TextEncoding::kShiftJis)},
      {"Shift-JIS past line 256 only",
       MotionFile("walk", 256, TextEncoding::kShiftJis) +
           EncodeFileText(";終わり\r\nE\r\n", TextEncoding::kShiftJis)},
      {"UTF-8 past line 256 only",
       MotionFile("walk", 256, TextEncoding::kUtf8) + ";終わり\r\nE\r\n"},
      {"LF ends past line 256", MotionFile("歩く", 256, TextEncoding::kShiftJis) +
                                    EncodeFileText("0+1\n1+2\rE", TextEncoding::kShiftJis)},
      {"empty", ""},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem files;
    files.AddFile(kPath, c.bytes);
    const MotionFileText loaded = ReadMotionFile(files, kPath);
    ASSERT_FALSE(loaded.error.has_value());
    const ComposedMotionFile composed = ComposeMotionFile(loaded.text, c.bytes, loaded.encoding);
    EXPECT_FALSE(composed.unencodable.has_value());
    EXPECT_TRUE(composed.bytes == c.bytes);
  }
}

struct ComposeCase {
  const char* name;
  std::string text;
  std::string source;
  TextEncoding encoding;
  std::string bytes;
};

TEST(ComposeMotionFile, ReplacesTheLoadedLinesAndKeepsTheRest) {
  const std::string lines256 = MotionFile("t", 256, TextEncoding::kShiftJis);
  const std::string lfLines256 = MotionFile("t", 256, TextEncoding::kShiftJis, "\n");
  const std::string sjisRest = EncodeFileText(";続き\r\nE\r\n", TextEncoding::kShiftJis);
  const ComposeCase cases[] = {
      {"a new file ends every line with CR LF", ";礼\r\n0+20\nS5", "", TextEncoding::kShiftJis,
       EncodeFileText(";礼\r\n0+20\r\nS5\r\n", TextEncoding::kShiftJis)},
      {"a new UTF-8 file", ";礼\r\n", "", TextEncoding::kUtf8, ";礼\r\n"},
      {"an empty text", "", "", TextEncoding::kUtf8WithBom, "\xEF\xBB\xBF"},
      {"edited lines, the rest kept", ";短く\r\nE\r\n", lines256 + sjisRest,
       TextEncoding::kShiftJis,
       EncodeFileText(";短く\r\nE\r\n", TextEncoding::kShiftJis) + sjisRest},
      {"loaded lines ended by LF come back with CR LF, the rest as it was", "0+1\r\n",
       lfLines256 + "1+1\n", TextEncoding::kShiftJis, "0+1\r\n1+1\n"},
      {"a last line without its CR LF before the rest", "0+1", lines256 + sjisRest,
       TextEncoding::kShiftJis, "0+1\r\n" + sjisRest},
      {"saved as UTF-8, the rest turns UTF-8 too", ";礼\r\n", lines256 + sjisRest,
       TextEncoding::kUtf8, ";礼\r\n;続き\r\nE\r\n"},
      {"saved as UTF-8 with a byte-order mark", ";礼\r\n", lines256 + sjisRest,
       TextEncoding::kUtf8WithBom, "\xEF\xBB\xBF;礼\r\n;続き\r\nE\r\n"},
  };
  for (const ComposeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ComposedMotionFile composed = ComposeMotionFile(c.text, c.source, c.encoding);
    EXPECT_FALSE(composed.unencodable.has_value());
    EXPECT_TRUE(composed.bytes == c.bytes);
  }
}

struct UnencodableCase {
  const char* name;
  std::string text;
  std::string source;
  UnencodableCharacter expected;
};

TEST(ComposeMotionFile, NamesTheFirstCharacterShiftJisCannotHoldAndComposesNothing) {
  const std::string utf8Lines256 = MotionFile("歩く", 256, TextEncoding::kUtf8);
  const UnencodableCase cases[] = {
      {"in the text",
       ";礼\r\n0+20\r\nS5 ;\xF0\x9F\x98\x80é\r\n",
       "",
       {"\xF0\x9F\x98\x80", 0x1F600, 2}},
      {"on the first line", "é", "", {"é", 0xE9, 0}},
      {"on a line ended by LF alone", "a\nb\rc\r\n\xE2\x82\xAC", "", {"\xE2\x82\xAC", 0x20AC, 3}},
      {"past the loaded lines of a UTF-8 file",
       "0+1\r\n1+1\r\n",
       utf8Lines256 + "0+5\nW1 ;Café\r\n",
       {"é", 0xE9, 3}},
  };
  for (const UnencodableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ComposedMotionFile composed =
        ComposeMotionFile(c.text, c.source, TextEncoding::kShiftJis);
    EXPECT_EQ(composed.unencodable, c.expected);
    EXPECT_EQ(composed.bytes, "");
  }
}

TEST(UnencodableCharacterQuestion, NamesTheLineTheCharacterAndItsCodePoint) {
  EXPECT_EQ(UnencodableCharacterQuestion({"é", 0xE9, 3}, TextEncoding::kShiftJis),
            "3行目の文字「é」（U+00E9）は Shift-JIS では保存できません。\r\n"
            "UTF-8 で保存しますか？");
  EXPECT_EQ(UnencodableCharacterQuestion({"\xF0\x9F\x98\x80", 0x1F600, 0}, TextEncoding::kShiftJis),
            "0行目の文字「\xF0\x9F\x98\x80」（U+1F600）は Shift-JIS では保存できません。\r\n"
            "UTF-8 で保存しますか？");
}

}  // namespace
}  // namespace kanbelogen
