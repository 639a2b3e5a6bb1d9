#include "robot/code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace kanbelogen {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

std::string Hex(std::string_view bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char byte : bytes) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
    out += ' ';
  }
  return out;
}

struct DetectionCase {
  std::string bytes;
  TextEncoding expected;
};

TEST(DetectEncoding, TellsUtf8FromShiftJis) {
  const DetectionCase cases[] = {
      {"", TextEncoding::kUtf8},
      {"[HomePosition]\r\nM0=90\r\n", TextEncoding::kUtf8},
      {"\xEF\xBB\xBF", TextEncoding::kUtf8WithBom},
      {"\xEF\xBB\xBF; \xE3\x81\x82", TextEncoding::kUtf8WithBom},
      {"\xEF\xBB\xBF\x82\xA0", TextEncoding::kUtf8WithBom},  // the mark decides
      {"; \xE3\x83\x9B\xE3\x83\xBC\xE3\x83\xA0", TextEncoding::kUtf8},
      {"\xF0\x9F\x98\x80", TextEncoding::kUtf8},
      {"; \x83\x7A\x81\x5B\x83\x80", TextEncoding::kShiftJis},  // "ホーム" in Shift-JIS
      {"\x82\xA0", TextEncoding::kShiftJis},
      {"\xC0\xAF", TextEncoding::kShiftJis},          // overlong "/"
      {"\xED\xA0\x80", TextEncoding::kShiftJis},      // a surrogate
      {"\xF4\x90\x80\x80", TextEncoding::kShiftJis},  // past U+10FFFF
      {"\xE3\x81", TextEncoding::kShiftJis},          // cut short
      {"\xEF\xBB", TextEncoding::kShiftJis},          // half a mark
  };
  for (const DetectionCase& c : cases) {
    EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << Hex(c.bytes);
    EXPECT_EQ(DecodeFileText(c.bytes).encoding, c.expected) << Hex(c.bytes);
  }
}

struct DecodeCase {
  std::string bytes;
  std::string text;
};

TEST(DecodeBytes, ShiftJisToUtf8) {
  const DecodeCase cases[] = {
      {"", ""},
      {"M0=90\r\n", "M0=90\r\n"},
      {"\x1A\x1C\x7F", "\x1A\x1C\x7F"},  // plain ASCII, not ICU's swapped controls
      {"\\~", "\\~"},
      {"\x82\xA0", "あ"},
      {"\x93\xFA\x96\x7B", "日本"},  // a trail byte below 0x80
      {"\x83\x5C", "ソ"},            // a trail byte that reads as "\" alone
      {"\x83\x7A\x81\x5B\x83\x80", "ホーム"},
      {"\xB1\xDD", "ｱﾝ"},
      {"\x81\x5F", "＼"},
      {"\x87\x40", "①"},
      {"\xFA\x40", "ⅰ"},
      {"\x80", kReplacement},
      {"\xA0", kReplacement},
      {"\xFD\xFE\xFF", kReplacement + kReplacement + kReplacement},
      {"a\x82", "a" + kReplacement},        // lead byte at the end
      {"\x82\r\n", kReplacement + "\r\n"},  // a line end is never a trail byte
      {"\x82\x1A", kReplacement + "\x1A"},  // nor a control
      {"\x85\x40", kReplacement},           // unassigned double-byte code
      {"\x82\xA0\x80\x82\xA2", "あ" + kReplacement + "い"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeBytes(c.bytes, TextEncoding::kShiftJis), c.text) << Hex(c.bytes);
  }
}

TEST(DecodeBytes, Utf8KeepsValidTextAndReplacesBrokenBytes) {
  const DecodeCase cases[] = {
      {"ホーム\r\n", "ホーム\r\n"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"a\xFFz", "a" + kReplacement + "z"},
      {"\xE3\x81", kReplacement + kReplacement},
      {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeBytes(c.bytes, TextEncoding::kUtf8), c.text) << Hex(c.bytes);
  }
}

TEST(DecodeFileText, DropsTheByteOrderMarkAndDecodesTheRest) {
  const DecodeCase cases[] = {
      {"\xEF\xBB\xBF[Direction]", "[Direction]"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},  // only the first mark is the file's
      {"\xEF\xBB\xBF\x82\xA0", kReplacement + kReplacement},
      {"; \xE3\x81\x82", "; あ"},
      {"; \x82\xA0", "; あ"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeFileText(c.bytes).text, c.text) << Hex(c.bytes);
  }
}

