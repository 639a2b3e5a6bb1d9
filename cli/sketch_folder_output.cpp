/*
 * Picks a name for a sketch and writes its text into a folder of the same name. The name comes
 * from --name, the kind of sketch or the input path, and serves twice: for "out/" and "walk" the
 * file is out/walk/walk.ino. Checks and writes run in order, and the first failure ends the run
 * with its message.
 */
#include "cli/sketch_folder_output.h"

#include "arduino/terminal_text.h"
#include "robot/file_error.h"
#include "robot/output_file.h"
#include "sketch/sketch_options.h"

namespace kanbelogen {
namespace {

/// path without the separators at its end, but a root's.
std::string_view WithoutTrailingSeparators(std::string_view path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
  return path;
}

/// The last part of path ("walk.msf" of "robot/walk.msf", "robot" of "robot/").
std::string_view LastPart(std::string_view path) {
  // Without this, "robot/" would give an empty last part.
  path = WithoutTrailingSeparators(path);
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

int Fail(Terminal& terminal, const std::string& message) {
  // The message can hold a path from the command line, so it is made visible before it reaches the
  // terminal.
  terminal.standardError += "kanbelogen: " + VisibleOnTerminal(message) + "\n";
  return kExitFailure;
}

}  // namespace

std::string OutputSketchName(const ConvertArguments& arguments, SketchKind kind) {
  if (arguments.sketchName) return *arguments.sketchName;
  switch (kind) {
    case SketchKind::kBridge:
      return "bridge";
    case SketchKind::kLibrary: {
      const std::string_view folder = LastPart(arguments.file);
      // With more than one input no single folder can name the library.
      return arguments.moreFiles.empty() && IsSketchIdentifier(folder) ? std::string(folder)
                                                                       : "library";
    }
    case SketchKind::kMotion:
      break;
  }
  std::string_view stem = LastPart(arguments.file);
  // Only the last dot cuts: "walk.msf" leaves "walk", and ".msf" leaves an empty stem. The check
  // below then decides between the stem and "motion".
  if (const std::size_t dot = stem.rfind('.'); dot != std::string_view::npos) {
    stem = stem.substr(0, dot);
  }
  return arguments.file != "-" && IsSketchIdentifier(stem) ? std::string(stem) : "motion";
}

int WriteSketchFolder(const ConvertArguments& arguments, SketchKind kind, std::string_view text,
                      const std::vector<FileIdentity>& inputs, Terminal& terminal,
                      FileSystem& fileSystem) {
  const std::string name = OutputSketchName(arguments, kind);
  const std::string folder =
      std::string(WithoutTrailingSeparators(*arguments.outputDir)) + "/" + name;
  const std::string path = folder + "/" + name + ".ino";
  // Comes before the folder is made, so a refusal leaves the disk as it was.
  if (!arguments.force && fileSystem.IsRegularFile(path)) {
    return Fail(terminal, path + " はすでにあります。上書きするには --force を指定してください。");
  }
  if (const auto created = fileSystem.CreateFolder(folder); !created) {
    return Fail(terminal,
                "フォルダを作れません: " + folder + " (" + ReasonText(created.failure()) + ")");
  }
  // Passing inputs along keeps the sketch from replacing a file it was made from, even with
  // --force.
  if (const auto written = WriteOutputFile(fileSystem, path, text, inputs); !written) {
    return Fail(terminal, path + ": " + written.failure().message);
  }
  terminal.standardError += "スケッチを保存しました: " + VisibleOnTerminal(path) + "\n";
  return kExitSuccess;
}

}  // namespace kanbelogen
