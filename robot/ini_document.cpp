#include "robot/ini_document.h"

#include <algorithm>
#include <utility>

#include "robot/ini_line.h"

namespace kanbelogen {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Where the next CR or LF is, from start; npos when none follows.
std::size_t FindLineBreak(std::string_view bytes, std::size_t start) {
  for (std::size_t i = start; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') return i;
  }
  return std::string_view::npos;
}

// A lone CR read against a following LF is one CR LF line end: a line ended by a lone CR must
// never come to stand before a blank line ended by LF, or the two lines would read as one.
bool EndsWithLoneCr(std::string_view end) {
  return end == "\r";
}

bool StartsWithLineFeed(std::string_view text, std::string_view end) {
  return text.empty() && end == "\n";
}

bool NeedsQuotes(std::string_view value) {
  if (value.empty()) return false;
  if (IsIniBlank(value.front()) || IsIniBlank(value.back())) return true;
  const char first = value.front();
  return value.size() >= 2 && (first == '"' || first == '\'') && value.back() == first;
}

}  // namespace

IniDocument::IniDocument(std::string_view bytes) {
  const TextEncoding detected = DetectEncoding(bytes);
  if (detected == TextEncoding::kUtf8WithBom) {
    byteOrderMark_ = kByteOrderMark;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  encoding_ = detected;
  if (detected == TextEncoding::kUtf8 && IsAscii(bytes)) encoding_ = TextEncoding::kShiftJis;

  lines_.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t breakAt = FindLineBreak(bytes, start);
    if (breakAt == std::string_view::npos) {
      lines_.push_back({std::string(bytes.substr(start)), ""});
      break;
    }
    const bool crLf =
        bytes[breakAt] == '\r' && breakAt + 1 < bytes.size() && bytes[breakAt + 1] == '\n';
    const std::size_t endLength = crLf ? 2 : 1;
    lines_.push_back({std::string(bytes.substr(start, breakAt - start)),
                      std::string(bytes.substr(breakAt, endLength))});
    start = breakAt + endLength;
  }
  for (const Line& line : lines_) {
    if (line.end.empty()) continue;
    lineEnd_ = line.end;
    break;
  }
}

bool IniDocument::NameMatches(std::string_view bytes, std::string_view wanted) const {
  if (IsAscii(bytes)) return EqualsIgnoringCase(bytes, wanted);
  return EqualsIgnoringCase(DecodeBytes(bytes, encoding_), wanted);
}

std::size_t IniDocument::FindSection(std::string_view section) const {
  const std::string_view wanted = TrimIniBlanks(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const IniLine line = ParseIniLine(lines_[i].text, encoding_);
    if (line.kind == IniLineKind::kSection && NameMatches(line.name, wanted)) return i;
  }
  return kNotFound;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    if (ParseIniLine(lines_[i].text, encoding_).kind == IniLineKind::kSection) return i;
  }
  return lines_.size();
}

std::size_t IniDocument::FindEntry(std::size_t header, std::string_view key) const {
  const std::string_view wanted = TrimIniBlanks(key);
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const IniLine line = ParseIniLine(lines_[i].text, encoding_);
    if (line.kind == IniLineKind::kEntry && NameMatches(line.name, wanted)) return i;
  }
  return kNotFound;
}

std::optional<std::string> IniDocument::Read(std::string_view section, std::string_view key,
                                             std::size_t maxBytes) const {
  const std::size_t header = FindSection(section);
  if (header == kNotFound) return std::nullopt;
  const std::size_t entry = FindEntry(header, key);
  if (entry == kNotFound) return std::nullopt;
  const IniLine line = ParseIniLine(lines_[entry].text, encoding_);
  // A value is handed over as a C string, so it ends at its first NUL.
  const std::string_view value = line.value.substr(0, line.value.find('\0'));
  return DecodeBytes(CutAtCharacter(value, encoding_, maxBytes), encoding_);
}

