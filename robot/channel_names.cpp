#include "robot/channel_names.h"

#include <optional>
#include <vector>

#include "robot/code_page.h"
#include "robot/folder_intake.h"
#include "robot/ini_file_reading.h"
#include "robot/ini_line.h"

namespace kanbelogen {
namespace {

/// A file's lines without their ends: CR LF, LF and CR each end one.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != '\r' && bytes[at] != '\n') continue;
    lines.push_back(bytes.substr(start, at - start));
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
    start = at + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

/// The channel a key names: "M0" to "M19" as the intake spells them; -1 for any other key.
int ChannelOfKey(std::string_view key) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (SameName(key, "M" + std::to_string(channel))) return channel;
  }
  return -1;
}

/// The comment after an entry's value: what follows a ";" that comes after a blank.
std::optional<std::string_view> TrailingComment(std::string_view value, TextEncoding encoding) {
  for (std::size_t at = 0; at < value.size();) {
    if (value[at] == ';' && at > 0 && IsIniBlank(value[at - 1])) {
      return TrimIniBlanks(value.substr(at + 1));
    }
    at += CharacterLength(value.substr(at), encoding);
  }
  return std::nullopt;
}

std::string_view CommentText(std::string_view line) {
  const std::string_view text = TrimIniBlanks(line);
  return TrimIniBlanks(text.substr(1));  // after the ";"
}

/// The names section gives its channels' entries; empty where it gives none.
std::array<std::string, kChannelCount> NamesInSection(const std::vector<std::string_view>& lines,
                                                      std::string_view section,
                                                      TextEncoding encoding) {
  std::array<std::string, kChannelCount> names;
  // The first entry of a key is the one read.
  std::array<bool, kChannelCount> seen{};
  bool inSection = false;
  std::optional<std::string_view> commentAbove;
  for (std::string_view line : lines) {
    const IniLine parsed = ParseIniLine(line, encoding);
    if (parsed.kind == IniLineKind::kSection) {
      // Only the first section of the name is read, as for the values.
      if (inSection) break;
      inSection = SameName(parsed.name, section);
      commentAbove.reset();
      continue;
    }
    if (!inSection) continue;
    if (parsed.kind == IniLineKind::kComment) {
      commentAbove = CommentText(line);
      continue;
    }
    if (parsed.kind == IniLineKind::kEntry) {
      const int channel = ChannelOfKey(parsed.name);
      if (channel >= 0 && !seen[channel]) {
        seen[channel] = true;
        const std::optional<std::string_view> trailing =
            TrailingComment(line.substr(parsed.valueStart), encoding);
        const std::optional<std::string_view> comment = trailing ? trailing : commentAbove;
        if (comment && !comment->empty()) names[channel] = DecodeBytes(*comment, encoding);
      }
    }
    commentAbove.reset();
  }
  return names;
}

}  // namespace

std::array<std::string, kChannelCount> ChannelNames(const IniDocument& ini) {
  const std::string bytes = ini.Bytes();
  const TextEncoding encoding = ini.encoding();
  std::string_view text = bytes;
  // A byte-order mark is no part of the first line.
  if (encoding == TextEncoding::kUtf8WithBom && text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  const std::vector<std::string_view> lines = LinesOf(text);
  std::array<std::string, kChannelCount> names =
      NamesInSection(lines, kHomePositionSection, encoding);
  const std::array<std::string, kChannelCount> directionNames =
      NamesInSection(lines, kDirectionSection, encoding);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (names[channel].empty()) names[channel] = directionNames[channel];
    if (names[channel].empty()) names[channel] = "M" + std::to_string(channel);
  }
  return names;
}

std::array<std::string, kChannelCount> ReadChannelNames(FileSystem& fileSystem,
                                                        const std::string& path) {
  const IniFileReading reading = ReadIniFile(fileSystem, path);
  return ChannelNames(reading.document ? *reading.document : IniDocument(std::string_view()));
}

}  // namespace kanbelogen
