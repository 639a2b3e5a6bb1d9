/*
 * Checks composing, saving and listing of motion files against an in-memory file system. The
 * composing tests compare bytes for tables of texts, rests and encodings. The saving tests load a
 * file first, change or break the disk, and then look at both the result and the content left
 * behind, since a refused save must leave the file as it was. The listing tests compare the names
 * and the position after a saved file joins. Expected Shift-JIS bytes are made with EncodeFileText
 * from UTF-8 literals.
 */
#include "robot/motion_saving.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "result/result.h"
#include "robot/code_page.h"
#include "robot/fake_file_system.h"
#include "robot/motion_loading.h"
#include "robot/motion_origin.h"

namespace kanbelogen {
namespace {

// At namespace scope, so that the lambdas in the case tables can use it without a capture.
const std::string kPath = "/robot/walk.msf";

// A motion of count lines after its title, each ended by lineEnd, as written in encoding.
std::string MotionFile(const std::string& title, int count, TextEncoding encoding,
                       const std::string& lineEnd = "\r\n") {
  // The title is one of the count lines, which is why the loop starts at 1: a count of 300 gives
  // the title and 299 motion lines.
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
  // The counts lie around the 256 lines that the box takes: 256 leaves no rest, 260 leaves four
  // lines and 300 leaves 44. The case with mixed line ends has LF, CR and an unended last line in
  // its rest, which must come back untouched, and the empty file must gain neither a mark nor a
  // line end.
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
    const LoadedMotion loaded = LoadMotionFile(files, kPath);
    ASSERT_FALSE(loaded.failure.has_value());
    const MotionOrigin& origin = loaded.origin;
    // Passing the origin's encoding for both arguments takes the path on which the rest is not
    // decoded.
    const ComposedMotionFile composed =
        ComposeMotionFile(loaded.text, origin.rest, origin.encoding, origin.encoding);
    EXPECT_FALSE(composed.unencodable.has_value());
    // Compared inside EXPECT_TRUE so that a failure does not print hundreds of lines, partly in
    // Shift-JIS.
    EXPECT_TRUE(composed.bytes == c.bytes);
    EXPECT_TRUE(c.bytes.ends_with(composed.rest));
  }
}

// One call of ComposeMotionFile and its outcome: text is UTF-8, while rest and bytes are raw
// bytes, in restEncoding and encoding.
struct ComposeCase {
  const char* name;
  std::string text;
  std::string rest;
  TextEncoding restEncoding;
  TextEncoding encoding;
  std::string bytes;
};

TEST(ComposeMotionFile, ReplacesTheLoadedLinesAndKeepsTheRest) {
  // Already Shift-JIS bytes, so the cases that stay in Shift-JIS expect it appended as it is, and
  // those that go to UTF-8 expect it converted.
  const std::string sjisRest = EncodeFileText(";続き\r\nE\r\n", TextEncoding::kShiftJis);
  constexpr TextEncoding kShiftJis = TextEncoding::kShiftJis;
  // Line ends are treated differently on the two sides of the seam: "0+1\n" from the box becomes
  // "0+1\r\n", while the rest "1+1\n" keeps its LF. With a byte-order mark, EF BB BF is expected
  // once at the head and not again before the rest, and an empty text still gives the mark.
  const ComposeCase cases[] = {
      {"a new file ends every line with CR LF", ";礼\r\n0+20\nS5", "", kShiftJis, kShiftJis,
       EncodeFileText(";礼\r\n0+20\r\nS5\r\n", kShiftJis)},
      {"a new UTF-8 file", ";礼\r\n", "", kShiftJis, TextEncoding::kUtf8, ";礼\r\n"},
      {"an empty text", "", "", kShiftJis, TextEncoding::kUtf8WithBom, "\xEF\xBB\xBF"},
      {"edited lines, the rest kept", ";短く\r\nE\r\n", sjisRest, kShiftJis, kShiftJis,
       EncodeFileText(";短く\r\nE\r\n", kShiftJis) + sjisRest},
      {"lines ended by LF come back with CR LF, the rest as it was", "0+1\n", "1+1\n", kShiftJis,
       kShiftJis, "0+1\r\n1+1\n"},
      {"a last line without its CR LF before the rest", "0+1", sjisRest, kShiftJis, kShiftJis,
       "0+1\r\n" + sjisRest},
      {"saved as UTF-8, the rest turns UTF-8 too", ";礼\r\n", sjisRest, kShiftJis,
       TextEncoding::kUtf8, ";礼\r\n;続き\r\nE\r\n"},
      {"saved as UTF-8 with a byte-order mark", ";礼\r\n", sjisRest, kShiftJis,
       TextEncoding::kUtf8WithBom, "\xEF\xBB\xBF;礼\r\n;続き\r\nE\r\n"},
      {"a UTF-8 rest saved as Shift-JIS", ";礼\r\n", ";続き\r\n", TextEncoding::kUtf8WithBom,
       kShiftJis, EncodeFileText(";礼\r\n;続き\r\n", kShiftJis)},
  };
  for (const ComposeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ComposedMotionFile composed =
        ComposeMotionFile(c.text, c.rest, c.restEncoding, c.encoding);
    EXPECT_FALSE(composed.unencodable.has_value());
    EXPECT_TRUE(composed.bytes == c.bytes);
    // The returned rest has to be in the new encoding, or the next save would append bytes of the
    // old one.
    EXPECT_TRUE(composed.bytes.ends_with(composed.rest));
  }
}

struct UnencodableCase {
  const char* name;
  std::string text;
  std::string rest;  // UTF-8
  UnencodableCharacter expected;
};

TEST(ComposeMotionFile, NamesTheFirstCharacterShiftJisCannotHoldAndComposesNothing) {
  const UnencodableCase cases[] = {
      {"in the text",
       ";礼\r\n0+20\r\nS5 ;\xF0\x9F\x98\x80é\r\n",
       "",
       {"\xF0\x9F\x98\x80", 0x1F600, 2}},
      {"on the first line", "é", "", {"é", 0xE9, 0}},
      {"on a line ended by LF alone", "a\nb\rc\r\n\xE2\x82\xAC", "", {"\xE2\x82\xAC", 0x20AC, 3}},
      {"past the loaded lines of a UTF-8 file",
       "0+1\r\n1+1\r\n",
       "0+5\nW1 ;Café\r\n",
       {"é", 0xE9, 3}},
  };
  for (const UnencodableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ComposedMotionFile composed =
        ComposeMotionFile(c.text, c.rest, TextEncoding::kUtf8, TextEncoding::kShiftJis);
    // Compares character, code point and line in one step; an unset optional fails as well.
    EXPECT_EQ(composed.unencodable, c.expected);
    EXPECT_EQ(composed.bytes, "");
  }
}

TEST(UnencodableCharacterQuestion, NamesTheLineTheCharacterAndItsCodePoint) {
  // 0xE9 is padded to four digits, and the line index is printed as it is, without adding one.
  EXPECT_EQ(UnencodableCharacterQuestion({"é", 0xE9, 3}, TextEncoding::kShiftJis),
            "3行目の文字「é」（U+00E9）は Shift-JIS では保存できません。\r\n"
            "UTF-8 で保存しますか？");
  // A code point above 0xFFFF keeps its five digits, and the first line is shown as 0.
  EXPECT_EQ(UnencodableCharacterQuestion({"\xF0\x9F\x98\x80", 0x1F600, 0}, TextEncoding::kShiftJis),
            "0行目の文字「\xF0\x9F\x98\x80」（U+1F600）は Shift-JIS では保存できません。\r\n"
            "UTF-8 で保存しますか？");
}

// Starts each test with a freshly loaded Shift-JIS file of 300 lines, long enough that 44 of them
// are in origin.rest and not in the box.
class SaveMotionTest : public testing::Test {
 protected:
  void SetUp() override {
    original = MotionFile("おじぎ", 300, TextEncoding::kShiftJis);
    files.AddFile(kPath, original);
    loaded = LoadMotionFile(files, kPath);
    // A fatal failure in SetUp keeps the test body from running on a motion that did not load.
    ASSERT_FALSE(loaded.failure.has_value());
  }
  // The file's lines after the first 256, which the box never holds.
  std::string Rest() const { return original.substr(FindLoadedLines(original, true).end); }

