#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "robot/file_error.h"
#include "robot/file_system.h"
#include "robot/robot_folder_state.h"

namespace kanbelogen {

/// At most this many lines of a motion file are loaded.
inline constexpr int kMotionLineLimit = 256;
/// The loaded lines of a motion file must lie within its first this many bytes.
inline constexpr std::size_t kMotionByteLimit = 8 * 1024 * 1024;

/// Title of the message box that reports a failed load (the application's title).
inline constexpr std::string_view kLoadFailureTitle = "Kanbelogen";

/// The window's operations that the motion file loading uses. The window implements them; tests
/// record them.
class MotionLoadingWindow {
 public:
  virtual ~MotionLoadingWindow() = default;

  /// Replaces the whole text of txtMotion (UTF-8, lines ended by CR LF).
  virtual void SetMotionText(const std::string& text) = 0;
  /// Shows a modal message box with one OK button and no icon; returns once it is closed.
  virtual void ShowMessage(const std::string& text, const std::string& title) = 0;
  /// The number of entries of Combo1.
  virtual int ListCount() const = 0;
  /// The position, counted from 0, of the selected entry of Combo1; -1 when none is selected.
  virtual int ListPosition() const = 0;
};

/// What reading a motion file gave: its first lines, and why reading stopped early.
struct MotionFileText {
  /// The first 256 lines at most, decoded to UTF-8, each followed by CR LF. A line ends at
  /// CR LF, LF or CR. After a failure: the whole lines read before it.
  std::string text;
  /// Set when the file could not be read to its 256th line or its end.
  std::optional<FileError> error;
};

/// Reads the start of the motion file at path. A path that names no regular file (empty,
/// missing, a folder) gives the empty text and no error. A file whose 256 first lines do not end
/// within kMotionByteLimit bytes fails with MotionFileTooLargeError(). Never throws.
MotionFileText ReadMotionFile(FileSystem& fileSystem, const std::string& path);

/// The failure of a file whose first 256 lines run past kMotionByteLimit bytes.
FileError MotionFileTooLargeError();

/// The text of the box that reports a failed load: "下記のエラーが発生しました。", CR LF and
/// error's description.
std::string LoadFailureMessage(const FileError& error);

/// Loads the motion file at FullPathFileName into txtMotion: empties the box, then sets it to
/// the file's first lines; after a failure the box keeps the lines read and the failure is
/// shown with LoadFailureMessage and kLoadFailureTitle.
void LoadMotion(std::string FullPathFileName, MotionLoadingWindow& window, FileSystem& fileSystem);

/// The selection handler of Combo1: with an empty list does nothing; otherwise loads entry k of
/// state.mstrMotionFile, k being the list's current position. A position without an entry loads
/// as the empty path (the box is emptied, nothing is read).
void LoadSelectedMotion(const RobotFolderState& state, MotionLoadingWindow& window,
                        FileSystem& fileSystem);

}  // namespace kanbelogen
