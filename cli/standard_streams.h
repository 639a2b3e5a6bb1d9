#pragma once

// The process's standard streams as the command line uses them: standard input read whole with a
// bound, standard output and standard error written whole. Nothing is buffered here, and every
// call says whether the system took or gave everything.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "robot/file_system.h"

namespace kanbelogen {

/// Why a standard stream could not be used.
struct StreamError {
  bool closed = false;  ///< the stream was closed when the program started
  int systemError = 0;  ///< the system's error number (errno) otherwise
};

/// The reason of error as a Japanese sentence for the user ("標準出力が閉じています。" is not
/// it: the caller names the stream), such as "閉じています。" or "ディスクの空き容量が不足して
/// います。".
std::string StreamErrorText(const StreamError& error);

/// Makes the descriptors of the three standard streams valid before the program opens any file:
/// one that is closed is opened on the null device, so that no file the program opens takes its
/// number and is read or written as a standard stream, and it is remembered as closed: reading
/// or writing it then fails with StreamError::closed. All three carry bytes unchanged from then
/// on (on Windows the C runtime would add CR to the texts' own CR LF line ends). Call once,
/// first.
void GuardStandardStreams();

/// Standard input read to its end, or why not.
struct StandardInput {
  std::string bytes;      ///< what was read, never more than the bound
  bool tooLarge = false;  ///< more bytes followed the bound; reading stopped there
  std::optional<StreamError> error;
};

/// The file standard input reads from, when that is a regular file (a redirection from a file),
/// so that a command can refuse to overwrite it; std::nullopt otherwise.
std::optional<FileIdentity> StandardInputIdentity();

/// Reads standard input to its end, holding at most maxBytes bytes (and no more memory for them):
/// a longer input stops with tooLarge, the rest left unread. A failed read (a folder or a closed
/// stream as input) sets error.
StandardInput ReadStandardInput(std::size_t maxBytes);

/// The stream a text is written to.
enum class OutputStream { kStandardOutput, kStandardError };

/// Writes all of text to stream; the failure when the system did not take all of it. An empty
/// text is no write and never fails. A file or a pipe gets text's bytes unchanged; a Windows
/// console gets its characters (WriteConsoleW), which it shows whatever its code page.
std::optional<StreamError> WriteStandardStream(OutputStream stream, std::string_view text);

/// True when stream is a terminal (on Windows, a console), where a progress line may be redrawn
/// in place; false for a file, a pipe or a closed stream.
bool IsTerminal(OutputStream stream);

/// Closes stream after its last write, so that a failure that the system reports only when the
/// stream is closed (a file on a full or gone network disk) is seen; the failure.
std::optional<StreamError> CloseStandardStream(OutputStream stream);

}  // namespace kanbelogen