bool IniDocument::CanWrite(std::string_view section, std::string_view key, std::string_view value) {
  if (HoldsLineBreakOrNul(section) || HoldsLineBreakOrNul(key) || HoldsLineBreakOrNul(value)) {
    return false;
  }
  if (section.find(']') != std::string_view::npos) return false;
  if (key.find('=') != std::string_view::npos) return false;
  const std::string_view trimmedKey = TrimIniBlanks(key);
  return !trimmedKey.starts_with(';') && !trimmedKey.starts_with('[');
}

std::string IniDocument::Encode(std::string_view text) const {
  // Lines never carry the byte-order mark; only the file's start does.
  const TextEncoding lineEncoding =
      encoding_ == TextEncoding::kShiftJis ? TextEncoding::kShiftJis : TextEncoding::kUtf8;
  return EncodeFileText(text, lineEncoding);
}

void IniDocument::InsertLine(std::size_t at, std::string text) {
  if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = lineEnd_;
  Line line{std::move(text), lineEnd_};
  // The new line takes CR LF where the file's own line end would join it with a neighbour.
  const bool joinsBefore =
      at > 0 && EndsWithLoneCr(lines_[at - 1].end) && StartsWithLineFeed(line.text, line.end);
  const bool joinsAfter = at < lines_.size() && EndsWithLoneCr(line.end) &&
                          StartsWithLineFeed(lines_[at].text, lines_[at].end);
  if (joinsBefore || joinsAfter) line.end = "\r\n";
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniDocument::AppendSection(std::string_view section, std::string_view key,
                                std::string_view value) {
  const bool separate = !lines_.empty() && !TrimIniBlanks(lines_.back().text).empty();
  if (separate) InsertLine(lines_.size(), "");
  InsertLine(lines_.size(), Encode("[" + std::string(TrimIniBlanks(section)) + "]"));
  InsertLine(lines_.size(), Encode(std::string(TrimIniBlanks(key)) + "=" + std::string(value)));
}

bool IniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (!CanWrite(section, key, value)) return false;
  const std::string written =
      NeedsQuotes(value) ? "\"" + std::string(value) + "\"" : std::string(value);
  const std::size_t header = FindSection(section);
  if (header == kNotFound) {
    AppendSection(section, key, written);
    return true;
  }
  const std::size_t entry = FindEntry(header, key);
  if (entry != kNotFound) {
    Line& line = lines_[entry];
    const std::size_t valueStart = ParseIniLine(line.text, encoding_).valueStart;
    line.text = line.text.substr(0, valueStart) + Encode(written);
    return true;
  }
  // After the section's last line that holds something, so that blank lines and comments that
  // lead into the next section stay with it.
  std::size_t insertAt = header + 1;
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const IniLineKind kind = ParseIniLine(lines_[i].text, encoding_).kind;
    if (kind == IniLineKind::kEntry || kind == IniLineKind::kOther) insertAt = i + 1;
  }
  InsertLine(insertAt, Encode(std::string(TrimIniBlanks(key)) + "=" + written));
  return true;
}

bool IniDocument::Delete(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(section);
  if (header == kNotFound) return false;
  const std::size_t entry = FindEntry(header, key);
  if (entry == kNotFound) return false;
  // Without the entry's line, a lone CR before it would meet the LF of a blank line after it and
  // read as one CR LF, and the blank line would vanish: the line stays, blank, ended by CR LF.
  const bool joins = entry > 0 && entry + 1 < lines_.size() &&
                     EndsWithLoneCr(lines_[entry - 1].end) &&
                     StartsWithLineFeed(lines_[entry + 1].text, lines_[entry + 1].end);
  if (joins) {
    lines_[entry] = {std::string(), "\r\n"};
  } else {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(entry));
  }
  return true;
}

std::string IniDocument::Bytes() const {
  std::string bytes = byteOrderMark_;
  for (const Line& line : lines_) {
    bytes += line.text;
    bytes += line.end;
  }
  return bytes;
}

}  // namespace kanbelogen
