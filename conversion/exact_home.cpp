/*
 * Turns a double home into a whole count of sixteenths and writes such counts as decimal text in
 * integer arithmetic. WriteAny puts down the sign, lets WriteWhole add the whole part and appends
 * the fraction from a table. The texts of 0 to 999 are filled once during static initialization
 * and shared with the inline Write, so no text may be written before that.
 */
#include "conversion/exact_home.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace kanbelogen {
namespace {

constexpr double kLargestHome = 1e6;

/// The fraction texts of the sixteenths 0 to 15.
constexpr std::string_view kFractions[] = {
    "",   ".0625", ".125", ".1875", ".25", ".3125", ".375", ".4375",
    ".5", ".5625", ".625", ".6875", ".75", ".8125", ".875", ".9375",
};

}  // namespace

// Needs room for four characters: 7 copies four bytes but advances by one, so later writes or the
// returned count drop the surplus.
char* ExactHome::WriteWhole(uint64_t whole, char* out) {
  if (whole < kSmallWholeCount) {
    std::memcpy(out, kSmallWholes[whole].text, sizeof kSmallWholes[whole].text);
    return out + kSmallWholes[whole].length;
  }
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

std::optional<ExactHome> ExactHome::From(double home) {
  // The negated test also refuses NaN, for which both comparisons are false.
  if (!(home > -kLargestHome && home < kLargestHome)) return std::nullopt;
  // Scaling by a power of two is exact, so this tells whether the home is a whole number of
  // sixteenths.
  const double sixteenths = home * static_cast<double>(kUnit);
  // 90.5 scales to 1448 and passes; 90.1 gives about 1441.6 and is refused.
  if (sixteenths != std::floor(sixteenths)) return std::nullopt;
  return ExactHome(static_cast<int64_t>(sixteenths));
}

std::array<ExactHome::SmallWhole, ExactHome::kSmallWholeCount> ExactHome::MakeSmallWholes() {
  std::array<SmallWhole, kSmallWholeCount> wholes{};
  for (std::size_t number = 0; number < kSmallWholeCount; ++number) {
    char digits[3] = {};
    int count = 0;
    std::size_t rest = number;
    do {
      digits[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    for (int at = 0; at < count; ++at) wholes[number].text[at] = digits[count - 1 - at];
    wholes[number].length = static_cast<unsigned char>(count);
  }
  return wholes;
}

const std::array<ExactHome::SmallWhole, ExactHome::kSmallWholeCount> ExactHome::kSmallWholes =
    MakeSmallWholes();

std::size_t ExactHome::WriteAny(int64_t value, char* out) {
  char* at = out;
  if (value < 0) *at++ = '-';
  // Negating as unsigned keeps the lowest int64_t from overflowing. Splitting the magnitude, not
  // the value, keeps the remainder a valid index: -2 gives "-", "0" and ".125".
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
  at = WriteWhole(magnitude / kUnit, at);
  const std::string_view fraction = kFractions[magnitude % kUnit];
  std::memcpy(at, fraction.data(), fraction.size());
  return static_cast<std::size_t>(at + fraction.size() - out);
}

}  // namespace kanbelogen
