/*
 * Builds a scrolling table with a home slider and a + or - list per channel, and turns a
 * RobotCalibration into widget values and back. ShowCalibration keeps what it is given in shown_
 * and fills the rows; Calibration copies shown_ and lays the rows' values over it, so that
 * Changed() can compare the two. Edits and the two buttons only raise signals: writing the file or
 * going back to its values is left to whoever is connected.
 */
#include "ui/trim_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "conversion/conversion.h"
#include "ui/channel_slider.h"

namespace kanbelogen {
namespace {

/// The home positions a slider goes over: the values a pose may take, and the file's own
/// where it lies outside them.
constexpr int kLowestHome = 1;
constexpr int kHighestHome = 220;

// Halves round away from zero, so 90.5 gives 91. The clamp comes before the cast, since casting a
// double outside int's range is undefined: 40000 gives 32767. Infinity and NaN give 0.
int Rounded(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(std::round(value), -32768.0, 32767.0));
}

}  // namespace

TrimEditor::TrimEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("trimEditor"));
  auto* note = new QLabel(
      QStringLiteral("ロボットはすべてのチャンネルをホームにした姿勢をとります。まっすぐ立つように"
                     "ホームと回転方向を合わせ、保存するとiniファイルに書き込みます。"),
      this);
  note->setWordWrap(true);
  auto* table = new QWidget;
  auto* grid = new QGridLayout(table);
  const QStringList headings = {QStringLiteral("チャンネル"), QStringLiteral("ホーム"),
                                QStringLiteral("回転方向")};
  for (int column = 0; column < headings.size(); ++column) {
    grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(headings[column]), table), 0,
                    column);
  }
  for (int channel = 0; channel < kChannelCount; ++channel) {
    Row& row = rows_[channel];
    row.name = new QLabel(QStringLiteral("M%1").arg(channel), table);
    // arg() fills both markers, so channel 5 reads "チャンネル 5 (M5)"; the number stays readable here
    // after SetNames replaces the label's text.
    row.name->setToolTip(QStringLiteral("チャンネル %1 (M%1)").arg(channel));
    row.home = new ChannelSlider(table);
    row.home->setObjectName(QStringLiteral("homeSlider%1").arg(channel));
    row.home->slider()->setAccessibleName(QStringLiteral("チャンネル %1 のホーム").arg(channel));
    row.home->spinBox()->setAccessibleName(QStringLiteral("チャンネル %1 のホーム").arg(channel));
    row.direction = new QComboBox(table);
    row.direction->setObjectName(QStringLiteral("directionList%1").arg(channel));
    row.direction->addItems({QStringLiteral("+"), QStringLiteral("-")});
    row.direction->setAccessibleName(QStringLiteral("チャンネル %1 の回転方向").arg(channel));
    grid->addWidget(row.name, channel + 1, 0);
    grid->addWidget(row.home, channel + 1, 1);
    grid->addWidget(row.direction, channel + 1, 2);
    connect(row.home, &ChannelSlider::ValueChosen, this, [this, channel] {
      // Stays set even when the user moves the slider back, until ShowCalibration clears it.
      rows_[channel].homeMoved = true;
      emit Edited();
    });
    connect(row.home, &ChannelSlider::DragEnded, this, &TrimEditor::DragEnded);
    // activated is sent for the user's own choice, not for setCurrentIndex(), so filling the rows
    // raises no Edited here.
    connect(row.direction, &QComboBox::activated, this, &TrimEditor::Edited);
  }
  grid->setColumnStretch(1, 1);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(table);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);

  save_ = new QPushButton(QStringLiteral("保存"), this);
  save_->setObjectName(QStringLiteral("saveTrimButton"));
  save_->setToolTip(QStringLiteral("変えたホームと回転方向をiniファイルに書き込みます"));
  cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  cancel_->setObjectName(QStringLiteral("cancelTrimButton"));
  cancel_->setToolTip(QStringLiteral("iniファイルの値に戻します"));
  connect(save_, &QPushButton::clicked, this, &TrimEditor::SaveRequested);
  connect(cancel_, &QPushButton::clicked, this, &TrimEditor::CancelRequested);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addWidget(scroll, 1);
  layout->addLayout(buttons);
}

void TrimEditor::SetNames(const std::array<std::string, kChannelCount>& names) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    rows_[channel].name->setText(QString::fromStdString(names[channel]));
  }
}

void TrimEditor::ShowCalibration(const RobotCalibration& calibration) {
  shown_ = calibration;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    Row& row = rows_[channel];
    const int home = Rounded(HomePositionOf(calibration, channel));
    // Widens the range just enough for the file's value: a home of 250 gives 1 to 250, -5 gives -5
    // to 220, and 90 leaves 1 to 220. It precedes SetValue so that the value already lies within
    // the range.
    row.home->SetRange(std::min(kLowestHome, home), std::max(kHighestHome, home));
    row.home->SetValue(home);
    row.homeMoved = false;
    const QSignalBlocker blocker(row.direction);
    // An empty entry, or text other than "-", shows as "+".
    row.direction->setCurrentIndex(calibration.direction[channel] == "-" ? 1 : 0);
  }
}

RobotCalibration TrimEditor::Calibration() const {
  RobotCalibration calibration = shown_;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const Row& row = rows_[channel];
    // A home of 90.5 stands at 91 on the slider; writing that back for a row nobody moved would
    // lose the fraction and make Changed() true.
    if (row.homeMoved) calibration.home[channel] = std::to_string(row.home->value());
    const std::string direction = row.direction->currentIndex() == 1 ? "-" : "+";
    // A direction never filled stays so until the user chooses one.
    if (calibration.direction[channel] || direction == "-") {
      calibration.direction[channel] = direction;
    }
  }
  return calibration;
}

}  // namespace kanbelogen
