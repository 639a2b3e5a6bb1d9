/*
 * Lays out one row per channel and fills the rows from the poses handed to it. The widget keeps no
 * pose of its own: ShowPose writes the labels and slider places, and a slider moved by the user
 * only goes out as ChannelChosen. The value and offset labels therefore change when the owner
 * calls ShowPose again, not when the slider moves. Throughout, a value of exactly 0 means a
 * channel that is not set yet.
 */
#include "ui/pose_editor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "conversion/channel_value_text.h"
#include "ui/channel_slider.h"

namespace kanbelogen {
namespace {

/// Where the slider of a channel stands for a value: the value rounded, held to the range; a
/// channel not set yet stands at its home.
int SliderPlace(double value, double home) {
  // With a home of 110, a value of 0 puts the slider at 110; 100.5 goes to 101 and 250 is held to
  // 220.
  const double shown = value == 0.0 ? home : value;
  // std::clamp returns a NaN unchanged and converting one to int is undefined, so a value that is
  // not finite becomes 0 here and then lands on 1, the lowest place.
  const double rounded = std::isfinite(shown) ? std::round(shown) : 0.0;
  return static_cast<int>(std::clamp(rounded, static_cast<double>(PoseEditor::kLowestValue),
                                     static_cast<double>(PoseEditor::kHighestValue)));
}

}  // namespace

QString ChannelValueShown(double value) {
  if (value == 0.0) return QStringLiteral("未設定");
  return QString::fromStdString(ChannelValueText(value));
}

QString OffsetShown(double value, double home) {
  if (value == 0.0) return QStringLiteral("—");
  const double offset = value - home;
  if (offset == 0.0) return QStringLiteral("±0");
  // The size is written without its sign, which is put in front afterwards: 90 against a home of
  // 110 gives "20" here and "-20" in the end.
  const QString text = QString::fromStdString(ChannelValueText(std::fabs(offset)));
  return (offset > 0 ? QStringLiteral("+") : QStringLiteral("-")) + text;
}

PoseEditor::PoseEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("poseEditor"));
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("poseCaption"));
  caption_->setWordWrap(true);

  // Made without a parent because the scroll area takes ownership of it in setWidget below.
  auto* table = new QWidget;
  auto* grid = new QGridLayout(table);
  const QStringList headings = {QStringLiteral("チャンネル"), QStringLiteral("値"),
                                QStringLiteral("ホームから"), QStringLiteral("設定")};
  for (int column = 0; column < headings.size(); ++column) {
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(headings[column]), table);
    grid->addWidget(heading, 0, column);
  }
  for (int channel = 0; channel < kChannelCount; ++channel) {
    Row& row = rows_[channel];
    row.name = new QLabel(QStringLiteral("M%1").arg(channel), table);
    // One arg call fills both places, since it replaces every %1 in the string.
    row.name->setToolTip(QStringLiteral("チャンネル %1 (M%1)").arg(channel));
    row.value = new QLabel(table);
    row.value->setObjectName(QStringLiteral("channelValue%1").arg(channel));
    row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.value->setMinimumWidth(60);
    row.offset = new QLabel(table);
    row.offset->setObjectName(QStringLiteral("channelOffset%1").arg(channel));
    row.offset->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.offset->setMinimumWidth(60);
    row.slider = new ChannelSlider(table);
    row.slider->setObjectName(QStringLiteral("channelSlider%1").arg(channel));
    row.slider->SetRange(kLowestValue, kHighestValue);
    row.slider->slider()->setAccessibleName(QStringLiteral("チャンネル %1 の値").arg(channel));
    row.slider->spinBox()->setAccessibleName(QStringLiteral("チャンネル %1 の値").arg(channel));
    // Grid row 0 holds the headings, so channel 0 sits in row 1.
    grid->addWidget(row.name, channel + 1, 0);
    grid->addWidget(row.value, channel + 1, 1);
    grid->addWidget(row.offset, channel + 1, 2);
    grid->addWidget(row.slider, channel + 1, 3);
    // The slider tells only its value, so the lambda adds the channel; it is captured by value
    // because the loop variable is gone when the signal arrives.
    connect(row.slider, &ChannelSlider::ValueChosen, this,
            [this, channel](int value, bool continues) {
              emit ChannelChosen(channel, value, continues);
            });
    connect(row.slider, &ChannelSlider::DragEnded, this, &PoseEditor::DragEnded);
  }
  grid->setColumnStretch(3, 1);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(table);
  // Lets the table grow with the scroll area; otherwise it would keep its own size and the stretch
  // of the slider column would gain nothing.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);

  insert_ = new QPushButton(QStringLiteral("ポーズを挿入"), this);
  insert_->setObjectName(QStringLiteral("insertPoseButton"));
  insert_->setToolTip(
      QStringLiteral("このポーズの値で、値のあるすべてのチャンネルを書いた新しいポーズ行を"
                     "すぐ後に挿入します"));
  speedCheck_ = new QCheckBox(QStringLiteral("速度の行も挿入する：S"), this);
  speedCheck_->setObjectName(QStringLiteral("insertSpeedCheck"));
  speed_ = new QSpinBox(this);
  speed_->setObjectName(QStringLiteral("insertSpeedBox"));
  speed_->setRange(1, 40);
  speed_->setValue(10);
  // toggled fires only on a change, so the state that matches the unticked box has to be set by
  // hand.
  speed_->setEnabled(false);
  speed_->setAccessibleName(QStringLiteral("挿入する速度の値"));
  connect(speedCheck_, &QCheckBox::toggled, speed_, &QSpinBox::setEnabled);
  // The speed goes out even while its box is unticked; a receiver must look at the first argument
  // before using it.
  connect(insert_, &QPushButton::clicked, this,
          [this] { emit InsertRequested(speedCheck_->isChecked(), speed_->value()); });

  auto* inserting = new QHBoxLayout;
  inserting->addWidget(insert_);
  inserting->addSpacing(12);
  inserting->addWidget(speedCheck_);
  inserting->addWidget(speed_);
  inserting->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption_);
  layout->addWidget(scroll, 1);
  layout->addLayout(inserting);
}

void PoseEditor::SetNames(const std::array<std::string, kChannelCount>& names) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    rows_[channel].name->setText(QString::fromStdString(names[channel]));
  }
}

// Leaves the caption as it is: after ShowNoPose, the reason shown there stays until SetCaption is
// called.
void PoseEditor::ShowPose(const std::array<double, kChannelCount>& values,
                          const std::array<double, kChannelCount>& homes) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    Row& row = rows_[channel];
    row.value->setText(ChannelValueShown(values[channel]));
    row.offset->setText(OffsetShown(values[channel], homes[channel]));
    row.slider->setEnabled(true);
    // The labels above follow during a drag too; only the slider is skipped, as setting it would
    // pull the handle away from the pointer.
    if (!row.slider->slider()->isSliderDown()) {
      row.slider->SetValue(SliderPlace(values[channel], homes[channel]));
    }
  }
}

void PoseEditor::ShowNoPose(const QString& why) {
  SetCaption(why);
  for (Row& row : rows_) {
    row.value->setText(QStringLiteral("—"));
    row.offset->setText(QStringLiteral("—"));
    // Only disabled, not moved: the slider keeps the place of the last pose shown.
    row.slider->setEnabled(false);
  }
}

void PoseEditor::SetCaption(const QString& caption) {
  caption_->setText(caption);
}

}  // namespace kanbelogen
