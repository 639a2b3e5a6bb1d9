#include "conversion/line_check.h"

#include "conversion/digital_field.h"
#include "conversion/pose_field.h"
#include "conversion/speed_code.h"
#include "conversion/wait_time.h"

namespace kanbelogen {
namespace {

/// The field at text, a part of line, as a range of the line's bytes.
FieldRange RangeOf(std::string_view text, std::string_view line) {
  return {static_cast<std::size_t>(text.data() - line.data()), text.size()};
}

/// Whether the conversion accepts a field of a line of kind.
bool IsFieldAccepted(LineKind kind, std::string_view field) {
  switch (kind) {
    case LineKind::kPose: {
      PoseField read;
      return ReadPoseField(field, read);
    }
    case LineKind::kDigital:
      return ReadDigitalField(field).has_value();
    case LineKind::kCommand:
      // A field alone is a command line of one field: each reader judges its own kind of field
      // and gives a value for every other one.
      return GetSpeedCode(field).has_value() && GetWaitTime(field).has_value();
    case LineKind::kEnd:
    case LineKind::kTitle:
    case LineKind::kIgnored:
      break;
  }
  return true;
}

/// The pose field read from field of a line of kind when it sets its channel to 0, its offset
/// text not being numeric; nothing for any other field.
std::optional<PoseField> ZeroingPoseField(LineKind kind, std::string_view field) {
  PoseField pose;
  if (kind != LineKind::kPose || !ReadPoseField(field, pose) || pose.offsetNumeric) {
    return std::nullopt;
  }
  return pose;
}

bool HasFields(LineKind kind) {
  return kind == LineKind::kPose || kind == LineKind::kDigital || kind == LineKind::kCommand;
}

}  // namespace

std::string MalformedLineMessage(std::size_t lineIndex, std::string_view line) {
  std::string message = "不適切な文字列を検出";
  message.append(std::to_string(lineIndex)).append("行目 \r\n").append(line);
  return message;
}

std::string ZeroingFieldMessage(int channel, bool plus) {
  return std::string(plus ? "+" : "-") + " の後ろが数値ではないため、チャンネル " +
         std::to_string(channel) + " は 0 になります";
}

LineCheck CheckScriptLine(std::string_view line, std::size_t lineIndex) {
  LineCheck check;
  check.kind = ClassifyLine(line, lineIndex);
  if (lineIndex == kLineLimit) {
    check.rejectedFields.push_back({0, line.size()});
  } else if (lineIndex < kLineLimit && HasFields(check.kind)) {
    ForEachField(line, [&](std::string_view field) {
      if (!IsFieldAccepted(check.kind, field)) {
        check.rejectedFields.push_back(RangeOf(field, line));
      } else if (const std::optional<PoseField> zeroing = ZeroingPoseField(check.kind, field)) {
        check.warnings.push_back(
            {RangeOf(field, line), ZeroingFieldMessage(zeroing->channel, zeroing->plus)});
      }
      return true;
    });
  }
  if (!check.rejectedFields.empty()) check.message = MalformedLineMessage(lineIndex, line);
  return check;
}

}  // namespace kanbelogen
