/*
 * Puts chosen bytes on a fake file system, loads them and checks the text, error, encoding and
 * origin that come back. ReadMotionFile comes first, with line ends, the limits of 256 lines and 8
 * MiB, and failing reads. Reading by list position, the choice of encoding and LoadMotionFile
 * follow; the text of LoadMotionFile is compared with what ReadMotionFile gives for the same file.
 * Tests that put different bytes at the same path make a new file system for each row, so that no
 * file or planned failure carries over.
 */
#include "robot/motion_loading.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "robot/fake_file_system.h"

namespace kanbelogen {
namespace {

const std::string kFile = "/robot/walk.msf";

// "line 1" CR LF ... "line n" CR LF.
std::string NumberedLines(int count, std::string_view lineEnd = "\r\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + std::string(lineEnd);
  return text;
}

// A file's bytes and the text they must load as. The unnamed namespace keeps this type apart from
// a LineCase in another test source.
struct LineCase {
  const char* name;
  std::string bytes;
  std::string expected;
};

// A CR takes the next byte with it only if that is LF. In "A\r\r\nB" the CR at 1 is followed by
// another CR and ends line A alone; the CR LF at 2 then ends an empty line, and B makes the third.
// Reading LF CR as a pair would lose the empty line of "A\n\rB".
TEST(ReadMotionFileTest, LinesEndAtCrLfLfOrCrAndEachLoadedLineEndsWithCrLf) {
  const std::vector<LineCase> cases = {
      {"empty file", "", ""},
      {"CR LF lines", "TITLE\r\nS10\r\n", "TITLE\r\nS10\r\n"},
      {"last line without terminator", "TITLE\r\nS10", "TITLE\r\nS10\r\n"},
      {"LF lines", "TITLE\nS10\nW5", "TITLE\r\nS10\r\nW5\r\n"},
      {"CR lines", "TITLE\rS10\r", "TITLE\r\nS10\r\n"},
      {"empty lines inside", "A\r\n\r\n\nB\r\n", "A\r\n\r\n\r\nB\r\n"},
      {"one empty line", "\r\n", "\r\n"},
      {"CR then CR LF is two lines", "A\r\r\nB", "A\r\n\r\nB\r\n"},
      {"LF then CR is two lines", "A\n\rB", "A\r\n\r\nB\r\n"},
      {"blanks kept", "  90, 91 \t\r\n", "  90, 91 \t\r\n"},
  };
  for (const LineCase& c : cases) {
    FakeFileSystem fileSystem;
    fileSystem.AddFile(kFile, c.bytes);
    const MotionFileText loaded = ReadMotionFile(fileSystem, kFile);
    EXPECT_EQ(loaded.text, c.expected) << c.name;
    EXPECT_FALSE(loaded.error.has_value()) << c.name;
  }
}

// The limit counts lines, not terminators: a 256th line without one is loaded and given CR LF,
// because the file was read to its end. Anything after the 256th line end is dropped, even a lone
// empty line.
TEST(ReadMotionFileTest, LoadsAtMost256Lines) {
  const std::vector<LineCase> cases = {
      {"exactly 256 lines", NumberedLines(256), NumberedLines(256)},
      {"300 lines", NumberedLines(300), NumberedLines(256)},
      {"257th line without terminator", NumberedLines(256) + "line 257", NumberedLines(256)},
      {"256th line without terminator", NumberedLines(255) + "line 256", NumberedLines(256)},
      {"300 LF lines", NumberedLines(300, "\n"), NumberedLines(256)},
      {"256 lines then an empty line", NumberedLines(256) + "\r\n", NumberedLines(256)},
  };
  for (const LineCase& c : cases) {
    FakeFileSystem fileSystem;
    fileSystem.AddFile(kFile, c.bytes);
    const MotionFileText loaded = ReadMotionFile(fileSystem, kFile);
    EXPECT_EQ(loaded.text, c.expected) << c.name;
    // Pins the last line by its literal text, apart from the NumberedLines call that built the
    // expected text.
    EXPECT_TRUE(loaded.text.ends_with("line 256\r\n")) << c.name;
    EXPECT_FALSE(loaded.error.has_value()) << c.name;
  }
}

// The flag depends on bytes remaining after the 256th line end, not on the number of line ends.
// One more CR LF sets it, and so does an unterminated 257th line, while a file that stops exactly
// at or before its 256th line end leaves it false.
TEST(ReadMotionFileTest, SaysWhenLinesFollowThe256thLineEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    bool leftOut;
  };
  const Case cases[] = {
      {"empty", "", false},
      {"255 lines", NumberedLines(255), false},
      {"256 lines", NumberedLines(256), false},
      {"256 lines, last without end", NumberedLines(255) + "line 256", false},
      {"257 lines", NumberedLines(257), true},
      {"256 lines and a last without end", NumberedLines(256) + "line 257", true},
      {"256 lines and an empty one", NumberedLines(256) + "\r\n", true},
      {"256 LF lines", NumberedLines(256, "\n"), false},
      {"257 LF lines", NumberedLines(257, "\n"), true},
      {"256 CR lines", NumberedLines(256, "\r"), false},
      {"257 CR lines", NumberedLines(257, "\r"), true},
      {"300 lines", NumberedLines(300), true},
      {"128 CR LF and 128 LF", NumberedLines(128) + NumberedLines(128, "\n"), false},
  };
  for (const Case& c : cases) {
    FakeFileSystem fileSystem;
    fileSystem.AddFile(kFile, c.bytes);
    EXPECT_EQ(ReadMotionFile(fileSystem, kFile).linesLeftOut, c.leftOut) << c.name;
  }
}

// The regular-file check comes before the read, so the read count must stay 0. This matters for a
// FIFO, where opening or reading may block until a writer appears.
TEST(ReadMotionFileTest, NoRegularFileLoadsNothingAndReadsNothing) {
  FakeFileSystem fileSystem;
  fileSystem.AddFolder("/robot/folder.msf");
  fileSystem.AddOther("/robot/fifo.msf");
  for (const std::string path :
       {"", "/robot/missing.msf", "/nowhere/walk.msf", "/robot/folder.msf", "/robot/fifo.msf"}) {
    const MotionFileText loaded = ReadMotionFile(fileSystem, path);
    EXPECT_EQ(loaded.text, "") << path;
    EXPECT_FALSE(loaded.error.has_value()) << path;
    EXPECT_EQ(fileSystem.ReadCount(path), 0) << path;
  }
}

// An unfinished last line counts only when the whole file was read. TITLE and S10 with their CR LF
// take 7 + 5 = 12 bytes, so offset 15 falls three bytes into the pose line, and its fragment "90,"
// must not be loaded as if it were a whole line.
TEST(ReadMotionFileTest, AReadFailingHalfWayKeepsTheWholeLinesReadBeforeIt) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile(kFile, "TITLE\r\nS10\r\n90,90,90\r\nE\r\n");
  // The failure strikes in the middle of the third line.
  fileSystem.FailReading(kFile, 15, DeviceIoError());
  const MotionFileText loaded = ReadMotionFile(fileSystem, kFile);
  EXPECT_EQ(loaded.text, "TITLE\r\nS10\r\n");
  ASSERT_TRUE(loaded.error.has_value());
  EXPECT_EQ(loaded.error->kind, FileErrorKind::kDeviceIo);
  EXPECT_EQ(loaded.error->message, DeviceIoError().message);
}

