#include "arduino/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

struct VisibleCase {
  std::string text;
  std::string shown;
};

TEST(VisibleOnTerminal, ShowsEveryControlThatCouldSteerTheTerminalAsAnEscape) {
  const VisibleCase cases[] = {
      {"walk.msf", "walk.msf"},
      {"手を振る.msf", "手を振る.msf"},
      {"C:\\robot\\walk.msf", "C:\\robot\\walk.msf"},
      {"tab\there", "tab\there"},
      // A title set by OSC, ended by BEL; a screen clear; a cursor move.
      {"\x1B]0;pwned\x07.msf", "\\x1B]0;pwned\\x07.msf"},
      {"\x1B[2J\x1B[H", "\\x1B[2J\\x1B[H"},
      {"two\nlines\r.msf", "two\\x0Alines\\x0D.msf"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7F", "del\\x7F"},
      // C1 controls in UTF-8: CSI, NEL.
      {"\xC2\x9B"
       "2J\xC2\x85",
       "\\u009B2J\\u0085"},
      {"\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},  // the first characters after C1 are kept
      // Bidirectional controls that reorder what the line shows (Trojan Source).
      {"abc\xE2\x80\xAE"
       "fdp.exe",
       "abc\\u202Efdp.exe"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "\\u202A\\u202B\\u202C\\u202D"},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u2066\\u2067\\u2068\\u2069"},
      {"\xE2\x80\xA9\xE2\x81\xA5", "\xE2\x80\xA9\xE2\x81\xA5"},  // their neighbours are kept
      // Bytes that are no UTF-8: a Shift-JIS name, a cut character, an overlong form, a
      // surrogate, a lead byte before ESC.
      {"\x83\x7A.msf", "\\x83z.msf"},  // the trail byte is an ASCII letter
      {"\xE3\x81", "\\xE3\\x81"},
      {"\xC0\xAF", "\\xC0\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"\xE3\x1B[m", "\\xE3\\x1B[m"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"", ""},
  };
  for (const VisibleCase& c : cases) {
    EXPECT_EQ(VisibleOnTerminal(c.text), c.shown) << c.shown;
  }
}

TEST(VisibleOnTerminal, LeavesNoControlByteWhateverTheInput) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::string shown = VisibleOnTerminal(everyByte + "\xC2\x9B\xE2\x80\xAE");
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE((byte >= 0x20 && byte != 0x7F) || byte == '\t') << static_cast<int>(byte);
  }
  EXPECT_EQ(shown.find("\xC2\x9B"), std::string::npos);
  EXPECT_EQ(shown.find("\xE2\x80\xAE"), std::string::npos);
}

}  // namespace
}  // namespace kanbelogen
