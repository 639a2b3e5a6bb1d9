#include "conversion/channel_value_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "conversion/numeric_text.h"

namespace kanbelogen {
namespace {

constexpr int kSignificantDigits = 15;
/// Whole numbers below this magnitude have at most 15 digits and are written as integers.
constexpr double kWholeLimit = 1e15;
constexpr int64_t kDigitsLimit = 1'000'000'000'000'000;  // 10^15

/// Powers of ten that doubles hold exactly.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kFractionPowers[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6};
constexpr int kSmallestFastExponent = -6;

char* Copy(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* Fill(char* out, std::size_t count, char c) {
  std::memset(out, c, count);
  return out + count;
}

char* WriteWhole(char* out, int64_t whole) {
  return std::to_chars(out, out + 24, whole).ptr;
}

/// Writes the decimal number `digits` x 10^-`fractionDigits` in plain form, dropping trailing
/// zeros of the fraction (and the point when no fraction is left).
char* WriteScaled(char* out, std::string_view digits, int fractionDigits) {
  std::size_t keep = digits.size();
  int fraction = fractionDigits;
  while (fraction > 0 && keep > 0 && digits[keep - 1] == '0') {
    --keep;
    --fraction;
  }
  digits = digits.substr(0, keep);
  if (fraction <= 0) {
    out = Copy(out, digits);
    return Fill(out, static_cast<std::size_t>(-fraction), '0');
  }
  const int wholeDigits = static_cast<int>(keep) - fraction;
  if (wholeDigits <= 0) {
    out = Copy(out, "0.");
    out = Fill(out, static_cast<std::size_t>(-wholeDigits), '0');
    return Copy(out, digits);
  }
  out = Copy(out, digits.substr(0, static_cast<std::size_t>(wholeDigits)));
  *out++ = '.';
  return Copy(out, digits.substr(static_cast<std::size_t>(wholeDigits)));
}

/// The decimal exponent of `magnitude` (10^e <= magnitude < 10^(e + 1)), for magnitudes from
/// 10^-6 to below 10^15; false outside. Near a boundary it may be one off; the caller checks.
bool DecimalExponent(double magnitude, int& exponent) {
  if (magnitude >= 1.0) {
    exponent = 0;
    while (exponent < kSignificantDigits - 1 && magnitude >= kPowers[exponent + 1]) ++exponent;
    return true;
  }
  exponent = -1;
  while (magnitude < kFractionPowers[-exponent]) {
    if (exponent == kSmallestFastExponent) return false;
    --exponent;
  }
  return true;
}

/// 15 significant digits by one exact scaling: magnitude x 10^k rounded to a whole number. Gives
/// up (nullptr) when the scaled value lies too near a half for the product's rounding to be
/// trusted, or outside the range the exponent promised.
char* WriteByScaling(char* out, double value, double& spelled) {
  const double magnitude = std::fabs(value);
  int exponent = 0;
  if (!DecimalExponent(magnitude, exponent)) return nullptr;
  const int fractionDigits = kSignificantDigits - 1 - exponent;
  const double scale = kPowers[fractionDigits];
  const double product = magnitude * scale;
  const double floor = std::floor(product);
  const double fraction = product - floor;
  if (fraction > 0.3 && fraction < 0.7) return nullptr;
  const auto digits = static_cast<int64_t>(floor) + (fraction >= 0.5 ? 1 : 0);
  if (digits < kDigitsLimit / 10 || digits > kDigitsLimit) return nullptr;
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, digits);
  if (value < 0) *out++ = '-';
  const double quotient = static_cast<double>(digits) / scale;
  spelled = value < 0 ? -quotient : quotient;
  return WriteScaled(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)),
                     fractionDigits);
}

/// Values a few decimal places from a whole number, such as 100.5 from a home of 80.5: when
/// value x 10^d is a whole number m whose quotient m / 10^d gives back the value, the text is m
/// with d fraction digits (the nearest double to a decimal of at most 15 digits has that decimal
/// as its 15-digit text). nullptr when the value is not of that kind.
char* WriteFewPlaces(char* out, double value) {
  constexpr int kMostPlaces = 4;
  constexpr double kWholeDigitsLimit = 1e11;  // keeps m below 10^15
  if (!(value < kWholeDigitsLimit && value > -kWholeDigitsLimit)) return nullptr;
  for (int places = 1; places <= kMostPlaces; ++places) {
    const double scaled = value * kPowers[places];
    const auto whole = static_cast<int64_t>(scaled);
    if (static_cast<double>(whole) != scaled) continue;
    if (static_cast<double>(whole) / kPowers[places] != value) return nullptr;
    char buffer[24];
    const int64_t magnitude = whole < 0 ? -whole : whole;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    if (whole < 0) *out++ = '-';
    return WriteScaled(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)),
                       places);
  }
  return nullptr;
}

/// The general form: correctly rounded 15 significant digits from the standard library.
char* WriteExactly(char* out, double value, double& spelled) {
  char* const start = out;
  // "-d.dddddddddddddde-xxx" at most.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (text.front() == '-') {
    *out++ = '-';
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
  out = WriteScaled(out, std::string_view(digits, count), kSignificantDigits - 1 - exponent);
  spelled = NumericTextValue(std::string_view(start, static_cast<std::size_t>(out - start)));
  return out;
}

}  // namespace

char* WriteOtherChannelValueText(double value, char* out, double& spelled) {
  if (value == 0.0 || !std::isfinite(value)) {
    spelled = 0.0;
    *out++ = '0';
    return out;
  }
  spelled = value;
  if (value < kWholeLimit && value > -kWholeLimit) {
    const auto whole = static_cast<int64_t>(value);
    if (static_cast<double>(whole) == value) return WriteWhole(out, whole);
    if (char* end = WriteFewPlaces(out, value)) return end;
    if (char* end = WriteByScaling(out, value, spelled)) return end;
  }
  return WriteExactly(out, value, spelled);
}

double SpelledOtherChannelValue(double value) {
  char text[kLongestChannelValueText];
  double spelled = 0.0;
  WriteOtherChannelValueText(value, text, spelled);
  return spelled;
}

double AppendChannelValueText(std::string& out, double value) {
  char text[kLongestChannelValueText];
  double spelled = 0.0;
  const char* const end = WriteChannelValueText(value, text, spelled);
  out.append(text, static_cast<std::size_t>(end - text));
  return spelled;
}

std::string ChannelValueText(double value) {
  std::string text;
  AppendChannelValueText(text, value);
  return text;
}

}  // namespace kanbelogen