// Offset 12 is just past the CR LF of S10, so no fragment is left to drop. The error is still
// reported: two lines are fewer than 256 and the end of the file was not reached.
TEST(ReadMotionFileTest, AFailureAtALineEndKeepsThatLine) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile(kFile, "TITLE\r\nS10\r\nE\r\n");
  fileSystem.FailReading(kFile, 12, PermissionDeniedError());
  const MotionFileText loaded = ReadMotionFile(fileSystem, kFile);
  EXPECT_EQ(loaded.text, "TITLE\r\nS10\r\n");
  ASSERT_TRUE(loaded.error.has_value());
  EXPECT_EQ(loaded.error->kind, FileErrorKind::kPermissionDenied);
}

TEST(ReadMotionFileTest, AFailureBeyondThe256thLineIsNeverReached) {
  FakeFileSystem fileSystem;
  const std::string bytes = NumberedLines(300);
  fileSystem.AddFile(kFile, bytes);
  fileSystem.FailReading(kFile, NumberedLines(256).size() + 3, DeviceIoError());
  const MotionFileText loaded = ReadMotionFile(fileSystem, kFile);
  EXPECT_EQ(loaded.text, NumberedLines(256));
  EXPECT_FALSE(loaded.error.has_value());
}

// A file of exactly the limit is read whole, so its unterminated line counts. One byte more makes
// the read truncated: that line has no known end, no line is counted, and the load fails. Lines
// completed before the long one are kept, and a long tail after 256 whole lines does no harm.
TEST(ReadMotionFileTest, First256LinesPast8MiBAreNoMotionScript) {
  const std::string longLine(kMotionByteLimit, 'x');
  struct SizeCase {
    const char* name;
    std::string bytes;
    std::string expectedText;
    bool fails;
  };
  const std::vector<SizeCase> cases = {
      {"one line of exactly the limit", longLine, longLine + "\r\n", false},
      {"one line past the limit", longLine + "x", "", true},
      {"short lines, then a long line past the limit", "TITLE\r\nS10\r\n" + longLine,
       "TITLE\r\nS10\r\n", true},
      {"256 short lines, then a long tail", NumberedLines(256) + longLine, NumberedLines(256),
       false},
      {"binary bytes without line ends", std::string(kMotionByteLimit + 100, '\x01'), "", true},
  };
  for (const SizeCase& c : cases) {
    FakeFileSystem fileSystem;
    fileSystem.AddFile(kFile, c.bytes);
    const MotionFileText loaded = ReadMotionFile(fileSystem, kFile);
    // The size is compared apart from the content, and the content through EXPECT_TRUE, because
    // EXPECT_EQ on the strings would print up to 8 MiB on a mismatch.
    EXPECT_EQ(loaded.text.size(), c.expectedText.size()) << c.name;
    EXPECT_TRUE(loaded.text == c.expectedText) << c.name;
    // Must be an ASSERT, since the message check below dereferences the error.
    ASSERT_EQ(loaded.error.has_value(), c.fails) << c.name;
    if (c.fails) {
      EXPECT_EQ(loaded.error->message, MotionFileTooLargeError().message) << c.name;
    }
  }
}

