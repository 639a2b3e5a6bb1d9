#include "conversion/pose_line_edit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "conversion/pose_field.h"
#include "conversion/script_lines.h"

namespace kanbelogen {
namespace {

/// One field of a pose line, as written and as read.
struct WrittenField {
  std::string_view text;
  PoseField field;
};

std::vector<WrittenField> FieldsOf(std::string_view line) {
  std::vector<WrittenField> fields;
  ForEachField(line, [&](std::string_view text) {
    PoseField field;
    // A field that does not read counts as no channel's; the lines edited all convert.
    if (!ReadPoseField(text, field)) field.channel = -1;
    fields.push_back({text, field});
    return true;
  });
  return fields;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

/// The blanks that the second of fields starts with: how the line separates its fields.
std::string_view Separation(const std::vector<WrittenField>& fields) {
  if (fields.size() < 2) return {};
  const std::string_view second = fields[1].text;
  std::size_t blanks = 0;
  while (blanks < second.size() && IsBlank(second[blanks])) ++blanks;
  return second.substr(0, blanks);
}

/// The sign and offset that set value from home: "+15", "-20".
std::string SignAndOffset(double value, double home) {
  const double distance = std::fabs(value - home);
  // Whole when home is; halves of a home with a fraction go away from home, past a clamp.
  const long long offset = std::llround(distance);
  return (value >= home ? "+" : "-") + std::to_string(offset);
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  return line;
}

}  // namespace

std::string PoseFieldText(int channel, double value, double home) {
  return std::to_string(channel) + SignAndOffset(value, home);
}

std::string WithChannelValue(std::string_view line, int channel, double value, double home) {
  const std::vector<WrittenField> fields = FieldsOf(line);
  std::vector<std::string> written;
  written.reserve(fields.size() + 1);
  std::optional<std::size_t> last;
  bool rising = true;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    written.emplace_back(fields[i].text);
    if (fields[i].field.channel == channel) last = i;
    if (i > 0 && fields[i].field.channel <= fields[i - 1].field.channel) rising = false;
  }
  if (last) {
    const std::string_view text = fields[*last].text;
    const std::size_t sign = PoseFieldSign(text);
    std::size_t end = text.size();
    while (end > sign + 1 && IsBlank(text[end - 1])) --end;
    written[*last] = std::string(text.substr(0, sign)) + SignAndOffset(value, home) +
                     std::string(text.substr(end));
    return Joined(written);
  }
  const std::string added = std::string(Separation(fields)) + PoseFieldText(channel, value, home);
  std::size_t at = fields.size();
  if (rising) {
    at = 0;
    while (at < fields.size() && fields[at].field.channel < channel) ++at;
  }
  if (at == 0 && !written.empty()) {
    // The new field leads the line (a pose line starts with its first channel's digits); the old
    // first field is separated as the others are.
    written.front() = std::string(Separation(fields)) + written.front();
    written.insert(written.begin(), PoseFieldText(channel, value, home));
  } else {
    written.insert(written.begin() + static_cast<std::ptrdiff_t>(at), added);
  }
  return Joined(written);
}

std::string PoseLineOf(const std::array<double, kChannelCount>& values,
                       const std::array<double, kChannelCount>& homes, std::string_view like) {
  const std::string separation(Separation(FieldsOf(like)));
  const bool none = std::all_of(values.begin(), values.end(), [](double v) { return v == 0.0; });
  std::vector<std::string> fields;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (none) {
      fields.push_back(std::to_string(channel) + "+0");
    } else if (values[channel] != 0.0) {
      fields.push_back(PoseFieldText(channel, values[channel], homes[channel]));
    }
  }
  for (std::size_t i = 1; i < fields.size(); ++i) fields[i] = separation + fields[i];
  return Joined(fields);
}

}  // namespace kanbelogen