// The test passes over ASCII a word at a time: what follows a run of it, at any offset, is still
// judged.
TEST(IsValidUtf8, JudgesWhatFollowsRunsOfAscii) {
  for (std::size_t run = 0; run <= 17; ++run) {
    const std::string ascii(run, 'a');
    SCOPED_TRACE(run);
    EXPECT_TRUE(IsValidUtf8(ascii));
    EXPECT_TRUE(IsValidUtf8(ascii + "ホーム" + ascii));
    EXPECT_TRUE(IsValidUtf8(ascii + "\xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8(ascii + "\xFF"));
    EXPECT_FALSE(IsValidUtf8(ascii + "\xE3\x81"));          // cut short at the end
    EXPECT_FALSE(IsValidUtf8(ascii + "\xE3\x81" + ascii));  // a trail byte missing
    EXPECT_FALSE(IsValidUtf8(ascii + "\x82\xA0" + ascii));  // Shift-JIS
  }
}

TEST(DecodeFileBytes, GivesWhatDecodeFileTextGives) {
  const std::string longAscii = "0+20,1+30,2+40,3+50\r\n";
  const std::string cases[] = {
      "",
      longAscii,
      longAscii + "; \xE3\x81\x82" + longAscii,
      "\xEF\xBB\xBF" + longAscii,
      "\xEF\xBB\xBF",
      "\xEF\xBB\xBF\x82\xA0" + longAscii,  // a mark, then Shift-JIS
      "\xEF\xBB",
      longAscii + "; \x83\x7A\x81\x5B\x83\x80",
      longAscii + "a\xFFz",
  };
  for (const std::string& bytes : cases) {
    const DecodedText expected = DecodeFileText(bytes);
    const DecodedText decoded = DecodeFileBytes(bytes);
    EXPECT_EQ(decoded.text, expected.text) << Hex(bytes);
    EXPECT_EQ(decoded.encoding, expected.encoding) << Hex(bytes);
  }
}

struct EncodeCase {
  std::string text;
  TextEncoding encoding;
  std::string bytes;
};

TEST(EncodeFileText, WritesEachEncoding) {
  const EncodeCase cases[] = {
      {"M0=90\r\n", TextEncoding::kShiftJis, "M0=90\r\n"},
      {"\x1A\x1C\x7F", TextEncoding::kShiftJis, "\x1A\x1C\x7F"},
      {"; ホーム", TextEncoding::kShiftJis, "; \x83\x7A\x81\x5B\x83\x80"},
      {"日本", TextEncoding::kShiftJis, "\x93\xFA\x96\x7B"},
      {"ｱ", TextEncoding::kShiftJis, "\xB1"},
      {"\xF0\x9F\x98\x80", TextEncoding::kShiftJis, "?"},  // not in CP932
      {"a\xFFz", TextEncoding::kShiftJis, "a?z"},          // broken UTF-8
      {"é", TextEncoding::kShiftJis, "?"},
      {"a\u200Bb", TextEncoding::kShiftJis, "a?b"},            // invisible, yet not dropped
      {"\u0080\uF8F0\uF86F", TextEncoding::kShiftJis, "???"},  // bytes that read back as none
      {"ホーム", TextEncoding::kUtf8, "ホーム"},
      {"a\xFFz", TextEncoding::kUtf8, "a" + kReplacement + "z"},
      {"ホーム", TextEncoding::kUtf8WithBom, "\xEF\xBB\xBFホーム"},
      {"", TextEncoding::kUtf8WithBom, "\xEF\xBB\xBF"},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(Hex(EncodeFileText(c.text, c.encoding)), Hex(c.bytes)) << c.text;
  }
}

struct UnencodableCase {
  std::string text;
  TextEncoding encoding;
  std::optional<std::size_t> offset;
};

TEST(FindUnencodableCharacter, FindsTheFirstCharacterTheEncodingCannotWrite) {
  const UnencodableCase cases[] = {
      {"", TextEncoding::kShiftJis, std::nullopt},
      {"0+20,S10?\r\n", TextEncoding::kShiftJis, std::nullopt},  // a "?" of its own
      {";おじぎ（挨拶）①ｱ～\r\n", TextEncoding::kShiftJis, std::nullopt},
      {"0+1\r\n;\xF0\x9F\x98\x80é", TextEncoding::kShiftJis, 6},
      {"あé", TextEncoding::kShiftJis, 3},
      {"x\xEF\xBF\xBD", TextEncoding::kShiftJis, 1},    // U+FFFD, where a byte could not be read
      {"0+1\xEF\xBB\xBF", TextEncoding::kShiftJis, 3},  // U+FEFF, invisible, written as "?"
      {"a\xFFz", TextEncoding::kShiftJis, 1},
      {";\xF0\x9F\x98\x80é", TextEncoding::kUtf8, std::nullopt},
      {";\xF0\x9F\x98\x80é", TextEncoding::kUtf8WithBom, std::nullopt},
      {"ab\xE3\x81", TextEncoding::kUtf8, 2},
  };
  for (const UnencodableCase& c : cases) {
    EXPECT_EQ(FindUnencodableCharacter(c.text, c.encoding), c.offset) << Hex(c.text);
    // Exactly the texts it passes come back whole from their encoding.
    const std::string written = EncodeFileText(c.text, c.encoding);
    const std::string bom = c.encoding == TextEncoding::kUtf8WithBom ? "\xEF\xBB\xBF" : "";
    EXPECT_EQ(DecodeBytes(written, c.encoding) == bom + c.text, !c.offset.has_value())
        << Hex(c.text);
  }
}

// Every double-byte code that decodes to a character encodes back to a code that decodes to
// the same character (CP932 holds a few characters twice, so the bytes may differ).
TEST(EncodeFileText, EveryShiftJisCharacterRoundTrips) {
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string text = DecodeBytes(bytes, TextEncoding::kShiftJis);
      if (text == kReplacement) continue;
      ++characters;
      const std::string again = EncodeFileText(text, TextEncoding::kShiftJis);
      EXPECT_EQ(again.size(), 2u) << Hex(bytes);
      EXPECT_EQ(DecodeBytes(again, TextEncoding::kShiftJis), text) << Hex(bytes);
    }
  }
  EXPECT_GT(characters, 7000);  // JIS X 0208 with the NEC and IBM extensions
}

