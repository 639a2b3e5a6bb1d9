#include "ui/motion_line_highlighter.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "conversion/line_check.h"

namespace kanbelogen {
namespace {

/// A block's state: whether the script has ended by its end (an end line, or the line limit),
/// so that the blocks after it are not read. A state change makes the highlighter go on to the
/// next block, which is how an end line typed or removed reaches the lines after it.
enum BlockState { kScriptGoesOn = 0, kScriptEnded = 1 };

QTextCharFormat Coloured(const QColor& colour, bool bold = false, bool italic = false) {
  QTextCharFormat format;
  format.setForeground(colour);
  if (bold) format.setFontWeight(QFont::Bold);
  format.setFontItalic(italic);
  return format;
}

/// The characters of text (UTF-16) before byte offset of its UTF-8 form.
int CharactersBefore(const std::string& utf8, std::size_t offset) {
  return static_cast<int>(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(offset)).size());
}

bool IsRead(const QTextBlock& block) {
  const QTextBlock previous = block.previous();
  return !previous.isValid() || previous.userState() != kScriptEnded;
}

/// A block's line as a conversion reads it, and a position in it as a byte offset.
struct LineAtPosition {
  LineCheck check;
  std::size_t byte = 0;
};

/// The check of block's line and position's byte in it; nothing when no conversion reads it.
std::optional<LineAtPosition> ReadLineAt(const QTextBlock& block, int position) {
  if (!block.isValid() || !IsRead(block)) return std::nullopt;
  const QString text = block.text();
  return LineAtPosition{
      CheckScriptLine(text.toStdString(), static_cast<std::size_t>(block.blockNumber())),
      static_cast<std::size_t>(text.left(position).toUtf8().size())};
}

/// True when byte lies in field or just after it; an empty field is marked at the comma before it.
bool IsAtField(std::size_t byte, const FieldRange& field) {
  const std::size_t begin = field.length == 0 && field.begin > 0 ? field.begin - 1 : field.begin;
  return byte >= begin && byte <= field.begin + field.length;
}

}  // namespace

MotionLineHighlighter::MotionLineHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document) {}

QTextCharFormat MotionLineHighlighter::KindFormat(LineKind kind) {
  switch (kind) {
    case LineKind::kPose:
      return Coloured(QColor(24, 54, 150));
    case LineKind::kCommand:
      return Coloured(QColor(18, 118, 40));
    case LineKind::kDigital:
      return Coloured(QColor(130, 36, 150));
    case LineKind::kEnd:
      return Coloured(QColor(176, 0, 32), true);
    case LineKind::kTitle:
      return Coloured(QColor(138, 86, 0), true);
    case LineKind::kIgnored:
      break;
  }
  return Coloured(QColor(110, 110, 110), false, true);
}

QTextCharFormat MotionLineHighlighter::UnreadFormat() {
  return Coloured(QColor(165, 165, 165), false, true);
}

QTextCharFormat MotionLineHighlighter::RejectedFieldFormat() {
  QTextCharFormat format;
  format.setForeground(QColor(192, 0, 0));
  format.setBackground(QColor(255, 218, 218));
  format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  format.setUnderlineColor(QColor(220, 0, 0));
  return format;
}

QTextCharFormat MotionLineHighlighter::WarnedFieldFormat() {
  QTextCharFormat format;
  format.setForeground(QColor(128, 74, 0));
  format.setBackground(QColor(255, 236, 179));
  format.setUnderlineStyle(QTextCharFormat::DotLine);
  format.setUnderlineColor(QColor(214, 128, 0));
  return format;
}

void MotionLineHighlighter::highlightBlock(const QString& text) {
  const QTextBlock block = currentBlock();
  if (!IsRead(block)) {
    setFormat(0, static_cast<int>(text.size()), UnreadFormat());
    setCurrentBlockState(kScriptEnded);
    return;
  }
  const auto index = static_cast<std::size_t>(block.blockNumber());
  const std::string line = text.toStdString();
  const LineCheck check = CheckScriptLine(line, index);
  const QTextCharFormat kindFormat = KindFormat(check.kind);
  setFormat(0, static_cast<int>(text.size()), kindFormat);
  const auto mark = [&](const FieldRange& field, const QTextCharFormat& markFormat) {
    int start = CharactersBefore(line, field.begin);
    int length = CharactersBefore(line, field.begin + field.length) - start;
    // An empty field shows at the comma before it.
    if (length == 0 && start > 0) {
      --start;
      length = 1;
    }
    QTextCharFormat marked = kindFormat;
    marked.merge(markFormat);
    setFormat(start, length, marked);
  };
  const std::size_t rejected = std::min(check.rejectedFields.size(), kMostMarkedFields);
  for (std::size_t at = 0; at < rejected; ++at)
    mark(check.rejectedFields[at], RejectedFieldFormat());
  const std::size_t warned = std::min(check.warnings.size(), kMostMarkedFields);
  for (std::size_t at = 0; at < warned; ++at) mark(check.warnings[at].range, WarnedFieldFormat());
  const bool ends = check.kind == LineKind::kEnd || index >= kLineLimit;
  setCurrentBlockState(ends ? kScriptEnded : kScriptGoesOn);
}

std::optional<std::string> RejectedFieldMessage(const QTextBlock& block, int position) {
  const std::optional<LineAtPosition> read = ReadLineAt(block, position);
  if (!read) return std::nullopt;
  const std::size_t marked = std::min(read->check.rejectedFields.size(), kMostMarkedFields);
  for (std::size_t index = 0; index < marked; ++index) {
    if (IsAtField(read->byte, read->check.rejectedFields[index])) return read->check.message;
  }
  return std::nullopt;
}

std::optional<std::string> WarnedFieldMessage(const QTextBlock& block, int position) {
  const std::optional<LineAtPosition> read = ReadLineAt(block, position);
  if (!read) return std::nullopt;
  const std::size_t marked = std::min(read->check.warnings.size(), kMostMarkedFields);
  for (std::size_t index = 0; index < marked; ++index) {
    const FieldWarning& warning = read->check.warnings[index];
    if (IsAtField(read->byte, warning.range)) return warning.message;
  }
  return std::nullopt;
}

}  // namespace kanbelogen
