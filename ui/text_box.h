#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace kanbelogen {

/// One of the window's multi-line text boxes, set up as SetUpTextBox says. Copying, cutting or
/// dragging its selection hands over the plain text with CR LF between its lines, exactly as
/// SelectedText gives it, like the copy button's text. While it has the focus it shows the
/// window's focus frame around its text, not the caret alone.
class TextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TextBox(QWidget* parent = nullptr);

  /// The selected text as UTF-8 with CR LF between its lines, every other character as it
  /// stands; empty without a selection.
  std::string SelectedText() const;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

/// Sets box up as the window's multi-line text boxes: no wrap, both scroll bars always shown,
/// no length limit, no drops, and Tab moves the focus on instead of typing a tab.
void SetUpTextBox(QPlainTextEdit& box);

/// The whole current text of box, edits included, as UTF-8 with CR LF between its lines.
/// Tabs, non-breaking spaces and every other character come back exactly as they stand.
std::string ReadTextBox(const QPlainTextEdit& box);

/// Replaces the whole text of box with text (UTF-8). CR LF separates lines; a lone CR or LF
/// also ends a line. A text whose only line breaks are CR LF reads back unchanged, a trailing
/// empty line included.
void SetTextBox(QPlainTextEdit& box, std::string_view text);

}  // namespace kanbelogen
