#include "conversion/digital_field.h"

namespace kanbelogen {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

/// The length a lead byte announces (0 for a byte that cannot start a sequence), and the range
/// its first continuation byte must lie in, which rules out overlong forms, surrogates and code
/// points above U+10FFFF.
struct LeadByte {
  std::size_t length;
  unsigned char low;
  unsigned char high;
};

LeadByte ReadLeadByte(unsigned char byte) {
  if (byte < 0x80) return {1, 0x80, 0xBF};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::size_t FirstCharacterLength(std::string_view text) {
  const LeadByte lead = ReadLeadByte(static_cast<unsigned char>(text.front()));
  if (lead.length <= 1 || text.size() < lead.length) return 1;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < lead.low || second > lead.high) return 1;
  for (std::size_t i = 2; i < lead.length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 1;
  }
  return lead.length;
}

std::optional<DigitalSetting> ReadDigitalField(std::string_view field) {
  if (field.empty()) return std::nullopt;
  // Characters 2 to 4 must be ASCII, so bytes and characters agree after the first one.
  const std::string_view rest = field.substr(FirstCharacterLength(field));
  if (rest.size() < 3) return std::nullopt;
  if (rest[0] < '0' || rest[0] > '3' || rest[1] != '=' || !IsDigit(rest[2])) return std::nullopt;
  return DigitalSetting{rest[0] - '0', static_cast<int16_t>(rest[2] == '0' ? 0 : 1)};
}

}  // namespace kanbelogen
