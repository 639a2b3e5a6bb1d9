#include "conversion/numeric_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace kanbelogen {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Whole numbers of at most this many digits convert exactly without the general reader.
constexpr std::size_t kExactDigits = 15;

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

/// The value of an unsigned decimal number (digits, point, fraction digits) already checked.
double UnsignedValue(std::string_view number) {
  if (number.size() <= kExactDigits && number.find('.') == std::string_view::npos) {
    int64_t whole = 0;
    for (char c : number) whole = whole * 10 + (c - '0');
    return static_cast<double>(whole);
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // A whole part other than zeros makes it too large: it saturates at the largest finite
    // double. Otherwise it is too small and underflows to 0.
    const std::string_view whole = number.substr(0, number.find('.'));
    const bool huge = whole.find_first_not_of('0') != std::string_view::npos;
    return huge ? std::numeric_limits<double>::max() : 0.0;
  }
  return value;
}

}  // namespace

std::optional<double> ParseNumericText(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::string_view body = text.substr(begin, end - begin);
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  const std::size_t wholeEnd = SkipDigits(body, 0);
  std::size_t numberEnd = wholeEnd;
  bool hasDigits = wholeEnd > 0;
  if (numberEnd < body.size() && body[numberEnd] == '.') {
    const std::size_t fractionEnd = SkipDigits(body, numberEnd + 1);
    hasDigits = hasDigits || fractionEnd > numberEnd + 1;
    numberEnd = fractionEnd;
  }
  if (!hasDigits || numberEnd != body.size()) return std::nullopt;
  const double value = UnsignedValue(body);
  return negative ? -value : value;
}

bool IsNumericText(std::string_view text) {
  return ParseNumericText(text).has_value();
}

double NumericTextValue(std::string_view text) {
  return ParseNumericText(text).value_or(0.0);
}

std::optional<int16_t> RoundToInt16(double value) {
  if (value >= -32768.0 && value <= 32767.0) {
    const auto whole = static_cast<int16_t>(value);
    if (whole == value) return whole;
  }
  // nearbyint rounds in the default mode, to nearest with halves to even.
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

}  // namespace kanbelogen
