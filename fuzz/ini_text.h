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

/// Counts the line ends in text: CR LF, LF and a lone CR each count once.
inline std::size_t LineEndCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++count;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++count;
  }
  return count;
}

/// The parts of before and after that differ once their longest common start and end are cut
/// away. The common start never ends between the CR and the LF of a line end: removing the
/// second of two equal lines "x\r\n" would otherwise show as the LF of one line end and the CR
/// of the next, two line ends where one line went.
inline std::pair<std::string_view, std::string_view> ChangedMiddle(std::string_view before,
                                                                   std::string_view after) {
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
    ++prefix;
  }
  const auto startsWithLineFeed = [prefix](std::string_view text) {
    return prefix < text.size() && text[prefix] == '\n';
  };
  if (prefix > 0 && before[prefix - 1] == '\r' &&
      (startsWithLineFeed(before) || startsWithLineFeed(after))) {
    --prefix;
  }
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  return {before.substr(prefix, before.size() - prefix - suffix),
          after.substr(prefix, after.size() - prefix - suffix)};
}

}  // namespace kanbelogen::fuzz