// The text is UTF-8 whatever the file holds, and a byte-order mark does not become part of it. The
// Shift-JIS bytes cannot pass for UTF-8: they begin with 0x82, which UTF-8 allows only as a
// continuation byte.
TEST(ReadMotionFileTest, ShiftJisAndUtf8FilesLoadToTheSameText) {
  // "'おじぎ" and "'右腕を上げる" as comment lines around a pose line.
  const std::string utf8 =
      "\xE3\x81\x8A\xE3\x81\x98\xE3\x81\x8E\r\n"
      "'\xE5\x8F\xB3\xE8\x85\x95\xE3\x82\x92\xE4\xB8\x8A\xE3\x81\x92\xE3\x82\x8B\r\n"
      "90,90,90\r\n";
  const std::string shiftJis =
      "\x82\xA8\x82\xB6\x82\xAC\r\n"
      "'\x89\x45\x98\x72\x82\xF0\x8F\xE3\x82\xB0\x82\xE9\r\n"
      "90,90,90\r\n";
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/sjis.msf", shiftJis);
  fileSystem.AddFile("/robot/utf8.msf", utf8);
  fileSystem.AddFile("/robot/bom.msf", "\xEF\xBB\xBF" + utf8);
  EXPECT_EQ(ReadMotionFile(fileSystem, "/robot/sjis.msf").text, utf8);
  EXPECT_EQ(ReadMotionFile(fileSystem, "/robot/utf8.msf").text, utf8);
  EXPECT_EQ(ReadMotionFile(fileSystem, "/robot/bom.msf").text, utf8);
}

