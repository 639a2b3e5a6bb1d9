/*
 * Splits a device instance id at its backslashes and reads the vendor, product and serial number
 * out of the parts. Names and digits are looked up in an upper-cased copy, while the serial number
 * is cut from the caller's own text, so its letter case survives. Upper-casing changes neither
 * length nor separators, so both splits have the same parts at the same indexes.
 */
#include "system/usb_instance_id.h"

#include <charconv>
#include <vector>

namespace kanbelogen {
namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// The four hexadecimal digits after name ("VID_") in text, or nothing.
std::optional<uint16_t> IdAfter(std::string_view text, std::string_view name) {
  const std::size_t at = text.find(name);
  if (at == std::string_view::npos || text.size() < at + name.size() + 4) return std::nullopt;
  const std::string_view digits = text.substr(at + name.size(), 4);
  uint16_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + 4, value, 16);
  // from_chars stops at the first character that is no hexadecimal digit: "23&P" reads 0x23 but
  // ends after two characters, so it is refused.
  if (error != std::errc() || end != digits.data() + 4) return std::nullopt;
  return value;
}

std::vector<std::string_view> Parts(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // Without a further separator end is npos, and substr cuts the oversized length down to the
    // rest of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

UsbInstance ReadUsbInstanceId(std::string_view id) {
  std::string upper(id);
  for (char& c : upper) c = Upper(c);
  UsbInstance instance;
  const std::vector<std::string_view> parts = Parts(upper, '\\');
  if (parts.size() < 2) return instance;
  instance.vendorId = IdAfter(parts[1], "VID_");
  instance.productId = IdAfter(parts[1], "PID_");
  const std::vector<std::string_view> original = Parts(id, '\\');
  if (parts[0] == "USB" && parts.size() == 3 && parts[2].find('&') == std::string_view::npos) {
    instance.serialNumber = std::string(original[2]);
  } else if (parts[0] == "FTDIBUS") {
    // VID_0403+PID_6001+SERIAL: the adapter's serial number, with the letter of its channel.
    const std::vector<std::string_view> fields = Parts(original[1], '+');
    if (fields.size() == 3) instance.serialNumber = std::string(fields[2]);
  }
  return instance;
}

}  // namespace kanbelogen
