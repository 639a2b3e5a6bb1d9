#pragma once

#include <QString>
#include <QWidget>

#include "conversion/motion_preview.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace kanbelogen {

class PreviewChartView;

/// The motion preview window: the timing chart of one converted motion beside a checkable list
/// of its moving channels. Non-modal and resizable; it keeps no settings, every opening starts
/// with all channels shown.
class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWindow(QWidget* parent = nullptr);

  /// Shows the chart of preview under title; an empty preview shows a hint to convert first.
  void ShowPreview(const MotionPreview& preview, const QString& title);

  PreviewChartView* chart() const { return chart_; }
  QListWidget* channelList() const { return channels_; }

 private:
  void FillChannelList();
  void OnChannelItemChanged(QListWidgetItem* item);
  void SetAllChannelsVisible(bool visible);

  PreviewChartView* chart_ = nullptr;
  QListWidget* channels_ = nullptr;
  QLabel* summary_ = nullptr;
};

}  // namespace kanbelogen
