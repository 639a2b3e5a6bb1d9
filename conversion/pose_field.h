#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "conversion/calibration.h"

namespace kanbelogen {

/// One pose field read: channel, sign and offset.
struct PoseField {
  int channel = 0;             ///< 0 to 19
  bool plus = true;            ///< the sign: "+" or "-"
  bool offsetNumeric = false;  ///< false when the offset text is not numeric (such as empty)
  int16_t offset = 0;          ///< the rounded offset, when numeric
};

/// Reads a pose field "<channel><sign><offset>" into `result`. The sign is the first "+", or the
/// first "-" in a field without "+". False (the line is malformed) when the field holds no sign,
/// its channel text is not numeric or rounds outside 0 to 19, or its numeric offset rounds outside
/// -32768 to 32767. A non-numeric offset is no error.
bool ReadPoseField(std::string_view field, PoseField& result);

/// ScanPlainPoseField for the usual field of one or two channel digits, a sign and one to five
/// offset digits followed by ",", read without checking for the line's end at every character
/// (at least 9 characters must remain). False, with `at` unchanged, for any other field.
inline bool ScanShortPoseField(const char*& at, const char* end, PoseField& result,
                               bool& wellFormed) {
  constexpr std::ptrdiff_t kLongestShortField = 9;  // "19+32767,"
  constexpr int kMostOffsetDigits = 5;
  if (end - at < kLongestShortField) return false;
  const auto digitAt = [](const char* c) { return static_cast<unsigned>(*c) - unsigned{'0'}; };
  const char* p = at;
  unsigned channel = digitAt(p);
  if (channel > 9) return false;
  ++p;
  if (const unsigned digit = digitAt(p); digit <= 9) {
    channel = channel * 10 + digit;
    ++p;
  }
  if (*p != '+' && *p != '-') return false;
  const bool plus = *p++ == '+';
  unsigned offset = digitAt(p);
  if (offset > 9) return false;
  ++p;
  for (int count = 1; count < kMostOffsetDigits && digitAt(p) <= 9; ++count, ++p) {
    offset = offset * 10 + digitAt(p);
  }
  if (*p != ',') return false;
  at = p;
  wellFormed = channel < kChannelCount && offset <= 32767;
  result = PoseField{static_cast<int>(channel), plus, true, static_cast<int16_t>(offset)};
  return true;
}

/// Scans a field of the common form "<digits><sign><digits>" from `at`, which it leaves at the
/// field's end (the next "," or `end`). Returns false when the field has another form (`at` is
/// then anywhere in it); otherwise `wellFormed` says what ReadPoseField would return.
inline bool ScanPlainPoseField(const char*& at, const char* end, PoseField& result,
                               bool& wellFormed) {
  constexpr int kMostDigits = 9;
  const auto digitAt = [](const char* c) { return static_cast<unsigned>(*c) - unsigned{'0'}; };
  const auto readDigits = [&](int32_t& value) {
    const char* const begin = at;
    const char* const limit = end - at > kMostDigits ? at + kMostDigits : end;
    value = 0;
    for (; at != limit && digitAt(at) <= 9; ++at)
      value = value * 10 + static_cast<int32_t>(digitAt(at));
    // A tenth digit leaves the field to the general reader.
    if (at == limit && at != end && digitAt(at) <= 9) return false;
    return at != begin;
  };
  if (ScanShortPoseField(at, end, result, wellFormed)) return true;
  int32_t channel = 0;
  int32_t offset = 0;
  if (!readDigits(channel) || at == end || (*at != '+' && *at != '-')) return false;
  const bool plus = *at++ == '+';
  if (!readDigits(offset) || (at != end && *at != ',')) return false;
  wellFormed = channel < kChannelCount && offset <= 32767;
  result = PoseField{channel, plus, true, static_cast<int16_t>(offset)};
  return true;
}

/// ReadPoseField for the common form "<digits><sign><digits>" alone. Returns false when the field
/// has another form; otherwise `wellFormed` says what ReadPoseField would return.
inline bool ReadPlainPoseField(std::string_view field, PoseField& result, bool& wellFormed) {
  const char* at = field.data();
  return ScanPlainPoseField(at, at + field.size(), result, wellFormed) &&
         at == field.data() + field.size();
}

/// Reads the fields of a pose line in order, calling `visit(field)` with each; false at the first
/// malformed field (the fields after it are not read). Fields of the common form are split and
/// read in one scan.
template <typename Visit>
bool ReadPoseFields(std::string_view line, Visit&& visit) {
  const char* at = line.data();
  const char* const end = at + line.size();
  while (true) {
    const char* const fieldBegin = at;
    PoseField field;
    bool wellFormed = false;
    if (!ScanPlainPoseField(at, end, field, wellFormed)) {
      at = fieldBegin;
      while (at != end && *at != ',') ++at;
      wellFormed = ReadPoseField(
          std::string_view(fieldBegin, static_cast<std::size_t>(at - fieldBegin)), field);
    }
    if (!wellFormed) return false;
    visit(field);
    if (at == end) return true;
    ++at;
  }
}

/// The channel value a pose field sets, starting from the channel's home position: home plus the
/// offset, at most 220, for "+"; home minus the offset, at least 1, for "-"; 0 for a non-numeric
/// offset.
inline double PoseFieldValue(const PoseField& field, double home) {
  if (!field.offsetNumeric) return 0.0;
  if (field.plus) {
    const double value = home + field.offset;
    return value > 220.0 ? 220.0 : value;
  }
  const double value = home - field.offset;
  return value < 1.0 ? 1.0 : value;
}

}  // namespace kanbelogen
