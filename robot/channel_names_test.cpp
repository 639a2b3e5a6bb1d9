/*
 * Derives channel names from the comments of small INI texts and compares one slot of the
 * resulting array in each case. The cases form two groups: those where a comment counts as the
 * channel's name, and those where it belongs to something else and the slot falls back to "M" and
 * the channel number. The last test goes through file access instead, once with an example file on
 * disk and once with a path that the fake file system does not hold.
 */
#include "robot/channel_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "robot/code_page.h"
#include "robot/fake_file_system.h"

namespace kanbelogen {
namespace {

// Only the bytes reach IniDocument, not the encoding they were made with, so each case also
// depends on the document working out the encoding by itself.
std::array<std::string, kChannelCount> NamesOf(const std::string& utf8, TextEncoding encoding) {
  return ChannelNames(IniDocument(EncodeFileText(utf8, encoding)));
}

TEST(ChannelNames, TakesEachChannelsNameFromItsComment) {
  struct Case {
    const char* what;
    std::string ini;
    int channel;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"after the value", "[HomePosition]\r\nM3=90 ; 右肩\r\n", 3, "右肩"},
      {"after the value, with a tab", "[HomePosition]\r\nM3=90\t;右肩 \r\n", 3, "右肩"},
      {"the line above", "[HomePosition]\r\n; 右肩\r\nM3=90\r\n", 3, "右肩"},
      {"the nearest line above", "[HomePosition]\r\n; 腕\r\n;右ひじ\r\nM3=90\r\n", 3, "右ひじ"},
      {"a key in other letter case", "[homeposition]\r\n; 右肩\r\nm3=90\r\n", 3, "右肩"},
      {"in Direction when HomePosition has none",
       "[HomePosition]\r\nM3=90\r\n[Direction]\r\nM3=- ; 右肩\r\n", 3, "右肩"},
      {"line ends of LF alone", "[HomePosition]\n; 右肩\nM3=90\n", 3, "右肩"},
      // No name: the comment belongs to something else.
      {"a blank line between", "[HomePosition]\r\n; 右肩\r\n\r\nM3=90\r\n", 3, "M3"},
      {"above another key", "[HomePosition]\r\n; 右肩\r\nM2=90\r\nM3=90\r\n", 3, "M3"},
      {"above the section", "; 右肩\r\n[HomePosition]\r\nM3=90\r\n", 3, "M3"},
      {"a ; inside the value", "[HomePosition]\r\nM3=90;5\r\n", 3, "M3"},
      {"in another section", "[Info]\r\n; 右肩\r\nM3=90\r\n", 3, "M3"},
      {"an empty comment", "[HomePosition]\r\n;\r\nM3=90\r\n", 3, "M3"},
      {"the first of two entries counts", "[HomePosition]\r\nM3=90\r\n; 右肩\r\nM3=91\r\n", 3,
       "M3"},
      {"no file", "", 0, "M0"},
  };
  for (const Case& c : cases) {
    // 右肩 takes four bytes in Shift-JIS and six in UTF-8, so a name decoded by the wrong rule does
    // not compare equal.
    for (TextEncoding encoding : {TextEncoding::kShiftJis, TextEncoding::kUtf8}) {
      SCOPED_TRACE(std::string(c.what) + (encoding == TextEncoding::kUtf8 ? " (UTF-8)" : ""));
      EXPECT_EQ(NamesOf(c.ini, encoding)[c.channel], c.name);
    }
  }
}

TEST(ChannelNames, ReadsTheExampleRobot) {
  FakeFileSystem files;
  const std::array<std::string, kChannelCount> names =
      ReadChannelNames(RealFileSystem(), KANBELOGEN_EXAMPLES_DIR "/kanbelo.ini");
  EXPECT_EQ(names[0], "右肩");
  EXPECT_EQ(names[6], "腰");
  EXPECT_EQ(names[19], "左つま先");
  // Nothing was added to files, so this read finds no file and the slot holds its default name,
  // not an empty text.
  const std::array<std::string, kChannelCount> missing = ReadChannelNames(files, "/none.ini");
  EXPECT_EQ(missing[7], "M7");
}

}  // namespace
}  // namespace kanbelogen