  // The members are the disk, the bytes first put at kPath and what loading them gave; comparing
  // the disk with original shows whether a save touched the file.
  FakeFileSystem files;
  std::string original;
  LoadedMotion loaded;
};

TEST_F(SaveMotionTest, SavesOverTheLoadedFileKeepingItsLinesPast256) {
  // Swaps the title line alone, cutting after the first CR LF, so the other loaded lines go back
  // unedited.
  const std::string edited = ";礼\r\n" + loaded.text.substr(loaded.text.find("\r\n") + 2);
  const auto saved = SaveMotion(files, loaded.origin, kPath, edited);
  ASSERT_TRUE(saved.ok()) << saved.failure().message;
  // The cut is searched for anew in original, because its Shift-JIS title has another length than
  // the UTF-8 one in loaded.text.
  const std::string expected = EncodeFileText(";礼\r\n", TextEncoding::kShiftJis) +
                               original.substr(original.find("\r\n") + 2);
  EXPECT_TRUE(files.FileContent(kPath) == expected);
  // The next save starts from the file as saved: its rest and its state.
  EXPECT_EQ(saved->path, kPath);
  EXPECT_EQ(saved->encoding, TextEncoding::kShiftJis);
  EXPECT_TRUE(saved->rest == Rest());
  // A fresh load has to arrive at the same write target, identity, size and hash; with a
  // difference in what the save compares, the next one would be refused although nobody touched
  // the file.
  EXPECT_EQ(saved->state, LoadMotionFile(files, kPath).origin.state);
}

TEST_F(SaveMotionTest, SavesAsAnotherFileWithTheLoadedFilesLinesPast256) {
  // Another path than the origin's skips the comparison with the loaded state, yet the rest still
  // comes from the origin.
  const auto saved = SaveMotion(files, loaded.origin, "/robot/copy.msf", loaded.text);
  ASSERT_TRUE(saved.ok());
  EXPECT_TRUE(files.FileContent("/robot/copy.msf") == original);
  EXPECT_TRUE(files.FileContent(kPath) == original);
  EXPECT_EQ(saved->path, "/robot/copy.msf");
}

TEST_F(SaveMotionTest, TextOfNoFileIsSavedAloneInShiftJis) {
  // A default origin has an empty path, an empty rest and Shift-JIS as its encoding, so the file
  // holds the text alone, with the missing CR LF added.
  const auto saved = SaveMotion(files, MotionOrigin(), "/robot/new.msf", ";礼");
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(files.FileContent("/robot/new.msf"),
            EncodeFileText(";礼\r\n", TextEncoding::kShiftJis));
}

TEST_F(SaveMotionTest, ACharacterShiftJisCannotHoldWritesNothingUntilUtf8IsAskedFor) {
  const std::string text = ";礼 \xF0\x9F\x99\x87\r\nE\r\n";
  const auto refused = SaveMotion(files, loaded.origin, kPath, text);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure().kind, MotionSaveFailure::kUnencodable);
  EXPECT_EQ(refused.failure().message,
            "0行目の文字「\xF0\x9F\x99\x87」（U+1F647）は Shift-JIS では保存できません。\r\n"
            "UTF-8 で保存しますか？");
  EXPECT_TRUE(files.FileContent(kPath) == original);

