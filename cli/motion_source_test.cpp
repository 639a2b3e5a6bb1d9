#include "cli/motion_source.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

std::string Lines(int count, std::string_view end) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "0+" + std::to_string(i % 50) + std::string(end);
  return text;
}

TEST(TypedMotionText, EveryLineEndBecomesCrLf) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"", ""},
      {"0+1\n1+2\n", "0+1\r\n1+2\r\n"},
      {"0+1\r\n1+2", "0+1\r\n1+2"},
      {"0+1\r1+2\r", "0+1\r\n1+2\r\n"},
      {"a\n\r\nb\r\r\nc\n\n", "a\r\n\r\nb\r\n\r\nc\r\n\r\n"},
      {"\r", "\r\n"},
      {"\xef\xbb\xbf;歩く\n", ";歩く\r\n"},
      {";\x95\xe0\x82\xad\n", ";歩く\r\n"},  // Shift-JIS
      {std::string("0+1\0x\n", 6), std::string("0+1\0x\r\n", 7)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedMotionText(c.bytes), c.text) << testing::PrintToString(c.bytes);
  }
}

// A text whose line ends are all CR LF is kept as it is; one other line end anywhere, the first
// byte and the last included, makes the whole text's line ends CR LF.
TEST(TypedMotionText, FindsEveryLineEndThatIsNotCrLf) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"0+1\r\n1+2\r\n", "0+1\r\n1+2\r\n"}, {"\r\n", "\r\n"},
      {"\n0+1\r\n", "\r\n0+1\r\n"},         {"0+1\r\n1+2\n", "0+1\r\n1+2\r\n"},
      {"0+1\r\n1+2\r", "0+1\r\n1+2\r\n"},   {"0+1\r1+2\r\n", "0+1\r\n1+2\r\n"},
      {"0+1\n\r1+2", "0+1\r\n\r\n1+2"},     {"\r\r\n\n", "\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedMotionText(c.bytes), c.text) << testing::PrintToString(c.bytes);
  }
}

TEST(TypedMotionText, KeepsEveryLine) {
  EXPECT_EQ(TypedMotionText(Lines(40000, "\n")), Lines(40000, "\r\n"));
}

}  // namespace
}  // namespace kanbelogen