// 0x82 calls for a second byte, but the CR or LF after it must survive as a line end; a decoder
// that took it as the trail byte would join or alter lines. Each broken byte becomes U+FFFD, EF BF
// BD in UTF-8, and all four lines remain.
TEST(ReadMotionFileTest, BrokenShiftJisBeforeALineEndKeepsTheLines) {
  // A lead byte with no trail byte at each line's end.
  FakeFileSystem fileSystem;
  fileSystem.AddFile(kFile, "A\x82\r\nB\x82\nC\x82\rD");
  const std::string text = ReadMotionFile(fileSystem, kFile).text;
  EXPECT_EQ(text, "A\xEF\xBF\xBD\r\nB\xEF\xBF\xBD\r\nC\xEF\xBF\xBD\r\nD\r\n");
}

TEST(LoadFailureMessageTest, IsTheFixedLineThenTheDescription) {
  EXPECT_EQ(LoadFailureMessage(DeviceIoError()),
            "下記のエラーが発生しました。\r\nデバイス I/O エラーです。");
  EXPECT_EQ(LoadFailureMessage(MotionFileTooLargeError()),
            "下記のエラーが発生しました。\r\n" + MotionFileTooLargeError().message);
}

// Position 2 is the first one past the list, and -1 has to be refused before the conversion to an
// unsigned index. The rows can share one file system because they only read from it.
TEST(ReadListedMotionTest, ReadsTheEntryAtThePositionAndNothingForAPositionWithoutOne) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/a.msf", "A\r\n");
  fileSystem.AddFile("/robot/b.msf", "B\r\n");
  const std::vector<MotionEntry> listed = {{"a.msf", "/robot/a.msf"}, {"b.msf", "/robot/b.msf"}};
  const struct {
    std::vector<MotionEntry> motions;
    int position;
    std::string text;
  } cases[] = {
      {listed, 0, "A\r\n"},
      {listed, 1, "B\r\n"},
      {listed, 2, ""},
      {listed, -1, ""},
      // The list may still show entries that a failed drop left without files.
      {{}, 0, ""},
      {{}, 5, ""},
  };
  for (const auto& c : cases) {
    const MotionFileText loaded = ReadListedMotion(c.motions, c.position, fileSystem);
    EXPECT_EQ(loaded.text, c.text) << c.position;
    EXPECT_FALSE(loaded.error.has_value()) << c.position;
  }
  // A position without an entry must return at once, not go on to read an empty path.
  EXPECT_EQ(fileSystem.ReadCount(""), 0);
}

// The listing found the files; what has happened to them since is found by reading them.
TEST(ReadListedMotionTest, AnEntryWhoseFileWentOrChangedKindLoadsNothingAndAReadFailureShows) {
  FakeFileSystem fileSystem;
  fileSystem.AddFile("/robot/failing.msf", "TITLE\r\nS10\r\nE\r\n");
  fileSystem.FailReading("/robot/failing.msf", 8, DeviceIoError());
  fileSystem.AddFolder("/robot/folder.msf");
  fileSystem.AddOther("/robot/fifo.msf");
  const std::vector<MotionEntry> listed = {{"gone.msf", "/robot/gone.msf"},
                                           {"folder.msf", "/robot/folder.msf"},
                                           {"fifo.msf", "/robot/fifo.msf"},
                                           {"failing.msf", "/robot/failing.msf"}};
  for (int position = 0; position < 3; ++position) {
    const MotionFileText loaded = ReadListedMotion(listed, position, fileSystem);
    EXPECT_EQ(loaded.text, "") << listed[position].name;
    EXPECT_FALSE(loaded.error.has_value()) << listed[position].name;
  }
  const MotionFileText failed = ReadListedMotion(listed, 3, fileSystem);
  EXPECT_EQ(failed.text, "TITLE\r\n");
  ASSERT_TRUE(failed.error.has_value());
  EXPECT_EQ(failed.error->kind, FileErrorKind::kDeviceIo);
}

