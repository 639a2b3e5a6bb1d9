#pragma once

#include <QWidget>

class QSlider;
class QSpinBox;

namespace kanbelogen {

/// A channel's value as the robot window sets it: a slider and a spin box over the same range,
/// kept together. Only the user's changes are told: each value of a drag, each step of the keys
/// or the arrows, and each value typed into the spin box (once it is entered).
class ChannelSlider : public QWidget {
  Q_OBJECT

 public:
  explicit ChannelSlider(QWidget* parent = nullptr);

  /// The values the slider and the spin box go over.
  void SetRange(int lowest, int highest);
  /// Shows value without telling it.
  void SetValue(int value);
  int value() const;

  QSlider* slider() const { return slider_; }
  QSpinBox* spinBox() const { return spinBox_; }

 signals:
  /// The user chose value. continuesDrag is true for the values of a drag after its first, so
  /// that a drag makes one edit.
  void ValueChosen(int value, bool continuesDrag);
  /// A drag of the slider ended.
  void DragEnded();

 private:
  void Choose(int value);

  QSlider* slider_ = nullptr;
  QSpinBox* spinBox_ = nullptr;
  /// While the slider is dragged: whether a value of the drag was told already.
  bool dragTold_ = false;
};

}  // namespace kanbelogen
