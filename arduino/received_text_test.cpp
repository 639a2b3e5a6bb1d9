#include "arduino/received_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kanbelogen {
namespace {

// Whatever pieces the bytes come in, the terminal shows the same text.
TEST(ReceivedText, ShowsLinesAndEscapesWhatCouldSteerTheTerminalInAnyPieces) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"hello\r\n", "hello\n"},
      {"a\nb\n", "a\nb\n"},
      {"bow\r\ndone\r\n", "bow\ndone\n"},
      // A lone CR, escape sequences, NUL, DEL and the C1 controls steer nothing.
      {"50%\r100%\r\n", "50%\\x0D100%\n"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {std::string("\x00\x01\x7f", 3), "\\x00\\x01\\x7F"},
      {"\xc2\x9b"
       "31m",
       "\\u009B31m"},
      // Japanese in UTF-8 stays; bytes that are no UTF-8 show as bytes.
      {"ポーズ 3\r\n", "ポーズ 3\n"},
      {"\xff\xfe\x83\x7c", "\\xFF\\xFE\\x83|"},
      {"tab\there", "tab\there"},
  };
  for (const Case& c : cases) {
    ReceivedText whole;
    EXPECT_EQ(whole.Take(c.bytes) + whole.Flush(), c.shown) << c.bytes;
    // Byte by byte, as a slow board sends them.
    ReceivedText bytewise;
    std::string shown;
    for (const char byte : c.bytes) shown += bytewise.Take(std::string_view(&byte, 1));
    EXPECT_EQ(shown + bytewise.Flush(), c.shown) << c.bytes;
  }
}

TEST(ReceivedText, HoldsBackOnlyWhatTheNextPieceMayFinish) {
  ReceivedText text;
  // A CR at the end may be the start of a CR LF; a character cut in two waits for its rest.
  EXPECT_EQ(text.Take("ok\r"), "ok");
  EXPECT_EQ(text.Take("\n\xe3\x83"), "\n");
  EXPECT_EQ(text.Take("\x9d"), "ポ");
  // Nothing came for a while: what is held is shown as it stands.
  EXPECT_EQ(text.Take("x\r"), "x");
  EXPECT_EQ(text.Flush(), "\\x0D");
  EXPECT_EQ(text.Take("\xe3"), "");
  EXPECT_EQ(text.Flush(), "\\xE3");
  EXPECT_EQ(text.Flush(), "");
}

}  // namespace
}  // namespace kanbelogen
