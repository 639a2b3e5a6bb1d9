#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kanbelogen {

/// Calls take with the key and value of each key=value line of an Arduino platform file
/// (boards.txt, platform.txt), in the order of the lines: LF or CR LF line ends, blanks around
/// keys and values trimmed, empty lines, lines starting with "#" and lines without "=" skipped.
/// The views point into text.
void ForEachPropertyLine(
    std::string_view text,
    const std::function<void(std::string_view key, std::string_view value)>& take);

/// What a name in braces stands for, or nothing when it has no value.
using PropertyLookup = std::function<std::optional<std::string_view>(std::string_view name)>;

/// Replaces every "{name}" in text with the value lookup gives, itself expanded, as the Arduino
/// build does; a name without a value stays as it is. Expansion stops after a few rounds, so
/// that values that name each other end, and before the text grows past kLongestExpansion, so
/// that values that name each other many times over cannot take the memory.
std::string ExpandProperties(std::string_view text, const PropertyLookup& lookup);

/// The longest text ExpandProperties makes: far more than any flag value of a real core.
inline constexpr std::size_t kLongestExpansion = 64 * 1024;

/// The key=value lines of an Arduino platform file, a later line with the same key replacing the
/// earlier value. Keys keep the order of their first line. Looking a key up takes the same time
/// however many there are.
class Properties {
 public:
  /// Reads text as ForEachPropertyLine does.
  static Properties Parse(std::string_view text);

  /// The value of key, or nothing.
  std::optional<std::string_view> Get(std::string_view key) const;

  /// Sets key to value, keeping the key's place when it exists.
  void Set(std::string_view key, std::string_view value);

  /// Every key and value, in the order of the keys' first lines.
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

  /// ExpandProperties with the values of these properties.
  std::string Expand(std::string_view text) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::unordered_map<std::string, std::size_t> places_;  ///< key → its index in entries_
};

/// Splits a flags value into arguments at blanks, as the Arduino build does: a part in single or
/// double quotes is one argument, without its quotes ('-DUSB_PRODUCT="Arduino Leonardo"' gives
/// -DUSB_PRODUCT="Arduino Leonardo"). An unclosed quote runs to the end.
std::vector<std::string> SplitArguments(std::string_view text);

}  // namespace kanbelogen
