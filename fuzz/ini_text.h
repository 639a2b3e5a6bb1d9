#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "robot/ini_document.h"
#include "robot/ini_line.h"

namespace kanbelogen::fuzz {

/// A section name and a key to read.
struct IniProbe {
  std::string section;
  std::string key;
};

/// text in ASCII lower case without the blanks at its ends: how the INI reader compares names.
inline std::string FoldedName(std::string_view text) {
  std::string folded(TrimIniBlanks(text));
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

inline bool SameEntry(const IniProbe& a, const IniProbe& b) {
  return FoldedName(a.section) == FoldedName(b.section) && FoldedName(a.key) == FoldedName(b.key);
}

/// The lines of bytes, each with its end (CR LF, LF, CR or none for the last).
inline std::vector<std::string_view> SplitIniLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    const std::size_t end =
        bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? i + 2 : i + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
    i = end - 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

/// The line without its end.
inline std::string_view LineText(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

/// Every section and key of the file's entries, as probes (at most limit of them), in UTF-8.
inline std::vector<IniProbe> ProbesOfFile(std::string_view bytes, std::size_t limit) {
  const IniDocument document(bytes);
  const TextEncoding encoding = document.encoding();
  std::vector<IniProbe> probes;
  std::string section;
  bool inSection = false;
  for (std::string_view line : SplitIniLines(bytes)) {
    if (probes.size() >= limit) break;
    const IniLine parsed = ParseIniLine(LineText(line), encoding);
    if (parsed.kind == IniLineKind::kSection) {
      section = DecodeBytes(parsed.name, encoding);
      inSection = true;
    } else if (parsed.kind == IniLineKind::kEntry && inSection) {
      probes.push_back({section, DecodeBytes(parsed.name, encoding)});
    }
  }
  return probes;
}

/// The lines of before and after (each with its end, as SplitIniLines gives them) that differ
/// once their longest common run of leading and trailing lines is cut away: what an edit removed
/// and what it put in their place. A line whose end changed counts as changed, so a lone CR that
/// came to read as CR LF with the LF after it shows as the lines it joined.
struct ChangedLines {
  std::vector<std::string_view> removed;
  std::vector<std::string_view> added;
};

inline ChangedLines LinesChanged(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> old = SplitIniLines(before);
  const std::vector<std::string_view> now = SplitIniLines(after);
  std::size_t prefix = 0;
  while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
         old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
    ++suffix;
  }
  return {{old.begin() + static_cast<std::ptrdiff_t>(prefix),
           old.end() - static_cast<std::ptrdiff_t>(suffix)},
          {now.begin() + static_cast<std::ptrdiff_t>(prefix),
           now.end() - static_cast<std::ptrdiff_t>(suffix)}};
}

}  // namespace kanbelogen::fuzz
