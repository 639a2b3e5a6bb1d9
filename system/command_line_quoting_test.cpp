/*
 * Compares the line joined from a list of words with the exact text expected, for plain and empty
 * words, blanks, tabs, quotes and backslashes.
 */
#include "system/command_line_quoting.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

TEST(CommandLineQuoting, QuotesOnlyWhatTheRuntimeWouldSplitOrDrop) {
  // In the case with a backslash before a quote, that one backslash becomes 2 * 1 + 1 = 3, the
  // last of them escaping the quote.
  const struct {
    std::vector<std::string> words;
    std::string line;
  } cases[] = {
      {{"avr-g++"}, "avr-g++"},
      {{"avr-g++", "-c", "-Os"}, "avr-g++ -c -Os"},
      {{"C:\\Program Files\\avr\\avr-g++.exe", "x"}, "\"C:\\Program Files\\avr\\avr-g++.exe\" x"},
      {{"p", ""}, "p \"\""},
      {{"p", "C:\\ロボット フォルダ\\歩く.ino"}, "p \"C:\\ロボット フォルダ\\歩く.ino\""},
      // Backslashes are literal unless a quote follows them.
      {{"p", "C:\\a\\b"}, "p C:\\a\\b"},
      {{"p", "C:\\a b\\"}, "p \"C:\\a b\\\\\""},
      {{"p", "say \"hi\""}, "p \"say \\\"hi\\\"\""},
      {{"p", "a\\\"b"}, "p \"a\\\\\\\"b\""},
      {{"p", "tab\there"}, "p \"tab\there\""},
      {{"p", "-DNAME=\"x\""}, "p \"-DNAME=\\\"x\\\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinCommandLine(c.words), c.line) << c.line;
  }
}

}  // namespace
}  // namespace kanbelogen
