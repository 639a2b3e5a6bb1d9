/*
 * Tells whether a path names a sketch and joins the sketch's .ino files into one text.
 * ReadSketchSource turns a folder or a file path into the same pair, main file and folder, and
 * lists the folder only when its name equals the main file's without the extension. It then reads
 * the main file and the sorted tabs in turn, each under its own #line. The first problem met
 * returns a failure, so a partly joined text is not handed out.
 */
#include "cli/sketch_source.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace kanbelogen {
namespace {

/// A source file's bytes beyond this are no sketch that fits a board.
constexpr std::size_t kMaxSketchFileBytes = 4 * 1024 * 1024;

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only ASCII letters change, so the result does not depend on the locale and the bytes of
    // UTF-8 names stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool HasInoExtension(std::string_view name) {
  // More than four characters are asked for, so the bare name ".ino" fails while "a.ino" passes;
  // the name left after cutting the extension is thus never empty.
  return name.size() > 4 && Lowercase(name.substr(name.size() - 4)) == ".ino";
}

/// path without the slashes (or backslashes) that end it.
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

/// Where the last name of path starts.
std::size_t LastNameAt(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

/// The folder path lies in ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t at = LastNameAt(path);
  // "blink.ino" gives 0 and so ".", "/blink.ino" gives 1 and keeps the root "/", and
  // "/s/blink.ino" gives 3 and so "/s".
  if (at == 0) return ".";
  return at == 1 ? path.substr(0, 1) : path.substr(0, at - 1);
}

/// A C string literal of text, for #line.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    // A line break would end the #line directive in the middle of its string, so it is dropped
    // from the name.
    if (c == '\n' || c == '\r') continue;
    quoted += c;
  }
  return quoted + "\"";
}

/// The extensions of files in a sketch folder that the IDE would compile or include beside the
/// .ino files.
bool IsOtherSource(std::string_view name) {
  static constexpr std::array<std::string_view, 9> kExtensions = {".c", ".cpp", ".cc", ".cxx", ".s",
                                                                  ".h", ".hpp", ".hh", ".tpp"};
  const std::string lower = Lowercase(name);
  return std::any_of(kExtensions.begin(), kExtensions.end(),
                     [&](std::string_view extension) { return lower.ends_with(extension); });
}

Failure<SketchSourceProblem> NotASketch(const std::string& path) {
  return {SketchSourceProblem::kNotASketch,
          path + " はスケッチ (NAME.ino か、NAME.ino のあるフォルダ NAME) ではありません。"};
}

}  // namespace

bool IsSketchPath(const std::string& path, FileSystem& files) {
  // The name alone decides here, even when no such file exists; ReadSketchSource looks for the
  // file itself.
  if (HasInoExtension(path)) return true;
  if (!files.IsFolder(path)) return false;
  const std::string folder = WithoutTrailingSeparators(path);
  const std::string name = folder.substr(LastNameAt(folder));
  return !name.empty() && files.IsRegularFile(folder + "/" + name + ".ino");
}

Result<SketchSource, SketchSourceProblem> ReadSketchSource(const std::string& path,
                                                           FileSystem& files) {
  std::string mainFile;
  std::string folder;
  if (files.IsFolder(path)) {
    folder = WithoutTrailingSeparators(path);
    mainFile = folder + "/" + folder.substr(LastNameAt(folder)) + ".ino";
  } else {
    mainFile = path;
    folder = FolderOf(path);
  }
  const std::string mainName = mainFile.substr(LastNameAt(mainFile));
  // The path "/" leaves an empty folder name and so the main name ".ino", which the length rule
  // rejects.
  if (!HasInoExtension(mainName) || !files.IsRegularFile(mainFile)) return NotASketch(path);
  SketchSource sketch;
  sketch.name = mainName.substr(0, mainName.size() - 4);

  // The main file's folder is the sketch's own when it is named after it: the IDE's tabs.
  std::vector<std::string> tabs = {mainFile};
  const std::string folderName =
      WithoutTrailingSeparators(folder).substr(LastNameAt(WithoutTrailingSeparators(folder)));
  if (folderName == sketch.name) {
    const FolderListing listing = files.ListFolder(folder);
    if (listing.error) {
      return Failure<SketchSourceProblem>{
          SketchSourceProblem::kUnreadable,
          "スケッチのフォルダ " + folder + " を読めません: " + ReasonText(*listing.error)};
    }
    std::vector<std::string> others;
    for (const FolderEntry& entry : listing.entries) {
      const bool sources = entry.type == EntryType::kFolder ? Lowercase(entry.name) == "src"
                                                            : IsOtherSource(entry.name);
      if (sources) {
        return Failure<SketchSourceProblem>{
            SketchSourceProblem::kOtherSources,
            "スケッチのフォルダ " + folder + " には " + entry.name +
                " があります。書き込めるのは .ino のファイルだけのスケッチです (ほかのファイル"
                "のあるスケッチは Arduino IDE で書き込んでください)。"};
      }
      if (entry.type == EntryType::kRegularFile && HasInoExtension(entry.name) &&
          entry.name != mainName) {
        others.push_back(entry.path);
      }
    }
    std::sort(others.begin(), others.end());
    tabs.insert(tabs.end(), others.begin(), others.end());
  }
  for (const std::string& tab : tabs) {
    const FileBytes read = files.ReadFile(tab, kMaxSketchFileBytes);
    // A cut-off file counts as a failure, since its first part could compile as a different
    // program. The bound holds for each file, not for their sum.
    if (read.error || read.truncated) {
      return Failure<SketchSourceProblem>{
          SketchSourceProblem::kUnreadable,
          "スケッチのファイル " + tab + " を読めません: " +
              (read.error ? ReasonText(*read.error) : std::string("大きすぎます。"))};
    }
    sketch.text += "#line 1 " + Quoted(tab) + "\n" + read.bytes;
    if (!read.bytes.ends_with('\n')) sketch.text += "\n";
  }
  return sketch;
}

}  // namespace kanbelogen
