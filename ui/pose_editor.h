#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "conversion/calibration.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kanbelogen {

class ChannelSlider;

/// The robot window's pose editor: the 20 channels of the pose at the motion box's cursor, each
/// with its name, its value, its offset from its home position and a ChannelSlider over the
/// values a pose field may set (1 to 220); and ポーズを挿入, with the speed line to insert before
/// the new pose where the user asks for one. It shows a pose and tells the user's changes; the
/// window decides what they do.
class PoseEditor : public QWidget {
  Q_OBJECT

 public:
  /// The values a pose field may set.
  static constexpr int kLowestValue = 1;
  static constexpr int kHighestValue = 220;

  explicit PoseEditor(QWidget* parent = nullptr);

  /// The channels' names, as the robot's INI file gives them (ChannelNames).
  void SetNames(const std::array<std::string, kChannelCount>& names);
  /// Shows a pose: each channel's value (0 for a channel the motion has not set yet) and its
  /// home position, which the offsets are counted from. A slider being dragged keeps its place.
  void ShowPose(const std::array<double, kChannelCount>& values,
                const std::array<double, kChannelCount>& homes);
  /// Shows that no pose line is there to edit, and why; the sliders are off, ポーズを挿入 stays.
  void ShowNoPose(const QString& why);
  /// The caption above the channels: which pose line they show.
  void SetCaption(const QString& caption);

  ChannelSlider* channel(int channel) const { return rows_[channel].slider; }
  QLabel* valueLabel(int channel) const { return rows_[channel].value; }
  QLabel* offsetLabel(int channel) const { return rows_[channel].offset; }
  QLabel* nameLabel(int channel) const { return rows_[channel].name; }
  QPushButton* insertButton() const { return insert_; }
  QCheckBox* speedCheck() const { return speedCheck_; }
  QSpinBox* speedBox() const { return speed_; }
  QLabel* caption() const { return caption_; }

 signals:
  /// The user set channel to value; continuesDrag for a drag's values after its first.
  void ChannelChosen(int channel, int value, bool continuesDrag);
  /// A drag of a channel's slider ended.
  void DragEnded();
  /// ポーズを挿入: with the speed value to insert as a speed line first, when withSpeed.
  void InsertRequested(bool withSpeed, int speed);

 private:
  struct Row {
    QLabel* name = nullptr;
    QLabel* value = nullptr;
    QLabel* offset = nullptr;
    ChannelSlider* slider = nullptr;
  };
  std::array<Row, kChannelCount> rows_{};
  QLabel* caption_ = nullptr;
  QPushButton* insert_ = nullptr;
  QCheckBox* speedCheck_ = nullptr;
  QSpinBox* speed_ = nullptr;
};

/// How the pose editor writes a channel value: as the sketch writes it ("110", "100.5"), and
/// "未設定" for 0, a channel the motion has not set yet.
QString ChannelValueShown(double value);

/// How the pose editor writes a channel's offset from home: "+15", "-20", "±0"; "—" for a
/// channel not set yet (value 0).
QString OffsetShown(double value, double home);

}  // namespace kanbelogen
