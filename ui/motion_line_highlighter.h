#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <cstddef>
#include <optional>
#include <string>

#include "conversion/script_lines.h"

class QTextBlock;
class QTextDocument;

namespace kanbelogen {

/// At most this many fields of a line are marked.
inline constexpr std::size_t kMostMarkedFields = 32;

/// Colours the lines of a motion script by their kind, as the conversion's line classifier tells
/// them (pose, speed and wait, digital, end, title, ignored), greys the lines that no conversion
/// reads (after the first end line), marks the fields at which a conversion would stop, and, in
/// another colour, the fields that convert but set their channel to 0 (5+x, 5+1x). Each kind of
/// mark goes to the first kMostMarkedFields fields of a line: the conversion stops at the first
/// anyway, and a pasted line of a million bad fields stays quick to show. Each line of the
/// document is a line of the script; its block number is its index.
class MotionLineHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  /// Highlights document, which must outlive the highlighter or own it.
  explicit MotionLineHighlighter(QTextDocument* document);

  /// The format of a line of kind.
  static QTextCharFormat KindFormat(LineKind kind);
  /// The format of the lines that no conversion reads.
  static QTextCharFormat UnreadFormat();
  /// What a field at which the conversion stops adds to its line's format.
  static QTextCharFormat RejectedFieldFormat();
  /// What a field that sets its channel to 0 adds to its line's format.
  static QTextCharFormat WarnedFieldFormat();

 protected:
  void highlightBlock(const QString& text) override;
};

/// The message a conversion would show for the field at position (in the block's characters;
/// the position just after a field counts as in it) of block, when a conversion reads the block
/// and would stop at that field and the field is marked; std::nullopt otherwise.
std::optional<std::string> RejectedFieldMessage(const QTextBlock& block, int position);

/// The warning for the field at position of block (as RejectedFieldMessage counts positions) when
/// a conversion reads the block and the field sets its channel to 0, and the field is marked:
/// "+ の後ろが数値ではないため、チャンネル 5 は 0 になります"; std::nullopt otherwise.
std::optional<std::string> WarnedFieldMessage(const QTextBlock& block, int position);

}  // namespace kanbelogen
