#include "robot/motion_saving.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "robot/motion_loading.h"
#include "robot/output_file.h"

namespace kanbelogen {
namespace {

/// Why a source file larger than kSavedMotionByteLimit is not saved over.
constexpr char kSourceTooLargeDescription[] =
    "元のファイルが64MBを超えているため、257行目からの行を残せません。";

namespace fs = std::filesystem;

fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

/// path with "." and ".." resolved and without a separator at its end.
fs::path NormalPath(const std::string& path) {
  fs::path normal = FromUtf8(path).lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

bool IsUtf8(TextEncoding encoding) {
  return encoding != TextEncoding::kShiftJis;
}

/// The line ends (CR LF, LF or CR) in text before offset.
std::size_t LineEndsBefore(std::string_view text, std::size_t offset) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < offset; ++at) {
    if (text[at] == '\n' || (text[at] == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n'))) {
      ++count;
    }
  }
  return count;
}

char32_t CodePointOf(std::string_view character) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(character[at]); };
  switch (character.size()) {
    case 2:
      return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
      return (char32_t{byte(0)} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 |
             (char32_t{byte(2)} & 0x3F) << 6 | (byte(3) & 0x3F);
    default:
      return character.empty() ? 0 : byte(0);
  }
}

/// The character of text at offset, which FindUnencodableCharacter gave, on the line that comes
/// firstLine lines after the start of text.
UnencodableCharacter CharacterAt(std::string_view text, std::size_t offset, std::size_t firstLine) {
  const std::size_t length = CharacterLength(text.substr(offset), TextEncoding::kUtf8);
  const std::string character(text.substr(offset, length));
  return {character, CodePointOf(character), firstLine + LineEndsBefore(text, offset)};
}

}  // namespace

ComposedMotionFile ComposeMotionFile(std::string_view text, std::string_view source,
                                     TextEncoding encoding) {
  ComposedMotionFile composed;
  const std::string lines = WithCrLfLineEnds(text);
  if (const auto offset = FindUnencodableCharacter(lines, encoding)) {
    composed.unencodable = CharacterAt(lines, *offset, 0);
    return composed;
  }
  std::string rest(source.substr(FindLoadedLines(source, true).end));
  const TextEncoding ownEncoding = MotionFileEncoding(source);
  if (!rest.empty() && IsUtf8(ownEncoding) != IsUtf8(encoding)) {
    rest = DecodeBytes(rest, ownEncoding);
    if (const auto offset = FindUnencodableCharacter(rest, encoding)) {
      composed.unencodable = CharacterAt(rest, *offset, LineEndsBefore(lines, lines.size()));
      return composed;
    }
    rest = EncodeFileText(rest, IsUtf8(encoding) ? TextEncoding::kUtf8 : encoding);
  }
  composed.bytes = EncodeFileText(lines, encoding) + rest;
  return composed;
}

MotionSaving SaveMotionFile(FileSystem& fileSystem, const std::string& source,
                            const std::string& target, std::string_view text,
                            TextEncoding sourceEncoding, std::optional<TextEncoding> encoding) {
  MotionSaving saving;
  std::string sourceBytes;
  TextEncoding ownEncoding = sourceEncoding;
  if (!source.empty() && fileSystem.IsRegularFile(source)) {
    FileBytes read = fileSystem.ReadFile(source, kSavedMotionByteLimit);
    if (read.error) {
      saving.failure = std::string(kOutputFailedMessage) + read.error->description;
      return saving;
    }
    if (read.truncated) {
      saving.failure = std::string(kOutputFailedMessage) + kSourceTooLargeDescription;
      return saving;
    }
    sourceBytes = std::move(read.bytes);
    ownEncoding = MotionFileEncoding(sourceBytes);
  }
  saving.encoding = encoding.value_or(ownEncoding);
  ComposedMotionFile composed = ComposeMotionFile(text, sourceBytes, saving.encoding);
  if (composed.unencodable) {
    saving.unencodable = std::move(composed.unencodable);
    return saving;
  }
  saving.failure = WriteOutputFile(fileSystem, target, composed.bytes);
  return saving;
}

SavedMotionListing ListSavedMotion(std::vector<MotionEntry> motions, const std::string& folder,
                                   const std::string& savedPath) {
  SavedMotionListing listing;
  const fs::path saved = NormalPath(savedPath);
  const auto listed = std::find_if(motions.begin(), motions.end(), [&](const MotionEntry& entry) {
    return NormalPath(entry.path) == saved;
  });
  if (listed != motions.end()) {
    listing.position = static_cast<int>(listed - motions.begin());
    listing.motions = std::move(motions);
    return listing;
  }
  const std::string name = Utf8(saved.filename());
  if (folder.empty() || saved.parent_path() != NormalPath(folder) || !IsMotionFileName(name)) {
    listing.motions = std::move(motions);
    return listing;
  }
  std::vector<FolderEntry> entries;
  entries.reserve(motions.size() + 1);
  for (MotionEntry& entry : motions) {
    entries.push_back({std::move(entry.name), std::move(entry.path), EntryType::kRegularFile});
  }
  entries.push_back({name, savedPath, EntryType::kRegularFile});
  for (FolderEntry& entry : FilesInIntakeOrder(entries)) {
    if (entry.path == savedPath) listing.position = static_cast<int>(listing.motions.size());
    listing.motions.push_back({std::move(entry.name), std::move(entry.path)});
  }
  return listing;
}

std::string UnencodableCharacterQuestion(const UnencodableCharacter& character,
                                         TextEncoding encoding) {
  char codePoint[16];
  std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(character.codePoint));
  const char* encodingName = encoding == TextEncoding::kShiftJis ? "Shift-JIS" : "UTF-8";
  return std::to_string(character.lineIndex) + "行目の文字「" + character.character + "」（" +
         codePoint + "）は " + encodingName + " では保存できません。\r\nUTF-8 で保存しますか？";
}

}  // namespace kanbelogen