  // The retry starts from the same origin, since a refused save returns no new one. The braces set
  // only the encoding; overwriteChanges stays false, so the file is still compared before it is
  // written.
  const auto saved = SaveMotion(files, loaded.origin, kPath, text, {TextEncoding::kUtf8});
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved->encoding, TextEncoding::kUtf8);
  // The lines past the 256th come along, in UTF-8 as well, and stay UTF-8 for the next save.
  const std::string rest = DecodeBytes(Rest(), TextEncoding::kShiftJis);
  // Plain UTF-8 was chosen, so the file begins directly with the text and has no byte-order mark.
  EXPECT_TRUE(files.FileContent(kPath) == text + rest);
  EXPECT_TRUE(saved->rest == rest);
}

// What another program did to the file between the load and the save, and what the save does.
struct ChangeCase {
  const char* name;
  std::function<void(FakeFileSystem&, const std::string& original)> change;
  // True when the first save has to be refused with kChangedOnDisk, false when it has to go
  // through.
  bool asked;
};

TEST_F(SaveMotionTest, AFileChangedSinceItWasLoadedIsNotWrittenOverUnlessTheUserSaysSo) {
  // Each change is seen by a different part of the state. Growing alters the size; "x" in place of
  // the first byte keeps the size and alters the hash; ReplaceFile keeps the bytes and alters the
  // identity. Adding the same bytes again leaves all three alike, and a deleted file has nothing
  // to lose, so neither of these asks.
  const ChangeCase cases[] = {
      {"grown", [](FakeFileSystem& f, const std::string& o) { f.AddFile(kPath, o + "0+1\r\n"); },
       true},
      {"one byte changed",
       [](FakeFileSystem& f, const std::string& o) { f.AddFile(kPath, "x" + o.substr(1)); }, true},
      {"replaced by a new file of the same bytes",
       [](FakeFileSystem& f, const std::string& o) { ASSERT_TRUE(f.ReplaceFile(kPath, o).ok()); },
       true},
      {"touched, bytes the same",
       [](FakeFileSystem& f, const std::string& o) { f.AddFile(kPath, o); }, false},
      {"deleted", [](FakeFileSystem& f, const std::string&) { f.RemoveFile(kPath); }, false},
  };
  const std::string text = ";礼\r\n";
  const std::string written = EncodeFileText(text, TextEncoding::kShiftJis) + Rest();
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A disk of its own for each case keeps one change from reaching the next, and the origin is
    // loaded from it because identities belong to that disk.
    FakeFileSystem disk;
    disk.AddFile(kPath, original);
    const MotionOrigin origin = LoadMotionFile(disk, kPath).origin;
    c.change(disk, original);
    // Taken after the change and before the save, as the content a refused save must leave in
    // place.
    const std::optional<std::string> changed = disk.FileContent(kPath);

    const auto first = SaveMotion(disk, origin, kPath, text);
    if (!c.asked) {
      EXPECT_TRUE(first.ok());
      // For the deleted file this shows that it is made anew with the lines after the loaded ones,
      // which by then exist only in the origin.
      EXPECT_TRUE(disk.FileContent(kPath) == written);
      continue;
    }
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(first.failure(),
              (Failure<MotionSaveFailure>{MotionSaveFailure::kChangedOnDisk,
                                          "「walk.msf」は他のプログラムで変更されています。"}));
    EXPECT_TRUE(disk.FileContent(kPath) == changed);
    // Agreeing to overwrite drops what the other program wrote: the "0+1" line of the grown file
    // is gone afterwards, because the rest comes from the origin and not from the disk.
    MotionSaveChoices overwrite;
    overwrite.overwriteChanges = true;
    EXPECT_TRUE(SaveMotion(disk, origin, kPath, text, overwrite).ok());
    EXPECT_TRUE(disk.FileContent(kPath) == written);  // the box and the lines it was loaded with
  }
}

