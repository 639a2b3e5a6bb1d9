#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kanbelogen {

/// What the user types on standard input, piece by piece as it comes, for a command that talks
/// with a board while it runs (monitor): the bytes that came within timeoutMs ("" when none
/// did), or nothing at the end of the input (Ctrl+D on a terminal, Ctrl+Z and Enter in a Windows
/// console, the end of a pipe or file).
using TypedInput = std::function<std::optional<std::string>(int timeoutMs)>;

/// Standard input as it is typed; nothing is read before the first call, so that a command that
/// reads standard input whole still finds all of it. Each system has its own:
/// typed_input_posix.cpp (a wait on the descriptor) and typed_input_windows.cpp (a thread of its
/// own that reads from the first call on, which a console's handle needs).
TypedInput StandardInputAsTyped();

}  // namespace kanbelogen
