#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace kanbelogen {

/// The kinds of motion script line, told by the first character alone (ignoring case).
enum class LineKind {
  kPose,     ///< "0" to "9": pose fields
  kDigital,  ///< "D": digital fields
  kCommand,  ///< "W" or "S": W and S fields
  kEnd,      ///< "E": ends the script for every reader
  kTitle,    ///< ";" on line 0 only: the title is everything after it
  kIgnored,  ///< any other first character, or none
};

/// A script holds at most this many lines (indexes 0 to 32766); no reader goes past it.
inline constexpr std::size_t kLineLimit = 32767;

/// Splits a script into lines at every CR LF pair; a lone CR or LF stays in its line. The empty
/// text has no lines; a text ending in CR LF has an empty last line. At most `limit` lines are
/// returned (the rest of the text is not scanned). The views point into `text`.
std::vector<std::string_view> SplitScriptLines(
    std::string_view text, std::size_t limit = std::numeric_limits<std::size_t>::max());

/// True when `c` equals the ASCII upper-case letter `upper` ignoring case.
inline bool IsLetter(char c, char upper) {
  return c == upper || c == upper + ('a' - 'A');
}

/// The kind of the line at `lineIndex` whose text is `line`.
inline LineKind ClassifyLine(std::string_view line, std::size_t lineIndex) {
  if (line.empty()) return LineKind::kIgnored;
  const char first = line.front();
  if (first >= '0' && first <= '9') return LineKind::kPose;
  if (IsLetter(first, 'D')) return LineKind::kDigital;
  if (IsLetter(first, 'W') || IsLetter(first, 'S')) return LineKind::kCommand;
  if (IsLetter(first, 'E')) return LineKind::kEnd;
  if (first == ';' && lineIndex == 0) return LineKind::kTitle;
  return LineKind::kIgnored;
}

/// Calls `visit(field)` for each field of `line` split at every "," (fields are not trimmed; an
/// empty line has one empty field). Stops early and returns false when `visit` returns false.
template <typename Visit>
bool ForEachField(std::string_view line, Visit&& visit) {
  // Fields are short, so a plain scan beats a library search per field; visit is called from one
  // place, the line's end being a field's end too, so that the compiler writes it into the loop.
  const char* begin = line.data();
  const char* const end = begin + line.size();
  for (const char* at = begin;; ++at) {
    if (at != end && *at != ',') continue;
    if (!visit(std::string_view(begin, static_cast<std::size_t>(at - begin)))) return false;
    if (at == end) return true;
    begin = at + 1;
  }
}

}  // namespace kanbelogen