TEST_F(SaveMotionTest, AFileCreatedWhereNoneWasLoadedCountsAsChanged) {
  // Loading a path without a file gives an origin that has the path but existed false, which makes
  // this a save back to the origin and lets the later file be noticed.
  const MotionOrigin none = LoadMotionFile(files, "/robot/new.msf").origin;
  files.AddFile("/robot/new.msf", "0+1\r\n");
  const auto saved = SaveMotion(files, none, "/robot/new.msf", ";礼\r\n");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.failure().kind, MotionSaveFailure::kChangedOnDisk);
  EXPECT_EQ(files.FileContent("/robot/new.msf"), "0+1\r\n");
}

TEST_F(SaveMotionTest, AReadOnlyFileIsNotWrittenAndAnotherNameIsOffered) {
  // Made read-only after SetUp loaded it, so the content still matches the state and only the
  // missing permission stands in the way.
  files.MakeReadOnly(kPath);
  for (const std::string& target : {kPath, std::string("/robot/walk.msf")}) {
    const auto saved = SaveMotion(files, loaded.origin, target, ";礼\r\n");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.failure(),
              (Failure<MotionSaveFailure>{MotionSaveFailure::kReadOnly,
                                          "「walk.msf」は読み取り専用のため、上書きできません。\r\n"
                                          "名前を付けて保存しますか？"}));
    EXPECT_TRUE(files.FileContent(kPath) == original);
  }
}

