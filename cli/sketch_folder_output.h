#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// What a sketch written with --output-dir is: one motion's, a library of several, or the bridge.
enum class SketchKind { kMotion, kLibrary, kBridge };

/// The NAME of DIR/NAME/NAME.ino, as the window names a sketch: --name when given; else the
/// motion file's name without its extension (a library: the robot folder's name) when it can name
/// a sketch (IsSketchIdentifier), otherwise "motion" (standard input too) or "library"; "bridge"
/// for the bridge.
std::string OutputSketchName(const ConvertArguments& arguments, SketchKind kind);

/// Writes text as DIR/NAME/NAME.ino for --output-dir DIR, making the folder DIR/NAME (and DIR)
/// when missing, and tells the path on standard error ("スケッチを保存しました: PATH"). A sketch
/// that is there already is replaced only with --force; otherwise, and when the folder cannot be
/// made or the file cannot be written (WriteOutputFile, never over one of inputs), the reason is
/// on standard error and nothing is changed. Returns the exit status: 0, or 1 on a failure.
/// REQUIRES: arguments.outputDir.
int WriteSketchFolder(const ConvertArguments& arguments, SketchKind kind, std::string_view text,
                      const std::vector<FileIdentity>& inputs, Terminal& terminal,
                      FileSystem& fileSystem);

}  // namespace kanbelogen
