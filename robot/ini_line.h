#pragma once

#include <cstddef>
#include <string_view>

#include "robot/code_page.h"

namespace kanbelogen {

/// What one line of an INI file is.
enum class IniLineKind {
  kBlank,    ///< nothing but blanks
  kComment,  ///< its first character after blanks is ";"
  kSection,  ///< "[name]": starts a section
  kEntry,    ///< "key=value"
  kOther,    ///< anything else; ignored when reading
};

/// One line of an INI file. The texts are views into the line's bytes, in the file's encoding.
struct IniLine {
  IniLineKind kind = IniLineKind::kOther;
  /// Section name or key, blanks around it dropped.
  std::string_view name;
  /// Entry value: blanks around it dropped, then one enclosing pair of matching double or
  /// single quotes.
  std::string_view value;
  /// Offset in the line where the entry's text after "=" and the blanks after it begins.
  std::size_t valueStart = 0;
};

/// Reads one line of an INI file, given without its line end, in encoding. A section line is
/// "[" after blanks and the name up to the first "]" (what follows it is ignored); an entry is
/// the key up to the first "=" and the value after it. Characters are walked whole, so a
/// Shift-JIS trail byte is never taken for "]" or "=".
IniLine ParseIniLine(std::string_view line, TextEncoding encoding);

/// True for the blanks that INI lines drop around names and values: space and tab.
bool IsIniBlank(char c);

/// text without the blanks at its start and end.
std::string_view TrimIniBlanks(std::string_view text);

}  // namespace kanbelogen