// Long runs of non-ASCII text reach ICU in pieces; no character may be split between them.
TEST(DecodeBytes, LongJapaneseTextSurvivesWhole) {
  std::string bytes = "x";  // puts every double-byte character on an odd offset
  std::string text = "x";
  for (int i = 0; i < 1100000; ++i) {
    bytes += i % 2 == 0 ? "\x82\xA0" : "\xB1";
    text += i % 2 == 0 ? "あ" : "ｱ";
  }
  EXPECT_TRUE(DecodeBytes(bytes, TextEncoding::kShiftJis) == text);
  EXPECT_TRUE(EncodeFileText(text, TextEncoding::kShiftJis) == bytes);
}

TEST(DecodeBytes, AnyBytesGiveValidUtf8) {
  std::mt19937 random(4);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(static_cast<std::size_t>(round % 64), '\0');
    for (char& b : bytes) b = static_cast<char>(byte(random));
    const DecodedText decoded = DecodeFileText(bytes);
    ASSERT_TRUE(IsValidUtf8(decoded.text)) << Hex(bytes);
    ASSERT_TRUE(IsValidUtf8(DecodeBytes(bytes, TextEncoding::kShiftJis))) << Hex(bytes);
    ASSERT_TRUE(IsValidUtf8(EncodeFileText(bytes, TextEncoding::kUtf8))) << Hex(bytes);
  }
}

struct CutCase {
  std::string bytes;
  TextEncoding encoding;
  std::size_t maxBytes;
  std::string kept;
};

TEST(CutAtCharacter, NeverSplitsACharacter) {
  const std::string sjis = "\x82\xA0\x82\xA2\x82\xA4";  // あいう
  const CutCase cases[] = {
      {"abcdef", TextEncoding::kShiftJis, 3, "abc"},
      {"abc", TextEncoding::kShiftJis, 3, "abc"},
      {"abc", TextEncoding::kShiftJis, 0, ""},
      {sjis, TextEncoding::kShiftJis, 6, sjis},
      {sjis, TextEncoding::kShiftJis, 5, sjis.substr(0, 4)},
      {sjis, TextEncoding::kShiftJis, 4, sjis.substr(0, 4)},
      {"a" + sjis, TextEncoding::kShiftJis, 2, "a"},
      {"\x82\x1A\x82", TextEncoding::kShiftJis, 2, "\x82\x1A"},  // broken leads count alone
      {"\xB1\xB2\xB3", TextEncoding::kShiftJis, 2, "\xB1\xB2"},
      {"あいう", TextEncoding::kUtf8, 5, "あ"},
      {"あいう", TextEncoding::kUtf8, 6, "あい"},
      {"a\xFF\xFF", TextEncoding::kUtf8, 2, "a\xFF"},
      {"\xF0\x9F\x98\x80!", TextEncoding::kUtf8, 3, ""},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(Hex(CutAtCharacter(c.bytes, c.encoding, c.maxBytes)), Hex(c.kept))
        << Hex(c.bytes) << " max " << c.maxBytes;
  }
}

}  // namespace
}  // namespace kanbelogen
