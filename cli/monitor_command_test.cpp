#include "cli/monitor_command.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

// A typed line end, LF from a POSIX terminal or CR LF from a Windows console, is sent as asked.
TEST(WithLineEnds, SendsEachTypedLineEndAsAsked) {
  struct Case {
    std::string_view typed;
    LineEnd lineEnd;
    std::string sent;
  };
  const Case cases[] = {
      {"bow\n", LineEnd::kLf, "bow\n"},
      {"bow\r\n", LineEnd::kLf, "bow\n"},
      {"bow\nlist\n", LineEnd::kCrLf, "bow\r\nlist\r\n"},
      {"bow\r\n", LineEnd::kCr, "bow\r"},
      {"bow\r\nwalk\n", LineEnd::kNone, "bowwalk"},
      // A CR that ends no line, and a piece that ends mid-line, are sent as they are.
      {"a\rb", LineEnd::kCrLf, "a\rb"},
      {"bo", LineEnd::kCrLf, "bo"},
      {"\n", LineEnd::kCr, "\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithLineEnds(c.typed, c.lineEnd), c.sent) << c.typed;
}

}  // namespace
}  // namespace kanbelogen
