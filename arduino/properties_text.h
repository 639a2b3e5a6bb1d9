#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kanbelogen {

/// The key=value lines of an Arduino platform file (boards.txt, platform.txt): blanks around
/// keys and values trimmed, empty lines and lines starting with "#" skipped, a later line with
/// the same key replacing the earlier value. Keys keep the order of their first line.
class Properties {
 public:
  /// Reads text line by line (LF or CR LF); a line without "=" is skipped.
  static Properties Parse(std::string_view text);

  /// The value of key, or nothing.
  std::optional<std::string_view> Get(std::string_view key) const;

  /// Sets key to value, keeping the key's place when it exists.
  void Set(std::string_view key, std::string_view value);

  /// Every key and value, in the order of the keys' first lines.
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

  /// Replaces every "{name}" in text with the value of name, itself expanded, as the Arduino
  /// build does; a name without a value stays as it is, and expansion stops after a few rounds
  /// so that values that name each other end.
  std::string Expand(std::string_view text) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

/// Splits a flags value into arguments at blanks, as the Arduino build does: a part in single or
/// double quotes is one argument, without its quotes ('-DUSB_PRODUCT="Arduino Leonardo"' gives
/// -DUSB_PRODUCT="Arduino Leonardo"). An unclosed quote runs to the end.
std::vector<std::string> SplitArguments(std::string_view text);

}  // namespace kanbelogen