struct EncodingCase {
  const char* name;
  std::string bytes;
  TextEncoding encoding;
};

// The lines after the 256th decide only when the loaded ones are pure ASCII. In the last row the
// first line already holds UTF-8, so the Shift-JIS tail has no say. The byte-order mark stands in
// a literal of its own because a hex escape runs on over hex digits: \xBF followed by 0 would be
// read as one longer escape.
TEST(MotionFileEncoding, IsTheLoadedLinesEncodingOrElseTheRestsAndShiftJisForAscii) {
  // Fills all 256 loaded lines with ASCII, so whatever a row appends lies after them.
  const std::string ascii256 = NumberedLines(256);
  const std::string sjis = "\x82\xA8\x82\xB6\x82\xAC\r\n";  // おじぎ
  const EncodingCase cases[] = {
      {"empty", "", TextEncoding::kShiftJis},
      {"ASCII", "0+20\r\nE\r\n", TextEncoding::kShiftJis},
      {"Shift-JIS", ";" + sjis, TextEncoding::kShiftJis},
      {"UTF-8", ";おじぎ\r\n", TextEncoding::kUtf8},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "0+20\r\n",
       TextEncoding::kUtf8WithBom},
      {"ASCII lines, then UTF-8", ascii256 + ";おじぎ\r\n", TextEncoding::kUtf8},
      {"ASCII lines, then Shift-JIS", ascii256 + ";" + sjis, TextEncoding::kShiftJis},
      {"UTF-8 lines, then Shift-JIS", ";おじぎ\r\n" + ascii256 + sjis, TextEncoding::kUtf8},
  };
  for (const EncodingCase& c : cases) {
    EXPECT_EQ(MotionFileEncoding(c.bytes), c.encoding) << c.name;
    FakeFileSystem fileSystem;
    fileSystem.AddFile(kFile, c.bytes);
    // ReadMotionFile finds the encoding from the line end and decoding it already has, so it is
    // checked against the same expectation as the direct call.
    EXPECT_EQ(ReadMotionFile(fileSystem, kFile).encoding, c.encoding) << c.name;
  }
}

// One file to load for editing and what its origin must hold. The setup is a function because some
// rows plan a read failure besides adding the file.
struct EditingCase {
  const char* name;
  std::function<void(FakeFileSystem&)> setUp;
  std::string rest;  // the bytes kept after the loaded lines
  // The reason why the later lines could not be kept; unset when rest holds them, even if rest is
  // empty.
  std::optional<std::string> restUnknown;
  bool failed;
};

