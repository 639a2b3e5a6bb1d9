#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "arduino/program_call.h"
#include "result/result.h"

namespace kanbelogen {

/// How a program of the build or the upload ended.
struct ProgramOutcome {
  /// Why a runner's watchdog ended a program that writes a board (it is then also killed).
  enum class Watchdog {
    kNone,
    kNoAnswer,  ///< it had not begun to write the board after the time a board takes to answer
    kStalled,   ///< it wrote nothing for watchdogSeconds
  };

  /// The program could not be started; startError is the errno (ENOENT: not installed).
  bool started = true;
  int startError = 0;
  int exitCode = 0;     ///< meaningful when started and not killed
  bool killed = false;  ///< ended by a signal (or cancelled)
  std::string output;   ///< what it wrote to standard output and standard error
  Watchdog watchdog = Watchdog::kNone;
  int watchdogSeconds = 0;  ///< the time the watchdog waited

  bool Succeeded() const { return started && !killed && exitCode == 0; }
};

/// What went wrong, for a message and for tests.
enum class FailureKind {
  kToolMissing,     ///< a program of the toolchain, or avrdude, is not installed
  kLibraryMissing,  ///< avr-libc's headers are missing
  kPortMissing,
  kPortBusy,
  kPortPermission,  ///< the user may not open the port (not in the dialout group)
  kBoardNotAnswering,
  kWrongBoard,  ///< a chip answered, but not the board's chip
  kTooLarge,
  kBuildError,   ///< the compiler or linker refused the sketch or the core
  kUploadError,  ///< avrdude failed otherwise
  /// avrdude ended as if it had succeeded but did not report the flash written and verified:
  /// it listed something, or did nothing, instead.
  kUploadUnconfirmed,
  kCancelled,
  kCoreMissing,    ///< the installed core lacks the sources of the board's core
  kCannotUpload,   ///< the board has no boot loader that a serial port reaches
  kUnsafeValue,    ///< a value of boards.txt that avrdude would read as another option
  kNoPoses,        ///< the motion has no pose line, so no sketch plays it
  kValueNotAByte,  ///< a table value does not fit a byte
  kFolderFailure,  ///< the build folder or the sketch in it cannot be written
  kToolStalled,    ///< avrdude wrote nothing for so long that its runner ended it
};

/// A failure of the board side: its kind and the Japanese message for the user, one or more
/// lines separated by LF.
using ToolFailure = Failure<FailureKind>;

/// Why call, run with outcome, failed. port is the serial port of an upload (for the message);
/// boardName names the board the sketch was built for. REQUIRES: !outcome.Succeeded().
ToolFailure ClassifyFailure(const ProgramCall& call, const ProgramOutcome& outcome,
                            std::string_view port, std::string_view boardName);

/// Why a serial port did not open, from what the system or a program said of it ("No such file
/// or directory", "Permission denied", "Device or resource busy"): a missing port, one the user
/// may not open or one another program holds, each with its message; nothing for another reason.
std::optional<ToolFailure> PortOpenFailure(std::string_view reason, std::string_view port);

/// Why an upload failed, from what avrdude (or the opening of the port) said.
ToolFailure ClassifyUploadOutput(std::string_view output, std::string_view port,
                                 std::string_view boardName);

/// True when avrdude's output reports the flash both written and verified, with the same number
/// of bytes ("avrdude: 924 bytes of flash written", "avrdude: 924 bytes of flash verified"): what
/// a listing of programmers or parts, or a run that reads nothing, never prints.
bool AvrdudeConfirmsWrite(std::string_view output);

/// The failure of an avrdude that exited 0 without AvrdudeConfirmsWrite: its last lines follow.
ToolFailure UnconfirmedUploadFailure(std::string_view output);

/// True when a linker's output says that the program does not fit the chip's memory regions.
bool LinkerSaysTooLarge(std::string_view output);

/// The Debian package that installs program (avr-gcc, avr-g++, avr-gcc-ar: gcc-avr; avr-ar,
/// avr-size, avr-objcopy: binutils-avr; avrdude), or empty for a program no package is known for.
std::string_view PackageOf(std::string_view program);

/// The message for a missing Arduino AVR core at folder.
std::string CoreMissingMessage(std::string_view folder);

}  // namespace kanbelogen
