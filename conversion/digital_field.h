#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kanbelogen {

/// One digital field read: which output it sets, and to what.
struct DigitalSetting {
  int output = 0;     ///< 0 to 3
  int16_t state = 0;  ///< 0 (off) or 1 (on)
};

/// The length in bytes of the UTF-8 character at the start of `text` (not empty): a complete,
/// well-formed sequence counts as one character; any other byte is a character on its own.
std::size_t FirstCharacterLength(std::string_view text);

/// Reads a digital field by its first four characters: any character, an output digit "0" to
/// "3", "=", a state digit ("0" is off, any other digit on); later characters are not read.
/// std::nullopt (the line is malformed) when the field breaks one of these rules or is shorter.
std::optional<DigitalSetting> ReadDigitalField(std::string_view field);

}  // namespace kanbelogen
