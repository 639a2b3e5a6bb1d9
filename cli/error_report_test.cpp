/*
 * Checks the exact text that several ReportError calls add up to in one Terminal, covering line
 * splitting, an empty message and escaped controls.
 */
#include "cli/error_report.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

TEST(ReportError, PrefixesTheNameAndEndsEveryLine) {
  Terminal terminal;
  ReportError(terminal, "walk.msf", "不適切な文字列を検出2行目 \r\n0+20,5");
  ReportError(terminal, "r", "有効なフォルダを指定してください。");
  // The explicit length keeps the bytes after the embedded NUL; the tab is expected to pass
  // unescaped.
  ReportError(terminal, "x", std::string("\x1b[2J\t\0\r\x7f", 8));
  ReportError(terminal, "\x1B]0;title\x07two\nlines\xE2\x80\xAE.msf", "");
  EXPECT_EQ(terminal.standardError,
            "walk.msf: 不適切な文字列を検出2行目 \n0+20,5\nr: 有効なフォルダを指定してください。\n"
            "x: \\x1B[2J\t\\x00\\x0D\\x7F\n"
            "\\x1B]0;title\\x07two\\x0Alines\\u202E.msf: \n");
}

}  // namespace
}  // namespace kanbelogen
