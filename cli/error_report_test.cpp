#include "cli/error_report.h"

#include <gtest/gtest.h>

#include <string>

namespace kanbelogen {
namespace {

TEST(ReportError, PrefixesTheNameAndEndsEveryLine) {
  Terminal terminal;
  ReportError(terminal, "walk.msf", "不適切な文字列を検出2行目 \r\n0+20,5");
  ReportError(terminal, "r", "有効なフォルダを指定してください。");
  ReportError(terminal, "x", std::string("\x1b[2J\t\0\r\x7f", 8));
  EXPECT_EQ(terminal.standardError,
            "walk.msf: 不適切な文字列を検出2行目 \n0+20,5\nr: 有効なフォルダを指定してください。\n"
            "x: ?[2J\t???\n");
}

}  // namespace
}  // namespace kanbelogen
