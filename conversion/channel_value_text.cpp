#include "conversion/channel_value_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "conversion/numeric_text.h"

namespace kanbelogen {
namespace {

constexpr int kSignificantDigits = 15;
/// Short decimals lie below this magnitude.
constexpr double kShortDecimalLimit = 1e11;

/// True when value is a whole number of sixteenths below 10^11 in magnitude, as every channel value
/// from a home such as 90 or 80.5 is: it has at most 15 digits (11 whole, 4 fraction), so it is
/// the number its text spells. `sixteenths` is then value x 16.
bool IsShortDecimal(double value, int64_t& sixteenths) {
  if (!(std::fabs(value) < kShortDecimalLimit)) return false;  // also for values not finite
  const double scaled = value * 16;                            // exact: a power of two
  sixteenths = static_cast<int64_t>(scaled);
  return static_cast<double>(sixteenths) == scaled;
}

/// Writes the short decimal of `sixteenths` sixteenths at `out`: its whole part, then the
/// fraction's four digits (a sixteenth is 0.0625) without trailing zeros. Returns its end.
char* WriteShortDecimal(int64_t sixteenths, char* out) {
  // "-", 11 whole digits, ".", 4 fraction digits.
  constexpr std::ptrdiff_t kLongest = 17;
  if (sixteenths < 0) *out++ = '-';
  const uint64_t magnitude =
      sixteenths < 0 ? 0 - static_cast<uint64_t>(sixteenths) : static_cast<uint64_t>(sixteenths);
  out = std::to_chars(out, out + kLongest, magnitude / 16).ptr;
  unsigned tenThousandths = static_cast<unsigned>(magnitude % 16) * 625;
  if (tenThousandths == 0) return out;
  *out++ = '.';
  for (unsigned place = 1000; tenThousandths != 0; place /= 10) {
    *out++ = static_cast<char>('0' + tenThousandths / place);
    tenThousandths %= place;
  }
  return out;
}

/// The digits from the first to the last that is not 0, points not counted: how many
/// significant digits a plain decimal text has.
int SignificantDigits(std::string_view text) {
  const auto significant = [](char c) { return c >= '1' && c <= '9'; };
  std::size_t first = 0;
  while (first < text.size() && !significant(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && !significant(text[last - 1])) --last;
  int count = 0;
  for (std::size_t at = first; at < last; ++at) count += text[at] == '.' ? 0 : 1;
  return count;
}

char* Copy(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* Fill(std::size_t count, char c, char* out) {
  std::memset(out, c, count);
  return out + count;
}

/// Writes the decimal number `digits` x 10^-`fractionDigits` in plain form, dropping trailing
/// zeros of the fraction (and the point when no fraction is left). Returns its end.
char* WriteScaled(std::string_view digits, int fractionDigits, char* out) {
  while (fractionDigits > 0 && !digits.empty() && digits.back() == '0') {
    digits.remove_suffix(1);
    --fractionDigits;
  }
  if (fractionDigits <= 0) {
    return Fill(static_cast<std::size_t>(-fractionDigits), '0', Copy(digits, out));
  }
  const int wholeDigits = static_cast<int>(digits.size()) - fractionDigits;
  if (wholeDigits <= 0) {
    out = Fill(static_cast<std::size_t>(-wholeDigits), '0', Copy("0.", out));
    return Copy(digits, out);
  }
  out = Copy(digits.substr(0, static_cast<std::size_t>(wholeDigits)), out);
  *out++ = '.';
  return Copy(digits.substr(static_cast<std::size_t>(wholeDigits)), out);
}

/// Writes value rounded to 15 significant digits, from the standard library's correctly rounded
/// scientific form. Returns its end.
char* WriteRounded(double value, char* out) {
  // "-d.dddddddddddddde-xxx" at most.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::scientific, kSignificantDigits - 1);
  std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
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
  return WriteScaled(std::string_view(digits, count), kSignificantDigits - 1 - exponent, out);
}

/// Writes a finite value that is no short decimal: the shortest text that reads back as a normal
/// double is the correctly rounded one whenever it has at most 15 significant digits, since the
/// 15-digit decimals lie further apart than the double's neighbours, so no other one lies as
/// near. Subnormal doubles have fewer digits of their own, and longer texts are rounded to 15
/// digits.
char* WriteOtherValue(double value, char* out) {
  if (std::fabs(value) >= std::numeric_limits<double>::min()) {
    char* const end =
        std::to_chars(out, out + kLongestChannelValueText, value, std::chars_format::fixed).ptr;
    if (SignificantDigits(std::string_view(out, static_cast<std::size_t>(end - out))) <=
        kSignificantDigits) {
      return end;
    }
  }
  return WriteRounded(value, out);
}

}  // namespace

char* WriteChannelValueText(double value, char* out) {
  // Zero of either sign is a short decimal too: "0".
  if (int64_t sixteenths = 0; IsShortDecimal(value, sixteenths)) {
    return WriteShortDecimal(sixteenths, out);
  }
  if (!std::isfinite(value)) {
    *out++ = '0';
    return out;
  }
  return WriteOtherValue(value, out);
}

double AppendChannelValueText(std::string& out, double value) {
  char text[kLongestChannelValueText];
  const char* const end = WriteChannelValueText(value, text);
  out.append(text, static_cast<std::size_t>(end - text));
  return SpelledChannelValue(value);
}

std::string ChannelValueText(double value) {
  std::string text;
  AppendChannelValueText(text, value);
  return text;
}

double SpelledChannelValue(double value) {
  if (int64_t sixteenths = 0; IsShortDecimal(value, sixteenths)) return value == 0.0 ? 0.0 : value;
  if (!std::isfinite(value)) return 0.0;
  char text[kLongestChannelValueText];
  const char* const end = WriteChannelValueText(value, text);
  return NumericTextValue(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace kanbelogen