// Loading for editing reads the file once, gives the text every reader of motion files gives,
// and keeps the lines after it, the encoding and the state of the file that a save needs.
TEST(LoadMotionFileTest, GivesTheTextAndKeepsWhatASaveNeeds) {
  // 2452 + 8388608 + 2 = 8391062 bytes, past the 8 MiB that the text is taken from but below the
  // 64 MiB read for editing. The text must come from the first part alone, while the rest must
  // include the whole long line.
  const std::string longStart = NumberedLines(256) + std::string(kMotionByteLimit, 'x') + "\r\n";
  const EditingCase cases[] = {
      {"a short file", [](FakeFileSystem& f) { f.AddFile(kFile, "0+1\r\n"); }, "", {}, false},
      {"300 lines",
       [](FakeFileSystem& f) { f.AddFile(kFile, NumberedLines(300)); },
       NumberedLines(300).substr(NumberedLines(256).size()),
       {},
       false},
      {"lines past 8 MB after the loaded ones",
       [&](FakeFileSystem& f) { f.AddFile(kFile, longStart); },
       longStart.substr(NumberedLines(256).size()),
       {},
       false},
      {"more than 64 MB",
       [](FakeFileSystem& f) {
         // The spaces alone fill the 64 MiB limit, so the lines before them push the file over it
         // and the read is truncated. The text is still complete, since its 256 lines lie at the
         // start.
         f.AddFile(kFile, NumberedLines(300) + std::string(kSavedMotionByteLimit, ' '));
       },
       "", std::string(kRestTooLargeDescription), false},
      {"a read failing before line 256",
       [](FakeFileSystem& f) {
         f.AddFile(kFile, NumberedLines(300));
         // The first lines are 8 bytes each, so offset 30 lies in the fourth and three whole lines
         // are loaded.
         f.FailReading(kFile, 30, DeviceIoError());
       },
       "", std::string(kRestUnreadDescription), true},
      {"a read failing after line 256",
       [](FakeFileSystem& f) {
         f.AddFile(kFile, NumberedLines(300));
         f.FailReading(kFile, NumberedLines(280).size(), DeviceIoError());
       },
       "", std::string(kRestUnreadDescription), false},
  };
  for (const EditingCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem files;
    c.setUp(files);
    const LoadedMotion loaded = LoadMotionFile(files, kFile);
    const MotionFileText read = ReadMotionFile(files, kFile);
    // The two functions read with different byte limits, 64 MiB and 8 MiB, and must still agree on
    // the text. EXPECT_TRUE keeps large strings out of the failure output.
    EXPECT_TRUE(loaded.text == read.text);
    EXPECT_EQ(loaded.failure.has_value(), c.failed);
    if (read.error) {
      EXPECT_EQ(loaded.failure->message, LoadFailureMessage(*read.error));
    }
    const MotionOrigin& origin = loaded.origin;
    EXPECT_EQ(origin.path, kFile);
    EXPECT_TRUE(origin.rest == c.rest);
    EXPECT_EQ(origin.restUnknown, c.restUnknown);
    EXPECT_TRUE(origin.state.existed);
    EXPECT_EQ(origin.state.writeTarget, kFile);
    EXPECT_EQ(origin.state.identity, files.Status(kFile)->identity);
  }
}

TEST(LoadMotionFileTest, TheStateTellsWhetherTheFileHoldsOtherBytes) {
  FakeFileSystem files;
  files.AddFile(kFile, NumberedLines(10));
  const MotionFileState loaded = LoadMotionFile(files, kFile).origin.state;
  EXPECT_EQ(LoadMotionFile(files, kFile).origin.state, loaded);
  files.AddFile(kFile, NumberedLines(9) + "line 1X\r\n");
  const MotionFileState changed = LoadMotionFile(files, kFile).origin.state;
  EXPECT_EQ(changed.size, loaded.size);
  EXPECT_NE(changed.contentHash, loaded.contentHash);
  files.AddFile("/robot/other.msf", NumberedLines(10));
  // The other file holds the same bytes as the first version, so its size and hash would match;
  // the identity is what separates the two files.
  EXPECT_NE(LoadMotionFile(files, "/robot/other.msf").origin.state.identity, loaded.identity);
}

// The path is kept although no file is there, and the encoding is the default of a new origin,
// because the load returns before it looks at any bytes.
TEST(LoadMotionFileTest, NoFileLoadsAsTextOfAFileThatIsNotThere) {
  FakeFileSystem files;
  files.AddFolder("/robot");
  const LoadedMotion loaded = LoadMotionFile(files, kFile);
  EXPECT_EQ(loaded.text, "");
  EXPECT_FALSE(loaded.failure.has_value());
  EXPECT_EQ(loaded.origin.path, kFile);
  EXPECT_FALSE(loaded.origin.state.existed);
  EXPECT_EQ(loaded.origin.encoding, TextEncoding::kShiftJis);
  EXPECT_EQ(files.ReadCount(kFile), 0);
  // A list position without an entry is text of no file at all.
  EXPECT_EQ(LoadListedMotion({{"walk.msf", kFile}}, 1, files).origin, MotionOrigin());
}

}  // namespace
}  // namespace kanbelogen
