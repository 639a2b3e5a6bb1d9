#pragma once

// The system calls that the standard streams (cli/standard_streams.cpp) are built from. Each
// platform has its own: standard_stream_platform_posix.cpp and
// standard_stream_platform_windows.cpp. Failing calls leave their reason in errno, as the C library
// does.

#include <cstddef>
#include <optional>
#include <string_view>

#include "robot/file_system.h"

namespace kanbelogen::standard_stream_platform {

/// True when the descriptor fd is open.
bool IsOpen(int fd);
/// Opens the null device for reading and writing; the descriptor, or -1.
int OpenNullDevice();
/// Makes to a copy of from, as dup2 does; -1 on failure.
int MoveDescriptor(int from, int to);
/// Closes fd; 0, or -1 on failure.
int CloseDescriptor(int fd);

/// Makes the standard descriptors carry bytes as they are: on Windows the C runtime would
/// otherwise turn "\n" into CR LF on output and stop reading input at a Ctrl+Z.
void CarryRawBytes();

/// The file fd reads from or writes to, when that is a regular file; std::nullopt otherwise.
/// The identity is the one the machine file system (RealFileSystem) gives the same file.
std::optional<FileIdentity> RegularFileIdentity(int fd);

/// The size of the regular file that fd reads from; 0 for anything else (a pipe, a terminal).
std::size_t RegularFileSize(int fd);

/// True when fd is a terminal: a POSIX terminal, or a Windows console.
bool IsTerminal(int fd);

/// Asks the system to give the memory from data to data + size its pages now, in one call,
/// instead of one fault for each page as it is first written: a hint, which a system without
/// such a call (or refusing it) ignores. The memory's contents do not change.
void PrepareMemory(char* data, std::size_t size);

/// Reads up to size bytes from fd; the count, 0 at the end, -1 on failure.
long long ReadSome(int fd, char* buffer, std::size_t size);

/// Writes all of text, UTF-8, to fd; 0, or the errno of the failure. Where fd is a terminal
/// whose system wants characters instead of bytes (a Windows console, which would show UTF-8
/// bytes in its own code page), it gets text's characters; everything else (a file, a pipe, a
/// POSIX terminal) gets text's bytes unchanged.
int WriteAll(int fd, std::string_view text);

}  // namespace kanbelogen::standard_stream_platform
