/*
 * Covers reading, expanding and splitting of platform text, with the weight on the edge cases:
 * repeated keys, names without a value, values that name each other, and quotes. Two tests use
 * large input, one to reach the expansion bound and one to fill the key index.
 */
#include "arduino/properties_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kanbelogen {
namespace {

TEST(Properties, ReadsKeyValueLinesAsTheArduinoFilesWriteThem) {
  const Properties properties = Properties::Parse(
      "# a comment\r\n"
      "\r\n"
      "uno.name=Arduino UNO\r\n"
      "  uno.upload.speed = 115200  \n"
      "not a property\n"
      "uno.build.extra_flags=\n"
      "uno.name=Arduino Uno again\n"
      "menu.cpu=Processor=with equals");
  EXPECT_EQ(properties.Get("uno.name"), "Arduino Uno again");
  EXPECT_EQ(properties.Get("uno.upload.speed"), "115200");
  EXPECT_EQ(properties.Get("uno.build.extra_flags"), "");
  EXPECT_EQ(properties.Get("menu.cpu"), "Processor=with equals");
  EXPECT_EQ(properties.Get("# a comment"), std::nullopt);
  EXPECT_EQ(properties.Get("missing"), std::nullopt);
  // The comment, the empty line and the line without "=" add nothing, and the second uno.name
  // replaces the first, which leaves four.
  ASSERT_EQ(properties.Entries().size(), 4u);
  EXPECT_EQ(properties.Entries()[0].first, "uno.name");  // keeps the place of its first line
}

TEST(Properties, ExpandsNamesInBracesAsDeepAsTheyGo) {
  Properties properties;
  properties.Set("build.vid", "0x2341");
  properties.Set("build.usb_flags", "-DUSB_VID={build.vid} -DUSB_PID={build.pid}");
  properties.Set("build.extra_flags", "{build.usb_flags}");
  properties.Set("a", "{b}");
  properties.Set("b", "{a}");
  // build.pid was never set, so its braces stay while build.vid beside it is filled in.
  EXPECT_EQ(properties.Expand("{build.extra_flags}"), "-DUSB_VID=0x2341 -DUSB_PID={build.pid}");
  EXPECT_EQ(properties.Expand("no braces"), "no braces");
  EXPECT_EQ(properties.Expand("open { only"), "open { only");
  EXPECT_EQ(properties.Expand("{}"), "{}");
  // Values that name each other end after a few rounds instead of looping.
  const std::string looping = properties.Expand("{a}");
  // Each round swaps one name for the other, so the result depends on whether the number of rounds
  // is even; either is accepted.
  EXPECT_TRUE(looping == "{a}" || looping == "{b}") << looping;
}

TEST(Properties, ValuesThatNameEachOtherManyTimesOverStopAtTheBound) {
  Properties properties;
  std::string hundredTimes;
  for (int i = 0; i < 100; ++i) hundredTimes += "{a}";
  properties.Set("a", hundredTimes);
  // Ten rounds of a hundredfold growth would need 10^20 bytes.
  const std::string expanded = properties.Expand("{a}");
  EXPECT_LE(expanded.size(), kLongestExpansion);
  // The text grows from 3 bytes to 300, then to 30000. In the third round each replacement adds
  // 297 bytes, and 119 of them fit below 65536, which gives 65343.
  EXPECT_GT(expanded.size(), kLongestExpansion / 2) << "it expands as far as the bound";
}

TEST(Properties, ManyKeysAreSetAndFoundAsTheFirstFew) {
  std::string text;
  // Searching all earlier entries for each new key would take about 20 billion comparisons here.
  // No time limit is asserted, so a slow lookup would show only as a slow test.
  for (int i = 0; i < 200000; ++i)
    text += "k" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
  text += "k7=changed\n";
  const Properties properties = Properties::Parse(text);
  EXPECT_EQ(properties.Entries().size(), 200000u);
  EXPECT_EQ(properties.Get("k199999"), "v199999");
  EXPECT_EQ(properties.Get("k7"), "changed");
  // The late line changes the value where k7 first stood, at index 7, and adds no entry.
  EXPECT_EQ(properties.Entries()[7].second, "changed");
}

TEST(SplitArguments, SplitsAtBlanksAndKeepsQuotedPartsWhole) {
  // Quotes may also open in the middle of an argument: -DX="a b" stays one argument and loses only
  // the quotes.
  const struct {
    std::string_view text;
    std::vector<std::string> arguments;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"-DA -DB", {"-DA", "-DB"}},
      {"  -DA\t\t-DB  ", {"-DA", "-DB"}},
      {R"('-DUSB_PRODUCT="Arduino Leonardo"')", {R"(-DUSB_PRODUCT="Arduino Leonardo")"}},
      {R"(-DX="a b" -DY)", {"-DX=a b", "-DY"}},
      {R"("" -DZ)", {"", "-DZ"}},
      {R"('unclosed quote)", {"unclosed quote"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitArguments(c.text), c.arguments) << c.text;
  }
}

}  // namespace
}  // namespace kanbelogen
