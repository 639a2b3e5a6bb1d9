#include "conversion/channel_value_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace kanbelogen {
namespace {

constexpr int kSignificantDigits = 15;
/// Whole numbers below this magnitude have at most 15 digits and are written as integers.
constexpr double kWholeLimit = 1e15;

void AppendWhole(std::string& out, int64_t whole) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole);
  out.append(buffer, result.ptr);
}

/// Writes `digits` (significant digits, no trailing zeros) with the point placed after
/// `exponent` + 1 of them, padding with zeros on either side as the exponent asks.
void AppendPlain(std::string& out, std::string_view digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits);
    return;
  }
  if (exponent + 1 >= count) {
    out.append(digits);
    out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    return;
  }
  out.append(digits.substr(0, static_cast<std::size_t>(exponent + 1)));
  out.push_back('.');
  out.append(digits.substr(static_cast<std::size_t>(exponent + 1)));
}

}  // namespace

void AppendChannelValueText(std::string& out, double value) {
  if (value == 0.0 || !std::isfinite(value)) {
    out.push_back('0');
    return;
  }
  if (std::fabs(value) < kWholeLimit && value == std::trunc(value)) {
    AppendWhole(out, static_cast<int64_t>(value));
    return;
  }
  // "d.dddddddddddddde-xxx" at most: sign, 15 digits, point, 'e', sign, 3 exponent digits.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (text.front() == '-') {
    out.push_back('-');
    text.remove_prefix(1);
  }
  const std::size_t e = text.find('e');
  std::string_view exponentText = text.substr(e + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  char digits[kSignificantDigits];
  std::size_t count = 0;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits[count++] = c;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  AppendPlain(out, std::string_view(digits, count), exponent);
}

std::string ChannelValueText(double value) {
  std::string text;
  AppendChannelValueText(text, value);
  return text;
}

}  // namespace kanbelogen
