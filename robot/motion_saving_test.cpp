#include "robot/motion_saving.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "robot/code_page.h"
#include "robot/fake_file_system.h"
#include "robot/motion_loading.h"

namespace kanbelogen {
namespace {

const std::string kPath = "/robot/walk.msf";

// A motion of count lines after its title, each ended by lineEnd, as written in encoding.
std::string MotionFile(const std::string& title, int count, TextEncoding encoding,
                       const std::string& lineEnd = "\r\n") {
  std::string text = ";" + title + lineEnd;
  for (int line = 1; line < count; ++line) {
    text +=
        std::to_string(line % 20) + "+" + std::to_string(line) + ",S" + std::to_string(line % 9);
    if (line % 50 == 0) text += " ;ポーズ" + std::to_string(line);
    text += lineEnd;
  }
  return EncodeFileText(text, encoding);
}

struct RoundTripCase {
  const char* name;
  std::string bytes;
};

// A file loaded into the box and saved back unedited is the same file, its lines past the 256th
// included.
TEST(ComposeMotionFile, SavingTheLoadedTextGivesTheFileBack) {
  const RoundTripCase cases[] = {
      {"Shift-JIS, 300 lines", MotionFile("おじぎ（挨拶）", 300, TextEncoding::kShiftJis)},
      {"Shift-JIS, 256 lines", MotionFile("手を振る", 256, TextEncoding::kShiftJis)},
      {"UTF-8, 300 lines", MotionFile("おじぎ", 300, TextEncoding::kUtf8)},
      {"UTF-8 with a byte-order mark, 400 lines",
       MotionFile("ダンス♪", 400, TextEncoding::kUtf8WithBom)},
      {"ASCII, 260 lines", MotionFile("walk", 260, TextEncoding::kShiftJis)},
      {"Shift-JIS past line 256 only",
       MotionFile("walk", 256, TextEncoding::kShiftJis) +
           EncodeFileText(";終わり\r\nE\r\n", TextEncoding::kShiftJis)},
      {"UTF-8 past line 256 only",
       MotionFile("walk", 256, TextEncoding::kUtf8) + ";終わり\r\nE\r\n"},
      {"LF ends past line 256", MotionFile("歩く", 256, TextEncoding::kShiftJis) +
                                    EncodeFileText("0+1\n1+2\rE", TextEncoding::kShiftJis)},
      {"empty", ""},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem files;
    files.AddFile(kPath, c.bytes);
    const MotionFileText loaded = ReadMotionFile(files, kPath);
    ASSERT_FALSE(loaded.error.has_value());
    const ComposedMotionFile composed = ComposeMotionFile(loaded.text, c.bytes, loaded.encoding);
    EXPECT_FALSE(composed.unencodable.has_value());
    EXPECT_TRUE(composed.bytes == c.bytes);
  }
}

struct ComposeCase {
  const char* name;
  std::string text;
  std::string source;
  TextEncoding encoding;
  std::string bytes;
};

TEST(ComposeMotionFile, ReplacesTheLoadedLinesAndKeepsTheRest) {
  const std::string lines256 = MotionFile("t", 256, TextEncoding::kShiftJis);
  const std::string lfLines256 = MotionFile("t", 256, TextEncoding::kShiftJis, "\n");
  const std::string sjisRest = EncodeFileText(";続き\r\nE\r\n", TextEncoding::kShiftJis);
  const ComposeCase cases[] = {
      {"a new file ends every line with CR LF", ";礼\r\n0+20\nS5", "", TextEncoding::kShiftJis,
       EncodeFileText(";礼\r\n0+20\r\nS5\r\n", TextEncoding::kShiftJis)},
      {"a new UTF-8 file", ";礼\r\n", "", TextEncoding::kUtf8, ";礼\r\n"},
      {"an empty text", "", "", TextEncoding::kUtf8WithBom, "\xEF\xBB\xBF"},
      {"edited lines, the rest kept", ";短く\r\nE\r\n", lines256 + sjisRest,
       TextEncoding::kShiftJis,
       EncodeFileText(";短く\r\nE\r\n", TextEncoding::kShiftJis) + sjisRest},
      {"loaded lines ended by LF come back with CR LF, the rest as it was", "0+1\r\n",
       lfLines256 + "1+1\n", TextEncoding::kShiftJis, "0+1\r\n1+1\n"},
      {"a last line without its CR LF before the rest", "0+1", lines256 + sjisRest,
       TextEncoding::kShiftJis, "0+1\r\n" + sjisRest},
      {"saved as UTF-8, the rest turns UTF-8 too", ";礼\r\n", lines256 + sjisRest,
       TextEncoding::kUtf8, ";礼\r\n;続き\r\nE\r\n"},
      {"saved as UTF-8 with a byte-order mark", ";礼\r\n", lines256 + sjisRest,
       TextEncoding::kUtf8WithBom, "\xEF\xBB\xBF;礼\r\n;続き\r\nE\r\n"},
  };
  for (const ComposeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ComposedMotionFile composed = ComposeMotionFile(c.text, c.source, c.encoding);
    EXPECT_FALSE(composed.unencodable.has_value());
    EXPECT_TRUE(composed.bytes == c.bytes);
  }
}

struct UnencodableCase {
  const char* name;
  std::string text;
  std::string source;
  UnencodableCharacter expected;
};

TEST(ComposeMotionFile, NamesTheFirstCharacterShiftJisCannotHoldAndComposesNothing) {
  const std::string utf8Lines256 = MotionFile("歩く", 256, TextEncoding::kUtf8);
  const UnencodableCase cases[] = {
      {"in the text",
       ";礼\r\n0+20\r\nS5 ;\xF0\x9F\x98\x80é\r\n",
       "",
       {"\xF0\x9F\x98\x80", 0x1F600, 2}},
      {"on the first line", "é", "", {"é", 0xE9, 0}},
      {"on a line ended by LF alone", "a\nb\rc\r\n\xE2\x82\xAC", "", {"\xE2\x82\xAC", 0x20AC, 3}},
      {"past the loaded lines of a UTF-8 file",
       "0+1\r\n1+1\r\n",
       utf8Lines256 + "0+5\nW1 ;Café\r\n",
       {"é", 0xE9, 3}},
  };
  for (const UnencodableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ComposedMotionFile composed =
        ComposeMotionFile(c.text, c.source, TextEncoding::kShiftJis);
    EXPECT_EQ(composed.unencodable, c.expected);
    EXPECT_EQ(composed.bytes, "");
  }
}

TEST(UnencodableCharacterQuestion, NamesTheLineTheCharacterAndItsCodePoint) {
  EXPECT_EQ(UnencodableCharacterQuestion({"é", 0xE9, 3}, TextEncoding::kShiftJis),
            "3行目の文字「é」（U+00E9）は Shift-JIS では保存できません。\r\n"
            "UTF-8 で保存しますか？");
  EXPECT_EQ(UnencodableCharacterQuestion({"\xF0\x9F\x98\x80", 0x1F600, 0}, TextEncoding::kShiftJis),
            "0行目の文字「\xF0\x9F\x98\x80」（U+1F600）は Shift-JIS では保存できません。\r\n"
            "UTF-8 で保存しますか？");
}

class SaveMotionFileTest : public testing::Test {
 protected:
  void SetUp() override {
    original = MotionFile("おじぎ", 300, TextEncoding::kShiftJis);
    files.AddFile(kPath, original);
    loaded = ReadMotionFile(files, kPath);
  }

