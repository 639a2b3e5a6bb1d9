// Fuzzes the numeric-text test and the field readers, and checks: a text is numeric exactly when
// it has the form blanks, sign, digits with an optional point and fraction, blanks; its value is
// the decimal number it spells, as the C library reads it, and read rounded into 16 bits it is
// that value rounded; the speed and wait readers take their line's last S or W field and map its
// value by their rules; a pose field is read at its sign and sets a value within its bounds; a
// digital field depends on its first four characters only.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/digital_field.h"
#include "conversion/numeric_text.h"
#include "conversion/pose_field.h"
#include "conversion/speed_code.h"
#include "conversion/wait_time.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_limit.h"

namespace kanbelogen::fuzz {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// The numeric form, written out as a scanner of its own.
bool HasNumericForm(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t wholeDigits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++wholeDigits;
  std::size_t fractionDigits = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++fractionDigits;
  }
  if (wholeDigits + fractionDigits == 0) return false;
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at == text.size();
}

/// The value as the C library reads it; beyond double's range, the largest finite double.
double LibraryValue(std::string_view text) {
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  if (std::isinf(value)) return value > 0 ? DBL_MAX : -DBL_MAX;
  return value;
}

/// value rounded halves to even when the result is a 16-bit number.
std::optional<int16_t> Rounded(double value) {
  if (std::isnan(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);
  if (rounded < -32768 || rounded > 32767) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

void CheckNumericText(std::string_view text) {
  const bool numeric = IsNumericText(text);
  Check(numeric == HasNumericForm(text), "numeric exactly when the text has the numeric form");
  const std::optional<double> parsed = ParseNumericText(text);
  Check(parsed.has_value() == numeric, "the one-scan parse agrees with the test");
  if (!numeric) {
    Check(NumericTextValue(text) == 0, "a text that is not numeric has the value 0");
    return;
  }
  const double value = NumericTextValue(text);
  Check(value == LibraryValue(text), "the value is the decimal number the text spells");
  Check(*parsed == value, "the one-scan parse gives the same value");
  Check(RoundToInt16(value) == Rounded(value), "rounding is to nearest, halves to even, 16-bit");
}

std::optional<PoseField> ReadPose(std::string_view field) {
  PoseField result;
  if (!ReadPoseField(field, result)) return std::nullopt;
  return result;
}

/// Reading a text rounded into 16 bits, as the pose fields are read, agrees with its value
/// rounded: the number, out of range, or not numeric.
void CheckRoundedNumericText(std::string_view text) {
  using Read = RoundedNumber::Read;
  const RoundedNumber read = ReadRoundedNumericText(text);
  Check(read.read == RoundNumericText(text).read && read.value == RoundNumericText(text).value,
        "the short form is read as the general reader reads it");
  if (!IsNumericText(text)) {
    Check(read.read == Read::kNotNumeric, "a text that is not numeric is not read as a number");
    return;
  }
  const std::optional<int16_t> rounded = Rounded(NumericTextValue(text));
  Check(read.read == (rounded ? Read::kRead : Read::kOutOfRange),
        "a numeric text is read when its rounded value is 16-bit");
  if (rounded) Check(read.value == *rounded, "the number read is the value rounded");
}

void CheckPoseField(std::string_view field) {
  const std::optional<PoseField> read = ReadPose(field);
  const std::size_t plus = field.find('+');
  const std::size_t sign = plus != std::string_view::npos ? plus : field.find('-');
  if (sign == std::string_view::npos) {
    Check(!read, "a pose field without a sign is malformed");
    return;
  }
  const std::string_view channelText = field.substr(0, sign);
  const std::string_view offsetText = field.substr(sign + 1);
  const bool offsetNumeric = IsNumericText(offsetText);
  const std::optional<int16_t> channel =
      IsNumericText(channelText) ? Rounded(NumericTextValue(channelText)) : std::nullopt;
  const std::optional<int16_t> offset =
      offsetNumeric ? Rounded(NumericTextValue(offsetText)) : std::nullopt;
  const bool valid = channel && *channel >= 0 && *channel <= 19 && (!offsetNumeric || offset);
  Check(read.has_value() == valid,
        "a pose field is read when its channel is 0 to 19 and its numeric offset 16-bit");
  if (!read) return;
  Check(read->channel == *channel && read->plus == (plus != std::string_view::npos) &&
            read->offsetNumeric == offsetNumeric && (!offsetNumeric || read->offset == *offset),
        "a pose field reads as channel, first sign and offset");
  for (double home : {0.0, 90.0, 80.5, -15.0, 1e300, DBL_MAX, -DBL_MAX}) {
    const double value = PoseFieldValue(*read, home);
    Check(!std::isnan(value), "a pose value is a number");
    if (!read->offsetNumeric) {
      Check(value == 0, "a pose field without a numeric offset sets 0");
    } else if (read->plus) {
      Check(value <= 220, "a pose value after + is at most 220");
    } else {
      Check(value >= 1, "a pose value after - is at least 1");
    }
  }
}

void CheckDigitalField(std::string_view field) {
  const std::optional<DigitalSetting> read = ReadDigitalField(field);
  std::size_t firstFour = 0;
  for (int k = 0; k < 4 && firstFour < field.size(); ++k) {
    firstFour += FirstCharacterLength(field.substr(firstFour));
  }
  const std::optional<DigitalSetting> head = ReadDigitalField(field.substr(0, firstFour));
  Check(read.has_value() == head.has_value(), "only a digital field's first four characters count");
  if (!read) return;
  Check(read->output == head->output && read->state == head->state,
        "only a digital field's first four characters count");
  Check(read->output >= 0 && read->output <= 3 && (read->state == 0 || read->state == 1),
        "a digital field sets an output 0 to 3 to 0 or 1");
}

/// The value text of the last field of line that begins with letter (either case); false when
/// no field does.
bool LastFieldValue(std::string_view line, char letter, std::string_view& valueText) {
  bool found = false;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(',', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view field = line.substr(start, end - start);
    if (!field.empty() && (field.front() == letter || field.front() == letter + ('a' - 'A'))) {
      valueText = field.substr(1);
      found = true;
    }
    start = end + 1;
  }
  return found;
}

/// True when a field of line that begins with letter (either case) has a numeric value text for
/// which outside(value) holds.
template <typename Outside>
bool AnyValueOutside(std::string_view line, char letter, Outside outside) {
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(',', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view field = line.substr(start, end - start);
    if (!field.empty() && (field.front() == letter || field.front() == letter + ('a' - 'A')) &&
        IsNumericText(field.substr(1)) && outside(NumericTextValue(field.substr(1)))) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

void CheckSpeedCode(std::string_view line) {
  const std::optional<int16_t> read = GetSpeedCode(line);
  const bool outOfRange =
      AnyValueOutside(line, 'S', [](double value) { return !Rounded(value).has_value(); });
  Check(read.has_value() == !outOfRange, "a speed value beyond 16 bits stops the conversion");
  if (!read) return;
  const int16_t code = *read;
  std::string_view valueText;
  if (!LastFieldValue(line, 'S', valueText)) {
    Check(code == 0, "a line without an S field has speed code 0");
    return;
  }
  if (!IsNumericText(valueText)) {
    Check(code == 15, "a speed value that is not numeric gives 15");
    return;
  }
  const double v = *Rounded(NumericTextValue(valueText));
  if (v == 1) {
    Check(code == 4, "speed 1 gives code 4");
  } else if (v >= 2 && v <= 4) {
    Check(code == 7, "speeds 2 to 4 give code 7");
  } else if (v >= 40) {
    Check(code == 15, "speeds of 40 and more give code 15");
  } else {
    Check(code == std::nearbyint(v / 5 + 7), "other speeds give v / 5 + 7, rounded");
  }
}

void CheckWaitTime(std::string_view line) {
  const std::optional<int16_t> read = GetWaitTime(line);
  const bool outOfRange = AnyValueOutside(
      line, 'W', [](double value) { return value < 32767 && !Rounded(value).has_value(); });
  Check(read.has_value() == !outOfRange, "a wait value below 16 bits stops the conversion");
  if (!read) return;
  const int16_t wait = *read;
  std::string_view valueText;
  if (!LastFieldValue(line, 'W', valueText)) {
    Check(wait == 0, "a line without a W field waits 0");
    return;
  }
  if (!IsNumericText(valueText)) {
    Check(wait == 1, "a wait value that is not numeric gives 1");
    return;
  }
  const double value = NumericTextValue(valueText);
  if (value >= 32767) {
    Check(wait == 32767, "waits from 32767 up give 32767");
  } else {
    Check(wait == std::nearbyint(value), "a wait is its value rounded, halves to even");
  }
}

void FuzzOne(std::string_view text) {
  CheckNumericText(text);
  CheckRoundedNumericText(text);
  CheckPoseField(text);
  CheckDigitalField(text);
  CheckSpeedCode(text);
  CheckWaitTime(text);
}

}  // namespace
}  // namespace kanbelogen::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kanbelogen::fuzz::FuzzOne(std::string_view(reinterpret_cast<const char*>(data), size));
  kanbelogen::fuzz::CheckMemoryLimit();
  return 0;
}
