/*
 * Runs IniDocument through tables of cases, each building a fresh document from literal bytes and
 * comparing what Read returns or what Bytes gives back. Expected files are spelled out byte for
 * byte, so a change to a line end, blank line, comment or encoding outside the edited line fails a
 * test. Read, Write and Delete are covered in turn, and some write tests parse the output again to
 * show that it still means the same.
 */
#include "robot/ini_document.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

// Repeats a key inside one section and repeats the section in another letter case. A lookup that
// took the last match would give "duplicate" for M0, and one that merged the sections would find
// M9.
const std::string kRobotIni =
    "; robot settings\r\n"
    "[HomePosition]\r\n"
    "M0=90\r\n"
    " m1 = 12.5 \r\n"
    "M2=\r\n"
    "M3=\"  quoted  \"\r\n"
    "M4='x'\r\n"
    "M0=duplicate\r\n"
    "\r\n"
    "[Direction]\r\n"
    "M0=+\r\n"
    "[homeposition]\r\n"
    "M9=second section\r\n";

// A missing section or key is std::nullopt, which differs from the empty string of an entry such
// as "M2=" that is there but holds nothing.
struct ReadCase {
  std::string section;
  std::string key;
  std::optional<std::string> value;
};

// Blanks are dropped before quotes, so M3 keeps the two blanks on each side inside its quotes
// while m1 loses those around 12.5. The names asked for are trimmed too, which is why " M0\t"
// finds M0.
TEST(IniDocumentRead, FindsTheFirstMatchingSectionAndKeyIgnoringCase) {
  const IniDocument document(kRobotIni);
  const ReadCase cases[] = {
      {"HomePosition", "M0", "90"},
      {"homeposition", "m0", "90"},
      {"HOMEPOSITION", "M1", "12.5"},
      {" HomePosition ", " M0\t", "90"},
      {"HomePosition", "M2", ""},
      {"HomePosition", "M3", "  quoted  "},
      {"HomePosition", "M4", "x"},
      {"HomePosition", "M9", std::nullopt},  // only the first matching section counts
      {"Direction", "M0", "+"},
      {"Direction", "M1", std::nullopt},
      {"Missing", "M0", std::nullopt},
      {"HomePosition", "", std::nullopt},
      {"", "M0", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(document.Read(c.section, c.key, 1023), c.value) << c.section << "/" << c.key;
  }
}

// In the last layout "\n\r" is two line ends, since only CR followed by LF counts as a pair: "[S]"
// ends at the LF and the CR ends a blank line. Bytes must return each layout unchanged, mixed ends
// and unended last line included.
TEST(IniDocumentRead, EveryLineEndEndsALine) {
  const std::string layouts[] = {
      "[S]\r\nA=1\r\nB=2\r\n", "[S]\nA=1\nB=2\n",       "[S]\rA=1\rB=2\r",
      "[S]\r\nA=1\nB=2",       "[S]\n\rA=1\r\n\r\nB=2",
  };
  for (const std::string& bytes : layouts) {
    const IniDocument document(bytes);
    EXPECT_EQ(document.Read("S", "A", 1023), "1") << bytes;
    EXPECT_EQ(document.Read("S", "B", 1023), "2") << bytes;
    EXPECT_EQ(document.Bytes(), bytes);
  }
}

// Keys are passed in UTF-8 whatever the file's encoding, so finding "名前" in the Shift-JIS file
// depends on the line's name being decoded before it is compared. The " ; 右腕" after 90 belongs to
// the value, because ";" starts a comment only at the head of a line.
TEST(IniDocumentRead, ReadsShiftJisAndUtf8FilesToTheSameValues) {
  const std::string shiftJis =
      "; \x83\x7A\x81\x5B\x83\x80\x88\xCA\x92\x75\r\n"  // "; ホーム位置"
      "[HomePosition]\r\n"
      "M0=90 ; \x89\x45\x98\x72\r\n"
      "\x96\xBC\x91\x4F=\x83\x4A\x83\x93\x83\x78\x83\x8D\r\n";  // "名前=カンベロ"
  const std::string utf8 =
      "; ホーム位置\n"
      "[HomePosition]\n"
      "M0=90 ; 右腕\n"
      "名前=カンベロ\n";
  const IniDocument fromShiftJis(shiftJis);
  const IniDocument fromUtf8(utf8);
  const IniDocument fromUtf8WithMark("\xEF\xBB\xBF" + utf8);
  EXPECT_EQ(fromShiftJis.encoding(), TextEncoding::kShiftJis);
  EXPECT_EQ(fromUtf8.encoding(), TextEncoding::kUtf8);
  EXPECT_EQ(fromUtf8WithMark.encoding(), TextEncoding::kUtf8WithBom);
  for (const char* key : {"M0", "名前", "missing"}) {
    EXPECT_EQ(fromShiftJis.Read("HomePosition", key, 1023),
              fromUtf8.Read("HomePosition", key, 1023))
        << key;
    EXPECT_EQ(fromUtf8WithMark.Read("homeposition", key, 1023),
              fromUtf8.Read("HomePosition", key, 1023))
        << key;
  }
  EXPECT_EQ(fromShiftJis.Read("HomePosition", "名前", 1023), "カンベロ");
  EXPECT_EQ(fromShiftJis.Read("HomePosition", "M0", 1023), "90 ; 右腕");
}

struct CutCase {
  std::string value;  // in the file's encoding
  // Counted in the file's encoding, not in the UTF-8 that Read returns.
  std::size_t keptBytes;
};

// The limit of 1023 falls on a character's edge or inside it depending on what precedes the
// double-byte run. One "a" and 511 pairs make 1 + 1022 = 1023 bytes and all stay; with two, the
// last pair would reach 1024, so it is dropped whole and 1022 remain.
TEST(IniDocumentRead, CutsALongValueToTheBufferWithoutSplittingACharacter) {
  const std::string sjisA = "\x82\xA0";  // あ
  auto repeat = [](const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  };
  const CutCase cases[] = {
      {std::string(1022, 'a'), 1022},
      {std::string(1023, 'a'), 1023},
      {std::string(1024, 'a'), 1023},
      {std::string(5000, 'a'), 1023},
      {"a" + repeat(sjisA, 511), 1023},   // ends exactly at the cut
      {"aa" + repeat(sjisA, 511), 1022},  // a double-byte character would straddle the cut
      {repeat(sjisA, 600), 1022},
      {"a" + repeat("\xB1", 1100), 1023},  // half-width katakana are single bytes
  };
  for (const CutCase& c : cases) {
    // The comment line puts Shift-JIS bytes in every document, the plain "a" cases included, and
    // the assertion after it confirms the encoding on which the expected lengths rest.
    const IniDocument document("; \x83\x7A\r\n[S]\r\nK=" + c.value + "\r\n");
    ASSERT_EQ(document.encoding(), TextEncoding::kShiftJis);
    const std::optional<std::string> value = document.Read("S", "K", 1023);
    ASSERT_TRUE(value.has_value());
    // Encoding the value back lets it be compared with a prefix of the file's bytes; its UTF-8
    // length would not do, as a half-width katakana takes one byte in Shift-JIS and three in
    // UTF-8.
    EXPECT_EQ(EncodeFileText(*value, TextEncoding::kShiftJis), c.value.substr(0, c.keptBytes))
        << c.value.size();
  }
  const IniDocument utf8("[S]\nK=a" + repeat("あ", 400) + "\n");
  EXPECT_EQ(utf8.Read("S", "K", 1023), "a" + repeat("あ", 340));  // 1 + 340 * 3 = 1021 bytes
}

TEST(IniDocumentRead, AValueEndsAtItsFirstNul) {
  // Made by count because a "\0" literal appended as a C string adds nothing.
  const std::string nul(1, '\0');
  // Quotes are stripped while parsing and the NUL cut comes later in Read. The other order would
  // leave "Quoted" with its opening quote. In "Long" the NUL stands after 2000 bytes, so the
  // 1023-byte limit still applies to what precedes it.
  const ReadCase cases[] = {
      {"S", "Calibration", "98"},  // M0=98<NUL>x, as a broken tool or a copy from memory leaves it
      {"S", "Leading", ""},
      {"S", "Quoted", "98"},    // the pair of quotes around the value goes first
      {"S", "Japanese", "右"},  // a NUL after a whole double-byte character
      {"S", "Long", std::string(1023, 'a')},
      {"S", "After", "1"},  // the lines after a NUL read as usual
  };
  const IniDocument document("; \x83\x7A\r\n[S]\r\nCalibration=98" + nul + "x\r\nLeading=" + nul +
                             "9\r\nQuoted=\"98" + nul + "\"\r\nJapanese=\x89\x45" + nul +
                             "\x98\x72\r\nLong=" + std::string(2000, 'a') + nul +
                             "b\r\nAfter=1\r\n");
  ASSERT_EQ(document.encoding(), TextEncoding::kShiftJis);
  for (const ReadCase& c : cases) {
    EXPECT_EQ(document.Read(c.section, c.key, 1023), c.value) << c.key;
  }
}

// Both before and after are whole files. The refusal test uses only the names and the value, and
// checks against a file of its own.
struct WriteCase {
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

// Replacing a value keeps the line up to valueStart: in "K = old  " that is offset 4, so "K = "
// survives and the trailing blanks go with the old value. A new entry goes after the section's
// last entry, ahead of the blank line and comment that lead into [T]. When the last line has no
// end, it is given one first, or the new text would run on from it.
TEST(IniDocumentWrite, ChangesOnlyTheLineItConcerns) {
  const WriteCase cases[] = {
      {"", "S", "K", "V", "[S]\r\nK=V\r\n"},
      {"[S]\r\nK=old\r\n; c\r\n", "s", "k", "new", "[S]\r\nK=new\r\n; c\r\n"},
      {"[S]\nK = old  \n[T]\nK=t\n", "S", "K", "new", "[S]\nK = new\n[T]\nK=t\n"},
      {"[S]\r\nK=old\r\n", "S", "K", "", "[S]\r\nK=\r\n"},
      {"[S]\r\nK=\r\n", "S", "K", "v", "[S]\r\nK=v\r\n"},
      {"[S]\r\nA=1\r\n\r\n; next\r\n[T]\r\nB=2\r\n", "S", "C", "3",
       "[S]\r\nA=1\r\nC=3\r\n\r\n; next\r\n[T]\r\nB=2\r\n"},
      {"[S]\r\n[T]\r\n", "S", "K", "V", "[S]\r\nK=V\r\n[T]\r\n"},
      {"[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2\n"},
      {"[S]\nA=1", "T", "K", "V", "[S]\nA=1\n\n[T]\nK=V\n"},
      {"[S]\rA=1\r\r", "T", "K", "V", "[S]\rA=1\r\r[T]\rK=V\r"},
      // A new line ends with CR LF where the file's own lone CR would join it with an LF.
      {"[S]\rA=1\n\n[T]\r", "S", "B", "2", "[S]\rA=1\nB=2\r\n\n[T]\r"},
      {"x\n[S]\r", "T", "K", "V", "x\n[S]\r\r\n[T]\nK=V\n"},
      {"; only a comment\r\n", "S", "K", "V", "; only a comment\r\n\r\n[S]\r\nK=V\r\n"},
      {"[S]\nA=1\n[s]\nB=2\n", "S", "B", "3", "[S]\nA=1\nB=3\n[s]\nB=2\n"},
      {"[S]\nK=1\nK=2\n", "S", "K", "3", "[S]\nK=3\nK=2\n"},
      {"[S]\r\n", " S ", " K ", "V", "[S]\r\nK=V\r\n"},
      {"[S]\r\n", "S", "K", " x ", "[S]\r\nK=\" x \"\r\n"},
      {"[S]\r\n", "S", "K", "\"q\"", "[S]\r\nK=\"\"q\"\"\r\n"},
      {"[S]\r\n", "S", "K", "a=b;c", "[S]\r\nK=a=b;c\r\n"},
  };
  for (const WriteCase& c : cases) {
    IniDocument document(c.before);
    EXPECT_TRUE(document.Write(c.section, c.key, c.value));
    EXPECT_EQ(document.Bytes(), c.after) << c.before << " + " << c.key << "=" << c.value;
  }
}

// An ASCII-only file counts as Shift-JIS, so its first Japanese value is written as Shift-JIS
// bytes. A file that is just a byte-order mark stays UTF-8, as the mark alone decides that.
TEST(IniDocumentWrite, KeepsTheEncodingTheFileWasReadIn) {
  const WriteCase cases[] = {
      // Shift-JIS, and ASCII-only or new files, which the robot's tools read as Shift-JIS
      {"; \x83\x7A\r\n[S]\r\nK=1\r\n", "S", "K", "ホーム",
       "; \x83\x7A\r\n[S]\r\nK=\x83\x7A\x81\x5B\x83\x80\r\n"},
      {"[S]\r\nK=1\r\n", "S", "K", "あ", "[S]\r\nK=\x82\xA0\r\n"},
      {"", "設定", "名前", "あ", "[\x90\xDD\x92\xE8]\r\n\x96\xBC\x91\x4F=\x82\xA0\r\n"},
      // UTF-8, with and without the byte-order mark
      {"; ホーム\n[S]\nK=1\n", "S", "K", "右", "; ホーム\n[S]\nK=右\n"},
      {"\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "J", "あ", "\xEF\xBB\xBF[S]\r\nK=1\r\nJ=あ\r\n"},
      {"\xEF\xBB\xBF", "S", "K", "あ", "\xEF\xBB\xBF[S]\r\nK=あ\r\n"},
  };
  for (const WriteCase& c : cases) {
    IniDocument document(c.before);
    EXPECT_TRUE(document.Write(c.section, c.key, c.value));
    EXPECT_EQ(document.Bytes(), c.after) << c.before;
    // Parsing the result detects the encoding anew, so this fails if the edit made the file look
    // like another encoding.
    EXPECT_EQ(IniDocument(document.Bytes()).Read(c.section, c.key, 1023), c.value);
  }
}

// Each value takes both routes through Write: K replaces an existing value and New inserts a line.
// Values that parsing would trim or unquote get an outer pair of double quotes, so "q" with its
// quotes is stored as ""q"" and loses just the outer pair when read. A single quote character
// needs none, since one character cannot be a pair.
TEST(IniDocumentWrite, WrittenValuesReadBackTheSame) {
  const std::string values[] = {"",    "x",      " x ",  "\t", "\"q\"", "'q'", "\"", "a=b",   ";x",
                                "[x]", "ホーム", "12.5", "-",  "\"a'",  "'' ", "=",  "日本\\"};
  for (const std::string& value : values) {
    IniDocument document("[S]\r\nK=old\r\n");
    ASSERT_TRUE(document.Write("S", "K", value));
    ASSERT_TRUE(document.Write("S", "New", value));
    const IniDocument reread(document.Bytes());
    EXPECT_EQ(reread.Read("S", "K", 1023), value) << value;
    EXPECT_EQ(reread.Read("S", "New", 1023), value) << value;
  }
}

// Each refused text would read back as something else: "a=b" as key "a", ";k" as a comment, " [k"
// as no entry once its blank is trimmed, "a]b" as section "a", and a line break as an extra line.
// The last two checks show that these characters are fine elsewhere, such as ";" at the end of a
// key or "]" in a value.
TEST(IniDocumentWrite, RefusesNamesAndValuesThatWouldBreakTheFile) {
  const WriteCase cases[] = {
      {"", "S", "K", "a\r\nM1=evil", ""}, {"", "S", "K", "a\nb", ""},
      {"", "S", "K", "a\rb", ""},         {"", "S", "K", std::string("a\0b", 3), ""},
      {"", "S", "a=b", "v", ""},          {"", "S", ";k", "v", ""},
      {"", "S", " [k", "v", ""},          {"", "S", "k\n", "v", ""},
      {"", "a]b", "K", "v", ""},          {"", "a\r\n[b", "K", "v", ""},
  };
  const std::string before = "[S]\r\nK=1\r\n";
  for (const WriteCase& c : cases) {
    EXPECT_FALSE(IniDocument::CanWrite(c.section, c.key, c.value)) << c.key << "=" << c.value;
    IniDocument document(before);
    EXPECT_FALSE(document.Write(c.section, c.key, c.value));
    EXPECT_EQ(document.Bytes(), before);
  }
  EXPECT_TRUE(IniDocument::CanWrite("HomePosition", "M0", "90"));
  EXPECT_TRUE(IniDocument::CanWrite("ホーム", "k;", "v]=[;"));
}

// The removed field is what Delete returns; where it is false, after equals before.
struct DeleteCase {
  std::string before;
  std::string section;
  std::string key;
  bool removed;
  std::string after;
};

// With K twice, just the first goes, so a later Read would give the second one's value. Removing a
// section's last entry leaves its header in place.
TEST(IniDocumentDelete, RemovesOnlyTheMatchingEntry) {
  const std::string file = "[S]\r\nA=1\r\nB=2\r\n; c\r\n\r\n[T]\r\nA=1\r\n";
  const DeleteCase cases[] = {
      {file, "S", "a", true, "[S]\r\nB=2\r\n; c\r\n\r\n[T]\r\nA=1\r\n"},
      {file, "t", "A", true, "[S]\r\nA=1\r\nB=2\r\n; c\r\n\r\n[T]\r\n"},
      {file, "S", "C", false, file},
      {file, "U", "A", false, file},
      {"[S]\nA=1\nB=2", "S", "B", true, "[S]\nA=1\n"},
      {"[S]\nK=1\nK=2\n", "S", "K", true, "[S]\nK=2\n"},
      {"[S]\nK=1\n[S]\nK=2\n", "S", "K", true, "[S]\n[S]\nK=2\n"},
      {"K=0\n[S]\nK=1\n", "S", "K", true, "K=0\n[S]\n"},
      // A lone CR reads as one line end with an LF right after it: the entry's line stays, blank,
      // where removing it would join the lines around it.
      {"[S]\rK=1\r\n\nA=2\r", "S", "K", true, "[S]\r\r\n\nA=2\r"},
      {"[S]\rK=1\n\n", "S", "K", true, "[S]\r\r\n\n"},
      {"[S]\rK=1\r\n", "S", "K", true, "[S]\r"},
      {"[S]\rK=1\rA=2\r", "S", "K", true, "[S]\rA=2\r"},
  };
  for (const DeleteCase& c : cases) {
    IniDocument document(c.before);
    EXPECT_EQ(document.Delete(c.section, c.key), c.removed) << c.before;
    EXPECT_EQ(document.Bytes(), c.after) << c.before;
  }
}

}  // namespace
}  // namespace kanbelogen