struct FailureCase {
  const char* name;
  std::function<void(FakeFileSystem&)> breakFiles;
  std::string target;
  std::string message;
};

TEST_F(SaveMotionTest, AFailureWritesNothingAndSaysWhy) {
  // The failures arise at different steps. The first two happen while loading and reach the save
  // as restUnknown; a lock or replacement that fails is met while writing. Those four messages
  // share the opening that NotWritten adds, whereas a folder or device as target is reported by
  // the check of the target, in a message without it.
  const FailureCase cases[] = {
      {"the file could not be read to its end when it was loaded",
       [](FakeFileSystem& f) { f.FailReading(kPath, 100, DeviceIoError()); }, kPath,
       "書き出せませんでした。元のファイルを最後まで読み込めなかったため、読み込めなかった行を残せ"
       "ません。"},
      {"the file is larger than a motion file can be",
       [](FakeFileSystem& f) { f.AddFile(kPath, std::string(kSavedMotionByteLimit + 1, ' ')); },
       kPath,
       "書き出せませんでした。元のファイルが64MBを超えているため、257行目からの行を残せません。"},
      {"the file cannot be replaced",
       [](FakeFileSystem& f) { f.FailReplacing(kPath, DiskFullError()); }, kPath,
       "書き出せませんでした。" + DiskFullError().message},
      {"the file cannot be locked",
       [](FakeFileSystem& f) { f.FailLocking(kPath, PermissionDeniedError()); }, kPath,
       "書き出せませんでした。" + PermissionDeniedError().message},
      {"the target is a folder", [](FakeFileSystem& f) { f.AddFolder("/robot/sub.msf"); },
       "/robot/sub.msf", "書き出し先はフォルダです。ファイルの名前を指定してください。"},
      {"the target is a device", [](FakeFileSystem& f) { f.AddOther("/robot/tty.msf"); },
       "/robot/tty.msf", "書き出し先はファイルではありません（デバイス、FIFO またはソケット）。"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem broken;
    broken.AddFile(kPath, original);
    // Applied before the load, so that a fault in reading or an oversized file is already there
    // when the origin is made.
    c.breakFiles(broken);
    const std::optional<std::string> before = broken.FileContent(kPath);
    const MotionOrigin origin = LoadMotionFile(broken, kPath).origin;
    const auto saved = SaveMotion(broken, origin, c.target, ";礼\r\n");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.failure().kind, MotionSaveFailure::kNotWritten);
    EXPECT_EQ(saved.failure().message, c.message);
    // Looks at the loaded file even where the target is another path, which must not disturb it
    // either.
    EXPECT_TRUE(broken.FileContent(kPath) == before);
  }
}

struct ListingCase {
  const char* name;
  std::string saved;
  std::vector<std::string> listed;  // names afterwards
  // The index in the list afterwards, or -1 when the saved file does not belong in it.
  int position;
};

TEST(ListSavedMotion, AMotionSavedInTheRobotFolderJoinsTheListAtItsSortedPlace) {
  // Already in the intake's order, which puts "bow" before "Walk" and so does not go by byte
  // values, where capitals come first.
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
    // The folder is given with a slash at its end here and without one in the last check below;
    // both have to match the parent of the saved path.
    const SavedMotionListing listing = ListSavedMotion(motions, "/robot/", c.saved);
    std::vector<std::string> names;
    for (const MotionEntry& entry : listing.motions) names.push_back(entry.name);
    EXPECT_EQ(names, c.listed);
    EXPECT_EQ(listing.position, c.position);
    // The position is used as an index only when it is not -1, and has to lead to the saved file's
    // entry.
    if (c.position >= 0) {
      EXPECT_EQ(listing.motions[c.position].name, c.listed[c.position]);
    }
  }
  // Without a robot folder nothing joins.
  EXPECT_EQ(ListSavedMotion({}, "", "/robot/step.msf").position, -1);
  // An empty list of an existing robot folder takes the saved file as its only entry.
  EXPECT_EQ(ListSavedMotion({}, "/robot", "/robot/step.msf").motions,
            (std::vector<MotionEntry>{{"step.msf", "/robot/step.msf"}}));
}

}  // namespace
}  // namespace kanbelogen
