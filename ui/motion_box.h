#pragma once

#include "ui/text_box.h"

class QLabel;

namespace kanbelogen {

class MotionLineHighlighter;

/// The text box of the motion script: a TextBox whose lines are coloured by their kind, whose
/// fields that a conversion would stop at are marked (pointing at one shows the message the
/// conversion would show), and which shows the index of the cursor's line, counted from 0 as the
/// conversion's messages count, at the right end of its horizontal scroll bar.
class MotionBox : public TextBox {
  Q_OBJECT

 public:
  explicit MotionBox(QWidget* parent = nullptr);

  /// The label that shows the cursor's line, such as "12行目".
  QLabel* LineIndexLabel() const { return lineIndex_; }

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  void ShowLineIndex();

  MotionLineHighlighter* highlighter_ = nullptr;
  QLabel* lineIndex_ = nullptr;
};

/// The text that shows the index of the cursor's line: the index and "行目".
QString LineIndexText(int lineIndex);

}  // namespace kanbelogen
