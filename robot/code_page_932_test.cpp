// Every CP932 character, read and written, against robot/code_page_932.txt: the table as the
// ICU build reads and writes it. The Windows build, which uses the system's own code page 932,
// runs the same test, so both builds agree on every character.
//
// To write the table anew from a build (after a deliberate change), run this test with
// KANBELOGEN_WRITE_CP932_TABLE set to the file to write.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "robot/code_page.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

std::string Hex(std::string_view bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char byte : bytes) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  return out;
}

std::string CodePointHex(char32_t codePoint) {
  char text[9];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(codePoint));
  return text;
}

std::string Utf8(char32_t codePoint) {
  std::string out;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

// The code points of UTF-8 text, as hexadecimal numbers separated by blanks.
std::string CodePoints(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t codePoint = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    if (!out.empty()) out += ' ';
    out += CodePointHex(codePoint);
    at += length;
  }
  return out;
}

// The table's entries, keyed by their direction and what is read or written ("decode 8140",
// "encode 3000"), each with what it gives ("3000", "8140").
using Table = std::map<std::string, std::string>;

// The table as this build reads and writes CP932:
// - decode: every byte from 0x80 and every double-byte code (lead byte 0x81 to 0x9F or 0xE0 to
//   0xFC, trail byte 0x40 to 0x7E or 0x80 to 0xFC) to which CP932 assigns a character; the
//   others read as U+FFFD;
// - encode: every character from U+0080 to U+FFFF, surrogates aside, that CP932 holds; the others
//   are written as "?".
Table ThisBuildsTable() {
  Table table;
  const auto decode = [&](const std::string& bytes) {
    const std::string text = DecodeBytes(bytes, TextEncoding::kShiftJis);
    if (text != "\xEF\xBF\xBD") table["decode " + Hex(bytes)] = CodePoints(text);
  };
  for (int byte = 0x80; byte <= 0xFF; ++byte) decode(std::string(1, static_cast<char>(byte)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      decode({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  for (char32_t codePoint = 0x80; codePoint <= 0xFFFF; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    const std::string bytes = EncodeFileText(Utf8(codePoint), TextEncoding::kShiftJis);
    if (bytes != "?") table["encode " + CodePointHex(codePoint)] = Hex(bytes);
  }
  return table;
}

std::string TableText(const Table& table) {
  std::string text =
      "# CP932 as Kanbelogen reads and writes it, written by robot/code_page_932_test.cpp.\n"
      "# [decode] BYTES CHARACTER: every byte from 80 and every double-byte code that CP932\n"
      "# assigns a character; the others read as U+FFFD.\n"
      "# [encode] CHARACTER BYTES: every character from U+0080 to U+FFFF that CP932 holds; the\n"
      "# others are written as \"?\".\n";
  std::string section;
  for (const auto& [key, value] : table) {
    const std::size_t blank = key.find(' ');
    if (key.substr(0, blank) != section) {
      section = key.substr(0, blank);
      text += "[" + section + "]\n";
    }
    text += key.substr(blank + 1) + " " + value + "\n";
  }
  return text;
}

Table ReadTable(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Table table;
  std::string section;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t blank = line.find(' ');
    table[section + " " + line.substr(0, blank)] = line.substr(blank + 1);
  }
  return table;
}

fs::path CommittedTable() {
  const std::string text = KANBELOGEN_CP932_TABLE;
  return fs::path(std::u8string(text.begin(), text.end()));
}

TEST(CodePage932, EveryCharacterReadsAndWritesAsTheCommittedTableSays) {
  const Table actual = ThisBuildsTable();
  if (const char* out = std::getenv("KANBELOGEN_WRITE_CP932_TABLE")) {
    std::ofstream(out, std::ios::binary) << TableText(actual);
  }
  const Table expected = ReadTable(CommittedTable());
  // JIS X 0208 with the NEC and IBM extensions: some 9,000 characters each way.
  ASSERT_GT(expected.size(), 18000u) << CommittedTable().string();
  int differences = 0;
  const auto report = [&](const std::string& key, const std::string& got, const std::string& want) {
    if (++differences <= 50) ADD_FAILURE() << key << ": " << got << ", table: " << want;
  };
  for (const auto& [key, value] : expected) {
    const auto found = actual.find(key);
    if (found == actual.end()) {
      report(key, "(none)", value);
    } else if (found->second != value) {
      report(key, found->second, value);
    }
  }
  for (const auto& [key, value] : actual) {
    if (!expected.count(key)) report(key, value, "(none)");
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace kanbelogen
