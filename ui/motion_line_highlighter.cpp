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
  const std::size_t marked = std::min(check.rejectedFields.size(), kMostMarkedFields);
  for (std::size_t at = 0; at < marked; ++at) {
    const FieldRange& field = check.rejectedFields[at];
    int start = CharactersBefore(line, field.begin);
    int length = CharactersBefore(line, field.begin + field.length) - start;
    // An empty field shows at the comma before it.
    if (length == 0 && start > 0) {
      --start;
      length = 1;
    }
    QTextCharFormat marked = kindFormat;
    marked.merge(RejectedFieldFormat());
    setFormat(start, length, marked);
  }
  const bool ends = check.kind == LineKind::kEnd || index >= kLineLimit;
  setCurrentBlockState(ends ? kScriptEnded : kScriptGoesOn);
}

std::optional<std::string> RejectedFieldMessage(const QTextBlock& block, int position) {
  if (!block.isValid() || !IsRead(block)) return std::nullopt;
  const QString text = block.text();
  const std::string line = text.toStdString();
  const std::size_t at = text.left(position).toUtf8().size();
  const LineCheck check = CheckScriptLine(line, static_cast<std::size_t>(block.blockNumber()));
  const std::size_t marked = std::min(check.rejectedFields.size(), kMostMarkedFields);
  for (std::size_t index = 0; index < marked; ++index) {
    const FieldRange& field = check.rejectedFields[index];
    // An empty field is marked at the comma before it.
    const std::size_t begin = field.length == 0 && field.begin > 0 ? field.begin - 1 : field.begin;
    if (at >= begin && at <= field.begin + field.length) return check.message;
  }
  return std::nullopt;
}

}  // namespace kanbelogen
