#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/result.h"
#include "robot/code_page.h"
#include "robot/file_error.h"
#include "robot/file_system.h"
#include "robot/folder_intake.h"
#include "robot/motion_origin.h"

namespace kanbelogen {

/// At most this many lines of a motion file are loaded.
inline constexpr int kMotionLineLimit = 256;
/// The loaded lines of a motion file must lie within its first this many bytes.
inline constexpr std::size_t kMotionByteLimit = 8 * 1024 * 1024;
/// At most this many bytes of a motion file are read when it is loaded for editing: the whole
/// file, for its lines after the loaded ones, which a save writes back.
inline constexpr std::size_t kSavedMotionByteLimit = std::size_t{64} << 20;

/// What reading a motion file gave: its first lines, and why reading stopped early.
struct MotionFileText {
  /// The first 256 lines at most, decoded to UTF-8, each followed by CR LF. A line ends at
  /// CR LF, LF or CR. After a failure: the whole lines read before it.
  std::string text;
  /// Set when the file could not be read to its 256th line or its end.
  std::optional<FileError> error;
  /// The encoding in which saving writes the text back: MotionFileEncoding of the bytes read.
  TextEncoding encoding = TextEncoding::kShiftJis;
  /// True when the file, read without a failure, holds more after its 256th line end: lines the
  /// load leaves out.
  bool linesLeftOut = false;
};

/// The encoding of a motion file's bytes, as saving keeps it: UTF-8 with a byte-order mark when
/// they start with one; otherwise the encoding that its loaded lines are decoded in when they
/// hold a character beyond ASCII, else that of the bytes after them; Shift-JIS, the robot's
/// tools' encoding, for bytes of ASCII alone.
TextEncoding MotionFileEncoding(std::string_view bytes);

/// Where the lines that loading takes end in a motion file's bytes: the first 256 lines at most,
/// a line ending at CR LF, LF or CR. A last line without a terminator counts only when bytes hold
/// the file's whole end (complete).
struct LoadedLines {
  std::size_t end = 0;  ///< the offset just past the last loaded line's terminator
  int count = 0;
};
LoadedLines FindLoadedLines(std::string_view bytes, bool complete);

/// text with every line end (CR LF, LF or CR) written as CR LF, and a last line without one
/// ended with CR LF as well; the empty text stays empty.
std::string WithCrLfLineEnds(std::string_view text);

/// Reads the start of the motion file at path. A path that names no regular file (empty,
/// missing, a folder) gives the empty text and no error. A file whose 256 first lines do not end
/// within kMotionByteLimit bytes fails with MotionFileTooLargeError(). Never throws.
MotionFileText ReadMotionFile(FileSystem& fileSystem, const std::string& path);

/// The failure of a file whose first 256 lines run past kMotionByteLimit bytes.
FileError MotionFileTooLargeError();

/// The message that reports a failed load: "下記のエラーが発生しました。", CR LF and error's
/// description.
std::string LoadFailureMessage(const FileError& error);

/// Reads the motion file at position of the motion list as ReadMotionFile reads its path, without
/// a look at the path before it is opened: the folder's listing found a regular file there. A
/// position without an entry (after a failed drop the list may show entries without files), and
/// an entry whose file is no regular file any more, give the empty text and no error.
MotionFileText ReadListedMotion(const std::vector<MotionEntry>& motions, int position,
                                FileSystem& fileSystem);

/// Why loading a motion file into the motion box stopped early; the box keeps the lines read.
enum class MotionLoadFailure {
  kUnreadable,  ///< a read failed before the 256th line or the file's end
  kTooLarge,    ///< the first 256 lines run past kMotionByteLimit bytes
};

/// A motion file loaded for editing: the text for the motion box and what a save needs.
struct LoadedMotion {
  /// As ReadMotionFile gives it: the first 256 lines at most, UTF-8, each ended by CR LF.
  std::string text;
  /// The file, its encoding, its lines after the loaded ones and its state on the disk.
  MotionOrigin origin;
  /// Set when the text stops early; its message is LoadFailureMessage's.
  std::optional<Failure<MotionLoadFailure>> failure;
};

/// Why the lines after the loaded ones of a file larger than kSavedMotionByteLimit are unknown.
inline constexpr std::string_view kRestTooLargeDescription =
    "元のファイルが64MBを超えているため、257行目からの行を残せません。";
/// Why they are unknown when the file could not be read to its end.
inline constexpr std::string_view kRestUnreadDescription =
    "元のファイルを最後まで読み込めなかったため、読み込めなかった行を残せません。";

/// Loads the motion file at path into the motion box, reading it once and whole (at most
/// kSavedMotionByteLimit bytes): the text as ReadMotionFile gives it, and its origin: path, the
/// encoding MotionFileEncoding gives for all of its bytes, the bytes after the loaded lines
/// (unknown, with the reason, for a file too large or not read to its end), and its state. A
/// path that names no regular file gives the empty text and the origin of a file that is not
/// there. Never throws.
LoadedMotion LoadMotionFile(FileSystem& fileSystem, const std::string& path);

/// Loads the motion file at position of the motion list, as choosing that entry does; a
/// position without an entry loads the empty path, which is text of no file.
LoadedMotion LoadListedMotion(const std::vector<MotionEntry>& motions, int position,
                              FileSystem& fileSystem);

}  // namespace kanbelogen
