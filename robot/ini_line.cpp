/*
 * Classifies one line by its first character after blanks, then cuts out name and value as views,
 * so the line's bytes must outlive the result. Section and entry parsing share a search that steps
 * by whole characters.
 */
#include "robot/ini_line.h"

namespace kanbelogen {
namespace {

// The offset of the first character c in text at or after from, walking whole characters;
// npos when there is none.
std::size_t FindCharacter(std::string_view text, char c, std::size_t from, TextEncoding encoding) {
  for (std::size_t index = from; index < text.size();) {
    if (text[index] == c) return index;
    // Stepping by bytes would misread Shift-JIS: "ゾ" is 83 5D, and 5D alone is "]".
    index += CharacterLength(text.substr(index), encoding);
  }
  return std::string_view::npos;
}

std::string_view WithoutEnclosingQuotes(std::string_view value) {
  // A lone quote is both first and last character; without this test it would be stripped to
  // nothing.
  if (value.size() < 2) return value;
  const char first = value.front();
  if ((first == '"' || first == '\'') && value.back() == first) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

IniLine OfKind(IniLineKind kind) {
  IniLine line;
  line.kind = kind;
  return line;
}

IniLine ParseSection(std::string_view text, TextEncoding encoding) {
  const std::size_t close = FindCharacter(text, ']', 1, encoding);
  // The default kind is kOther, so an unclosed "[" starts no section.
  if (close == std::string_view::npos) return {};
  IniLine line;
  line.kind = IniLineKind::kSection;
  line.name = TrimIniBlanks(text.substr(1, close - 1));
  return line;
}

IniLine ParseEntry(std::string_view line, TextEncoding encoding) {
  const std::size_t equals = FindCharacter(line, '=', 0, encoding);
  if (equals == std::string_view::npos) return {};
  IniLine entry;
  entry.kind = IniLineKind::kEntry;
  entry.name = TrimIniBlanks(line.substr(0, equals));
  // Counted in the untrimmed line, so Write can keep everything before it: in " m1 = 12.5 " the
  // "=" is at 4 and valueStart moves from 5 to 6.
  entry.valueStart = equals + 1;
  while (entry.valueStart < line.size() && IsIniBlank(line[entry.valueStart])) ++entry.valueStart;
  entry.value = WithoutEnclosingQuotes(TrimIniBlanks(line.substr(entry.valueStart)));
  return entry;
}

}  // namespace

bool IsIniBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimIniBlanks(std::string_view text) {
  // A blank is never the trail byte of a Shift-JIS character, so trimming bytes is safe.
  while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
  return text;
}

IniLine ParseIniLine(std::string_view line, TextEncoding encoding) {
  const std::string_view text = TrimIniBlanks(line);
  if (text.empty()) return OfKind(IniLineKind::kBlank);
  if (text.front() == ';') return OfKind(IniLineKind::kComment);
  if (text.front() == '[') return ParseSection(text, encoding);
  return ParseEntry(line, encoding);
}

}  // namespace kanbelogen
