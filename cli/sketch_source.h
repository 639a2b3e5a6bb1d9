#pragma once

#include <string>

#include "result/result.h"
#include "robot/file_system.h"

namespace kanbelogen {

/// Why a sketch of the user's could not be read for upload.
enum class SketchSourceProblem {
  kNotASketch,    ///< no FILE.ino, nor a folder NAME holding NAME.ino
  kOtherSources,  ///< the folder holds sources the build does not take (.cpp, .h, src/ ...)
  kUnreadable,    ///< a file of it could not be read, or is too large to be a sketch
};

/// A sketch as upload builds it: its name and its text, the tabs joined as the Arduino IDE joins
/// them.
struct SketchSource {
  std::string name;  ///< NAME of NAME.ino
  std::string text;
};

/// True when path names what `upload` takes as a sketch rather than motions: a file whose name
/// ends in ".ino" (in any case), or a folder NAME that holds NAME.ino.
bool IsSketchPath(const std::string& path, FileSystem& files);

/// The sketch at path (see IsSketchPath), read through files. The main .ino comes first, then,
/// when it lies in the folder named after it, the folder's other .ino files (its tabs) in the
/// order of their names, as the IDE joins them; each starts with a #line that names its file,
/// so that the compiler's messages point into the user's own files. A sketch folder that also
/// holds C or C++ sources, headers or a src folder is refused (kOtherSources): the build
/// compiles the one joined .ino. Each message is the exact text the user is shown.
Result<SketchSource, SketchSourceProblem> ReadSketchSource(const std::string& path,
                                                           FileSystem& files);

}  // namespace kanbelogen
