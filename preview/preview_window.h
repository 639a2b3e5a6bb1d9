#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "conversion/motion_preview.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollBar;
class QSettings;

namespace kanbelogen {

class PlayControls;
class PreviewChartView;

/// How the motion the preview shows stands to the text of the motion box.
enum class PreviewFreshness {
  kCurrent,           ///< it shows the conversion of the box's text (or nothing yet)
  kEditedSince,       ///< the box was edited since the conversion shown
  kConversionFailed,  ///< the box's text stops with an error; an older conversion is shown
  kNothingPlayed,     ///< the box's text converts to nothing that plays; an older one is shown
};

/// The notice the preview shows for freshness; empty for kCurrent.
QString FreshnessNotice(PreviewFreshness freshness);

/// The motion preview window: the timing chart of one converted motion, with a scroll bar under
/// it, beside a list of its moving channels, each shown or hidden by a click on its name or its
/// box. Non-modal and resizable; it keeps no settings, every opening starts with the whole
/// motion and all channels shown. Ctrl+0 (or 0 on the chart) shows the whole motion, Ctrl++ and
/// Ctrl+- zoom in and out. Escape closes it, unless a control inside takes the key (an open
/// drop-down closes only itself); Ctrl+W closes it too.
class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  /// settings keeps the play's port and baud rate; without it, the user's settings of the
  /// program.
  explicit PreviewWindow(QWidget* parent = nullptr, QSettings* settings = nullptr);
  ~PreviewWindow() override;

  /// Shows the chart of preview under title; an empty preview shows a hint to convert first.
  void ShowPreview(const MotionPreview& preview, const QString& title);
  /// Says, above the chart, whether it shows the motion of the motion box.
  void SetFreshness(PreviewFreshness freshness);
  /// The motion that 再生 plays: result's playback in either mode, mode chosen.
  void SetPlayableMotion(const ConversionResult& result, ConversionMode mode);

  PreviewChartView* chart() const { return chart_; }
  QListWidget* channelList() const { return channels_; }
  QScrollBar* timeScrollBar() const { return scrollBar_; }
  PlayControls* playControls() const { return play_; }
  PreviewFreshness freshness() const { return freshness_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillChannelList();
  void OnChannelItemChanged(QListWidgetItem* item);
  void SetAllChannelsVisible(bool visible);
  /// Sets the scroll bar to the stretch the chart shows.
  void FollowShownSpan();
  void OnScrollBarMoved(int startMs);

  std::unique_ptr<QSettings> ownSettings_;
  PreviewChartView* chart_ = nullptr;
  PlayControls* play_ = nullptr;
  QScrollBar* scrollBar_ = nullptr;
  QPushButton* wholeButton_ = nullptr;
  QListWidget* channels_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* notice_ = nullptr;
  PreviewFreshness freshness_ = PreviewFreshness::kCurrent;
};

}  // namespace kanbelogen
