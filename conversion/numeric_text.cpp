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
constexpr int kExactDigits = 15;

/// The value of an unsigned decimal number (digits, point, fraction digits) already checked,
/// which is not a whole number of at most kExactDigits digits.
double GeneralValue(std::string_view number) {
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

/// A text read as a decimal number, in one scan.
struct ScannedNumber {
  bool numeric = false;
  bool negative = false;
  /// True when the number is a whole number of at most kExactDigits digits, which `whole` holds.
  bool plainWhole = false;
  int64_t whole = 0;
  std::string_view unsignedText;  ///< the digits, point and fraction digits
};

ScannedNumber ScanNumber(std::string_view text) {
  ScannedNumber number;
  std::size_t at = 0;
  std::size_t end = text.size();
  while (at < end && IsBlank(text[at])) ++at;
  while (end > at && IsBlank(text[end - 1])) --end;
  if (at < end && (text[at] == '+' || text[at] == '-')) number.negative = text[at++] == '-';
  const std::size_t start = at;
  // The whole digits, counted and added up, then an optional point and fraction digits.
  int wholeDigits = 0;
  for (; at < end && IsDigit(text[at]); ++at, ++wholeDigits) {
    if (wholeDigits < kExactDigits) number.whole = number.whole * 10 + (text[at] - '0');
  }
  bool point = false;
  int fractionDigits = 0;
  if (at < end && text[at] == '.') {
    point = true;
    for (++at; at < end && IsDigit(text[at]); ++at) ++fractionDigits;
  }
  number.numeric = wholeDigits + fractionDigits > 0 && at == end;
  number.plainWhole = !point && wholeDigits <= kExactDigits;
  number.unsignedText = text.substr(start, end - start);
  return number;
}

double ValueOf(const ScannedNumber& number) {
  const double magnitude =
      number.plainWhole ? static_cast<double>(number.whole) : GeneralValue(number.unsignedText);
  return number.negative ? -magnitude : magnitude;
}

}  // namespace

bool ReadNumericText(std::string_view text, double& value) {
  const ScannedNumber number = ScanNumber(text);
  if (!number.numeric) return false;
  value = ValueOf(number);
  return true;
}

RoundedNumber RoundNumericText(std::string_view text) {
  using Read = RoundedNumber::Read;
  const ScannedNumber number = ScanNumber(text);
  if (!number.numeric) return {Read::kNotNumeric, 0};
  if (number.plainWhole) {
    const int64_t whole = number.negative ? -number.whole : number.whole;
    if (whole < -32768 || whole > 32767) return {Read::kOutOfRange, 0};
    return {Read::kRead, static_cast<int16_t>(whole)};
  }
  const std::optional<int16_t> rounded = RoundToInt16(ValueOf(number));
  if (!rounded) return {Read::kOutOfRange, 0};
  return {Read::kRead, *rounded};
}

bool IsNumericText(std::string_view text) {
  return ParseNumericText(text).has_value();
}

double NumericTextValue(std::string_view text) {
  return ParseNumericText(text).value_or(0.0);
}

}  // namespace kanbelogen
