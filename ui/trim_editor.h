#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "conversion/calibration.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kanbelogen {

class ChannelSlider;

/// The robot window's trim tab: each channel's home position (a ChannelSlider) and direction
/// ("+" or "-") from the robot folder's INI file, with 保存 and キャンセル. It shows a
/// calibration and the user's changes to it; the window decides what they do.
class TrimEditor : public QWidget {
  Q_OBJECT

 public:
  explicit TrimEditor(QWidget* parent = nullptr);

  void SetNames(const std::array<std::string, kChannelCount>& names);
  /// Shows calibration as the values to start from; nothing is changed yet.
  void ShowCalibration(const RobotCalibration& calibration);
  /// The calibration as shown: each home the user moved as its whole number's text, each
  /// direction as chosen, every other entry as ShowCalibration gave it.
  RobotCalibration Calibration() const;
  /// True when the user changed a value since ShowCalibration.
  bool Changed() const { return Calibration() != shown_; }

  ChannelSlider* home(int channel) const { return rows_[channel].home; }
  QComboBox* direction(int channel) const { return rows_[channel].direction; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  /// The user changed a home position or a direction.
  void Edited();
  /// A drag of a home's slider ended.
  void DragEnded();
  void SaveRequested();
  void CancelRequested();

 private:
  struct Row {
    QLabel* name = nullptr;
    ChannelSlider* home = nullptr;
    QComboBox* direction = nullptr;
    bool homeMoved = false;
  };
  std::array<Row, kChannelCount> rows_{};
  RobotCalibration shown_;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kanbelogen
