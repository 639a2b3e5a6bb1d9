#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "robot/code_page.h"

namespace kanbelogen {

/// An INI file's bytes as lines, read and edited so that every line an edit does not concern
/// keeps its bytes (comments, blank lines, order, line ends and encoding).
///
/// A section runs from its "[name]" line to the next section line. Section names and keys match
/// ignoring ASCII letter case and the blanks around them; the first matching section, and the
/// first matching entry in it, win. CR LF, LF and CR each end a line.
class IniDocument {
 public:
  /// Takes a file's bytes; an empty text stands for a file that does not exist yet.
  explicit IniDocument(std::string_view bytes);

  /// The encoding the file is read and written in: UTF-8 (with or without a byte-order mark)
  /// when DetectEncoding says so and the file holds more than ASCII, Shift-JIS otherwise, as the
  /// robot's tools write it.
  TextEncoding encoding() const { return encoding_; }

  /// The value of key in section as UTF-8: its bytes in the file's encoding up to the first NUL,
  /// cut to at most maxBytes without splitting a character; std::nullopt when the section or
  /// key is missing.
  std::optional<std::string> Read(std::string_view section, std::string_view key,
                                  std::size_t maxBytes) const;

  /// Sets key of section to value (UTF-8): replaces the value of the matching entry, or adds
  /// the entry at the end of its section, or adds the section with the entry at the end of the
  /// file. New lines end as the file's first line does, or with CR LF where that would join them
  /// with a neighbour (a lone CR before an LF). A value with blanks at its ends or enclosing quotes
  /// is written in double quotes so that it reads back the same. Returns false and changes nothing
  /// when CanWrite is false.
  bool Write(std::string_view section, std::string_view key, std::string_view value);

  /// Removes the matching entry's line; returns whether there was one. Where that would put a
  /// line ended by a lone CR before a blank line ended by LF (which would read as one line), the
  /// entry's line stays as a blank line ended by CR LF instead.
  bool Delete(std::string_view section, std::string_view key);

  /// False when a line cannot hold the names or the value: a line break or NUL in any of them,
  /// "]" in the section name, "=" in the key, or a key that starts with ";" or "[".
  static bool CanWrite(std::string_view section, std::string_view key, std::string_view value);

  /// The file's bytes, edits included.
  std::string Bytes() const;

 private:
  struct Line {
    std::string text;  ///< the line's bytes without its end
    std::string end;   ///< "\r\n", "\n", "\r", or "" for a last line without one
  };
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  std::size_t FindSection(std::string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;
  std::size_t FindEntry(std::size_t header, std::string_view key) const;
  bool NameMatches(std::string_view bytes, std::string_view wanted) const;
  std::string Encode(std::string_view text) const;
  void InsertLine(std::size_t at, std::string text);
  void AppendSection(std::string_view section, std::string_view key, std::string_view value);

  std::string byteOrderMark_;
  std::vector<Line> lines_;
  std::string lineEnd_ = "\r\n";
  TextEncoding encoding_ = TextEncoding::kShiftJis;
};

}  // namespace kanbelogen