  FakeFileSystem files;
  std::string original;
  MotionFileText loaded;
};

TEST_F(SaveMotionFileTest, SavesOverTheLoadedFileKeepingItsLinesPast256) {
  const std::string edited = ";礼\r\n" + loaded.text.substr(loaded.text.find("\r\n") + 2);
  const MotionSaving saving =
      SaveMotionFile(files, kPath, kPath, edited, TextEncoding::kUtf8);  // the file's own wins
  ASSERT_TRUE(saving.Saved()) << saving.failure.value_or("");
  EXPECT_EQ(saving.encoding, TextEncoding::kShiftJis);
  const std::string expected = EncodeFileText(";礼\r\n", TextEncoding::kShiftJis) +
                               original.substr(original.find("\r\n") + 2);
  EXPECT_TRUE(files.FileContent(kPath) == expected);
}

TEST_F(SaveMotionFileTest, SavesAsAnotherFileWithTheSourcesLinesPast256) {
  const MotionSaving saving =
      SaveMotionFile(files, kPath, "/robot/copy.msf", loaded.text, loaded.encoding);
  ASSERT_TRUE(saving.Saved());
  EXPECT_TRUE(files.FileContent("/robot/copy.msf") == original);
  EXPECT_TRUE(files.FileContent(kPath) == original);
}

TEST_F(SaveMotionFileTest, AGoneSourceLeavesTheTextAloneInTheEncodingItWasLoadedIn) {
  const MotionSaving saving =
      SaveMotionFile(files, "/robot/gone.msf", "/robot/new.msf", ";礼", TextEncoding::kUtf8);
  ASSERT_TRUE(saving.Saved());
  EXPECT_EQ(saving.encoding, TextEncoding::kUtf8);
  EXPECT_EQ(files.FileContent("/robot/new.msf"), ";礼\r\n");
}

TEST_F(SaveMotionFileTest, ACharacterShiftJisCannotHoldWritesNothingUntilUtf8IsAskedFor) {
  const std::string text = ";礼 \xF0\x9F\x99\x87\r\nE\r\n";
  const MotionSaving refused = SaveMotionFile(files, kPath, kPath, text, loaded.encoding);
  EXPECT_FALSE(refused.Saved());
  EXPECT_EQ(refused.encoding, TextEncoding::kShiftJis);
  EXPECT_EQ(refused.unencodable, (UnencodableCharacter{"\xF0\x9F\x99\x87", 0x1F647, 0}));
  EXPECT_TRUE(files.FileContent(kPath) == original);

  const MotionSaving saving =
      SaveMotionFile(files, kPath, kPath, text, loaded.encoding, TextEncoding::kUtf8);
  ASSERT_TRUE(saving.Saved());
  EXPECT_EQ(saving.encoding, TextEncoding::kUtf8);
  // The lines past the 256th come along, in UTF-8 as well.
  const std::string rest = original.substr(FindLoadedLines(original, true).end);
  EXPECT_TRUE(files.FileContent(kPath) == text + DecodeBytes(rest, TextEncoding::kShiftJis));
  EXPECT_EQ(ReadMotionFile(files, kPath).encoding, TextEncoding::kUtf8);
}

struct FailureCase {
  const char* name;
  std::function<void(FakeFileSystem&)> breakFiles;
  std::string target;
  std::string message;
};

TEST_F(SaveMotionFileTest, AFailureWritesNothingAndSaysWhy) {
  const FailureCase cases[] = {
      {"the source cannot be read",
       [](FakeFileSystem& f) { f.FailReading(kPath, 100, DeviceIoError()); }, kPath,
       "書き出せませんでした。" + DeviceIoError().description},
      {"the file cannot be replaced",
       [](FakeFileSystem& f) { f.FailReplacing(kPath, DiskFullError()); }, kPath,
       "書き出せませんでした。" + DiskFullError().description},
      {"the target is a folder", [](FakeFileSystem& f) { f.AddFolder("/robot/sub.msf"); },
       "/robot/sub.msf", "書き出し先はフォルダです。ファイルの名前を指定してください。"},
      {"the source is larger than a motion file can be",
       [](FakeFileSystem& f) { f.AddFile(kPath, std::string(kSavedMotionByteLimit + 1, ' ')); },
       kPath,
       "書き出せませんでした。元のファイルが64MBを超えているため、257行目からの行を残せません。"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem broken;
    broken.AddFile(kPath, original);
    c.breakFiles(broken);
    const std::optional<std::string> before = broken.FileContent(kPath);
    const MotionSaving saving = SaveMotionFile(broken, kPath, c.target, ";礼\r\n", loaded.encoding);
    EXPECT_FALSE(saving.Saved());
    EXPECT_EQ(saving.failure, c.message);
    EXPECT_TRUE(broken.FileContent(kPath) == before);
  }
}

struct ListingCase {
  const char* name;
  std::string saved;
  std::vector<std::string> listed;  // names afterwards
  int position;
};

TEST(ListSavedMotion, AMotionSavedInTheRobotFolderJoinsTheListAtItsSortedPlace) {
  const std::vector<MotionEntry> motions{{"bow.msf", "/robot/bow.msf"},
                                         {"Walk.msf", "/robot/Walk.msf"},
                                         {"手を振る.msf", "/robot/手を振る.msf"}};
  const ListingCase cases[] = {
      {"a new name in the middle",
       "/robot/step.msf",
       {"bow.msf", "step.msf", "Walk.msf", "手を振る.msf"},
       1},
      {"first", "/robot/Aisatsu.MSF", {"Aisatsu.MSF", "bow.msf", "Walk.msf", "手を振る.msf"}, 0},
      {"last", "/robot/踊る.msf", {"bow.msf", "Walk.msf", "手を振る.msf", "踊る.msf"}, 3},
      {"a motion file without a dot",
       "/robot/zmsf",
       {"bow.msf", "Walk.msf", "zmsf", "手を振る.msf"},
       2},
      {"a listed file", "/robot/Walk.msf", {"bow.msf", "Walk.msf", "手を振る.msf"}, 1},
      {"a listed file spelled otherwise",
       "/robot/./x/../bow.msf",
       {"bow.msf", "Walk.msf", "手を振る.msf"},
       0},
      {"another folder", "/home/user/step.msf", {"bow.msf", "Walk.msf", "手を振る.msf"}, -1},
      {"a subfolder", "/robot/old/step.msf", {"bow.msf", "Walk.msf", "手を振る.msf"}, -1},
      {"not a motion file", "/robot/step.txt", {"bow.msf", "Walk.msf", "手を振る.msf"}, -1},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SavedMotionListing listing = ListSavedMotion(motions, "/robot/", c.saved);
    std::vector<std::string> names;
    for (const MotionEntry& entry : listing.motions) names.push_back(entry.name);
    EXPECT_EQ(names, c.listed);
    EXPECT_EQ(listing.position, c.position);
    if (c.position >= 0) {
      EXPECT_EQ(listing.motions[c.position].name, c.listed[c.position]);
    }
  }
  // Without a robot folder nothing joins.
  EXPECT_EQ(ListSavedMotion({}, "", "/robot/step.msf").position, -1);
  EXPECT_EQ(ListSavedMotion({}, "/robot", "/robot/step.msf").motions,
            (std::vector<MotionEntry>{{"step.msf", "/robot/step.msf"}}));
}

}  // namespace
}  // namespace kanbelogen
