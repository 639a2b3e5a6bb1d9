#pragma once

#include <QPushButton>

namespace kanbelogen {

/// A push button of the window that Enter presses as well as Space when it has the focus (a
/// plain QPushButton answers Enter only in a dialog). Enter with Ctrl, Alt or Shift, and a held
/// key's repeats, do nothing.
class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CommandButton(const QString& text, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kanbelogen
