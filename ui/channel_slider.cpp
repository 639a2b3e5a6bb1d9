/*
 * Couples a slider and a number box so that both show one value and a change in either emits a
 * single ValueChosen. Each handler blocks the other widget's signals while it copies the value
 * across, which stops the change from coming back. SetRange and SetValue block both, so changes
 * made by the program are not told as the user's choice.
 */
#include "ui/channel_slider.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace kanbelogen {

ChannelSlider::ChannelSlider(QWidget* parent) : QWidget(parent) {
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("channelValueSlider"));
  slider_->setMinimumWidth(160);
  spinBox_ = new QSpinBox(this);
  spinBox_->setObjectName(QStringLiteral("channelValueBox"));
  // A typed value counts once it is entered, not at each digit.
  spinBox_->setKeyboardTracking(false);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(slider_, 1);
  layout->addWidget(spinBox_);
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    const QSignalBlocker blocker(spinBox_);
    spinBox_->setValue(value);
    Choose(value);
  });
  connect(slider_, &QSlider::sliderPressed, this, [this] { dragTold_ = false; });
  connect(slider_, &QSlider::sliderReleased, this, [this] {
    dragTold_ = false;
    emit DragEnded();
  });
  connect(spinBox_, &QSpinBox::valueChanged, this, [this](int value) {
    const QSignalBlocker blocker(slider_);
    slider_->setValue(value);
    Choose(value);
  });
}

// A drag over 10 and 11 emits (10, false), then (11, true), so a listener can join the values of
// one drag. Typed values and arrow keys give false.
void ChannelSlider::Choose(int value) {
  const bool dragging = slider_->isSliderDown();
  const bool continues = dragging && dragTold_;
  if (dragging) dragTold_ = true;
  emit ValueChosen(value, continues);
}

void ChannelSlider::SetRange(int lowest, int highest) {
  // A narrower range may move the current value: 80 becomes 50 under 0 to 50, in both widgets and
  // without ValueChosen.
  const QSignalBlocker sliderBlocker(slider_);
  const QSignalBlocker boxBlocker(spinBox_);
  slider_->setRange(lowest, highest);
  spinBox_->setRange(lowest, highest);
}

void ChannelSlider::SetValue(int value) {
  const QSignalBlocker sliderBlocker(slider_);
  const QSignalBlocker boxBlocker(spinBox_);
  slider_->setValue(value);
  spinBox_->setValue(value);
}

int ChannelSlider::value() const {
  return spinBox_->value();
}

}  // namespace kanbelogen
