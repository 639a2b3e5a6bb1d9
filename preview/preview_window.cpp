/*
 * Builds the motion preview window and keeps its chart, scroll bar, channel list and play controls
 * in step through signals. A converted motion enters through ShowPreview, which gives the chart
 * its model and then rebuilds the channel list from that model. The zoom state lives in the chart
 * alone: FollowShownSpan copies it to the scroll bar, and OnScrollBarMoved sends the user's
 * scrolling back, with signals blocked one way so that the two cannot chase each other. Check
 * boxes reach the chart through itemChanged. Playback and the freshness notice are set by separate
 * calls that leave the chart as it is.
 */
#include "preview/preview_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "conversion/motion_playback.h"
#include "preview/play_controls.h"
#include "preview/preview_chart_model.h"
#include "preview/preview_chart_view.h"

namespace kanbelogen {
namespace {

/// A channel list entry whose check box a click anywhere on the entry toggles, its name
/// included; Space toggles it as for any check box.
class WholeEntryToggles : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Returning true tells the view that the event is used up. Only a left release writes to the
  // model, so a double click, which has two releases, toggles twice and ends where it began.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick;
    // Key events and entries without a check box keep the standard handling, which is where Space
    // is dealt with.
    if (!mouse || !(index.flags() & Qt::ItemIsUserCheckable)) {
      return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const auto* click = static_cast<QMouseEvent*>(event);
    // A release outside the entry changes nothing, so a press can be abandoned by dragging away
    // before letting go.
    if (click->button() != Qt::LeftButton || !option.rect.contains(click->position().toPoint())) {
      return false;
    }
    // The press and the second press of a double click only select; each release toggles.
    if (event->type() != QEvent::MouseButtonRelease) return true;
    // Anything other than fully checked counts as unchecked here, so it becomes checked next.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Writing through the model makes the list emit itemChanged, which is how the chart learns of
    // the click.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }
};

QIcon ColorSwatch(const QColor& color) {
  QPixmap swatch(14, 14);
  swatch.fill(color);
  return QIcon(swatch);
}

int CountSteps(const MotionPreview& preview, PlaybackStep::Kind kind) {
  return static_cast<int>(
      std::count_if(preview.steps.begin(), preview.steps.end(),
                    [kind](const PreviewStep& step) { return step.kind == kind; }));
}

QString SummaryText(const MotionPreview& preview) {
  // The total is turned into text first to fix three decimals: 12345 ms reads 12.345 and 500 ms
  // reads 0.500.
  return QStringLiteral("合計 %1 秒　ポーズ %2　タイマー待ち %3　デジタル出力の設定 %4")
      .arg(QString::number(static_cast<double>(preview.totalMs) / 1000.0, 'f', 3))
      .arg(CountSteps(preview, PlaybackStep::Kind::kPose))
      .arg(CountSteps(preview, PlaybackStep::Kind::kTimer))
      .arg(CountSteps(preview, PlaybackStep::Kind::kDigital));
}

}  // namespace

QString FreshnessNotice(PreviewFreshness freshness) {
  switch (freshness) {
    case PreviewFreshness::kCurrent:
      return {};
    case PreviewFreshness::kEditedSince:
      return QStringLiteral(
          "モーションボックスの内容は、この図のあとで変更されています。"
          "図は最後に変換できたときのモーションです。");
    case PreviewFreshness::kConversionFailed:
      return QStringLiteral(
          "モーションボックスの内容は変換でエラーになりました。"
          "図はその前に変換できたモーションです。");
    case PreviewFreshness::kNothingPlayed:
      return QStringLiteral(
          "モーションボックスの内容には再生するポーズがありません。"
          "図はその前に変換できたモーションです。");
  }
  // Reached only for a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new enumerator lacks its text.
  return {};
}

PreviewWindow::PreviewWindow(QWidget* parent, QSettings* settings) : QWidget(parent, Qt::Window) {
  // A caller's settings stay the caller's. Otherwise the window creates its own and holds them in
  // a member, because PlayControls receives them by reference and they must not end with this
  // constructor.
  if (settings == nullptr) {
    ownSettings_ =
        std::make_unique<QSettings>(QStringLiteral("Kanbelogen"), QStringLiteral("Kanbelogen"));
    settings = ownSettings_.get();
  }
  setObjectName(QStringLiteral("previewWindow"));
  setWindowTitle(QStringLiteral("モーションのプレビュー"));

  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("freshnessNotice"));
  notice_->setWordWrap(true);
  notice_->setMargin(4);
  notice_->setAutoFillBackground(true);
  QPalette noticePalette = notice_->palette();
  noticePalette.setColor(QPalette::Window, QColor(255, 243, 205));
  noticePalette.setColor(QPalette::WindowText, QColor(102, 77, 3));
  notice_->setPalette(noticePalette);
  notice_->hide();

  chart_ = new PreviewChartView(this);
  chart_->setAccessibleName(QStringLiteral("モーションのタイミングの図"));
  scrollBar_ = new QScrollBar(Qt::Horizontal, this);
  scrollBar_->setObjectName(QStringLiteral("timeScrollBar"));
  scrollBar_->setAccessibleName(QStringLiteral("表示する時間"));
  wholeButton_ = new QPushButton(QStringLiteral("全体を表示"), this);
  wholeButton_->setObjectName(QStringLiteral("wholeMotionButton"));
  wholeButton_->setToolTip(QStringLiteral("モーション全体を表示します（Ctrl+0）"));
  auto* hint =
      new QLabel(QStringLiteral("Ctrl+ホイールで拡大・縮小、ドラッグかホイールで左右に移動、"
                                "0 で全体を表示"),
                 this);
  hint->setObjectName(QStringLiteral("zoomHint"));
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("previewSummary"));
  play_ = new PlayControls(*settings, this);

  auto* caption = new QLabel(QStringLiteral("表示するチャンネル："), this);
  channels_ = new QListWidget(this);
  channels_->setObjectName(QStringLiteral("channelList"));
  channels_->setMinimumWidth(140);
  // The list does not take ownership of a delegate, so the list is also made its parent to have it
  // deleted.
  channels_->setItemDelegate(new WholeEntryToggles(channels_));
  channels_->setAccessibleName(QStringLiteral("表示するチャンネル"));
  caption->setBuddy(channels_);
  auto* showAll = new QPushButton(QStringLiteral("すべて表示"), this);
  showAll->setObjectName(QStringLiteral("showAllChannelsButton"));
  auto* hideAll = new QPushButton(QStringLiteral("すべて隠す"), this);
  hideAll->setObjectName(QStringLiteral("hideAllChannelsButton"));

  auto* side = new QVBoxLayout;
  side->addWidget(caption);
  side->addWidget(channels_, 1);
  side->addWidget(showAll);
  side->addWidget(hideAll);

  auto* scrolling = new QHBoxLayout;
  scrolling->addWidget(scrollBar_, 1);
  scrolling->addWidget(wholeButton_);

  auto* main = new QVBoxLayout;
  main->addWidget(notice_);
  main->addWidget(chart_, 1);
  main->addLayout(scrolling);
  main->addWidget(hint);
  main->addWidget(summary_);
  main->addWidget(play_);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(main, 1);
  layout->addLayout(side);

  connect(channels_, &QListWidget::itemChanged, this, &PreviewWindow::OnChannelItemChanged);
  connect(showAll, &QPushButton::clicked, this, [this] { SetAllChannelsVisible(true); });
  connect(hideAll, &QPushButton::clicked, this, [this] { SetAllChannelsVisible(false); });
  connect(chart_, &PreviewChartView::ShownSpanChanged, this, &PreviewWindow::FollowShownSpan);
  connect(scrollBar_, &QScrollBar::valueChanged, this, &PreviewWindow::OnScrollBarMoved);
  connect(wholeButton_, &QPushButton::clicked, chart_, &PreviewChartView::ShowWholeMotion);
  connect(play_, &PlayControls::PlayheadMoved, chart_,
          [this](double seconds) { chart_->SetPlayhead(seconds); });
  connect(play_, &PlayControls::PlayEnded, chart_, [this] { chart_->SetPlayhead(std::nullopt); });
  // With the robot window's connection open, a point chosen on the chart goes to the robot.
  connect(play_, &PlayControls::ScrubbingChanged, chart_, &PreviewChartView::SetScrubbable);
  // The playhead follows the pointer only when the play controls accept the position; a refused
  // scrub leaves it where it was.
  connect(chart_, &PreviewChartView::Scrubbed, this, [this](double seconds) {
    if (play_->Scrub(seconds)) chart_->SetPlayhead(seconds);
  });
  new QShortcut(QKeySequence(QKeySequence::Close), this, this, &QWidget::close);
  new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this, chart_,
                &PreviewChartView::ShowWholeMotion);
  // Keyboard zoom has no pointer position to hold still, so it holds the middle: for a span from 2
  // s to 4 s that is 3 s. The two factors used below are reciprocals, so one step in and one step
  // out cancel.
  const auto zoomAroundMiddle = [this](double factor) {
    const ChartSpan span = chart_->shownSpan();
    chart_->Zoom(factor, (span.startSeconds + span.endSeconds) / 2);
  };
  new QShortcut(QKeySequence(QKeySequence::ZoomIn), this, this,
                [zoomAroundMiddle] { zoomAroundMiddle(1.25); });
  new QShortcut(QKeySequence(QKeySequence::ZoomOut), this, this,
                [zoomAroundMiddle] { zoomAroundMiddle(1 / 1.25); });
  // The chart has signalled nothing yet, so the scroll bar and button are matched to it once by
  // hand.
  FollowShownSpan();
  resize(1000, 580);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window only when no control inside took it: an open drop-down closes
  // itself first, and a shortcut would be taken before it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PreviewWindow::SetFreshness(PreviewFreshness freshness) {
  freshness_ = freshness;
  notice_->setText(FreshnessNotice(freshness));
  notice_->setVisible(freshness != PreviewFreshness::kCurrent);
}

void PreviewWindow::FollowShownSpan() {
  // Without this, setRange and setValue would emit valueChanged and send the span back to the
  // chart rounded to milliseconds.
  const QSignalBlocker blocker(scrollBar_);
  // The scroll bar counts in int milliseconds, so negative times become 0 and very long ones stop
  // at the largest int.
  const auto ms = [](double seconds) {
    return static_cast<int>(std::clamp(std::llround(seconds * 1000.0), 0LL,
                                       static_cast<long long>(std::numeric_limits<int>::max())));
  };
  const ChartSpan span = chart_->shownSpan();
  const int length = ms(span.endSeconds - span.startSeconds);
  const int whole = ms(chart_->model().totalSeconds);
  const bool zoomed = !chart_->showsWholeMotion();
  // The range ends where the last stretch begins. With 10 s in all and 2 s to 4.5 s shown, it is 0
  // to 7500, the page 2500, the single step 250 and the value 2000. It must be set before the
  // value, which is clamped to the current range.
  scrollBar_->setRange(0, zoomed ? std::max(whole - length, 0) : 0);
  scrollBar_->setPageStep(std::max(length, 1));
  scrollBar_->setSingleStep(std::max(length / 10, 1));
  scrollBar_->setValue(ms(span.startSeconds));
  scrollBar_->setEnabled(zoomed);
  wholeButton_->setEnabled(zoomed);
}

// Moves the stretch without changing its length: 3000 with 2.5 s shown asks for 3 s to 5.5 s.
void PreviewWindow::OnScrollBarMoved(int startMs) {
  const ChartSpan span = chart_->shownSpan();
  const double start = startMs / 1000.0;
  chart_->ShowSpan(start, start + (span.endSeconds - span.startSeconds));
}

// Defined here because deleting ownSettings_ needs the full QSettings type, which the header only
// declares.
PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::SetPlayableMotion(const ConversionResult& result, ConversionMode mode) {
  // Playbacks for both modes are built whatever mode is given; mode only says which is chosen.
  play_->SetMotion(BuildMotionPlayback(result, ConversionMode::kWired),
                   BuildMotionPlayback(result, ConversionMode::kWireless), mode);
}

void PreviewWindow::ShowPreview(const MotionPreview& preview, const QString& title) {
  if (preview.steps.empty()) {
    chart_->SetPlaceholder(
        QStringLiteral("プレビューできるモーションがありません。\r\n"
                       "先に有線モードか無線モードで変換してください。"));
    summary_->clear();
  } else {
    chart_->SetModel(BuildPreviewChartModel(preview), title);
    summary_->setText(SummaryText(preview));
  }
  // Must come after the chart has its new model, since the list is read from there.
  FillChannelList();
}

void PreviewWindow::FillChannelList() {
  // Each item is already in the list when its check state is set, before its channel number is
  // stored. Unblocked, itemChanged would reach the handler with no number, which reads as channel
  // 0.
  const QSignalBlocker blocker(channels_);
  channels_->clear();
  for (const ChannelSeries& series : chart_->model().series) {
    auto* item = new QListWidgetItem(ColorSwatch(ChannelColor(series.channel)),
                                     ChannelLabel(series.channel), channels_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    // The row cannot stand for the channel: with series for channels 0, 2 and 5, row 1 is channel
    // 2.
    item->setData(Qt::UserRole, series.channel);
  }
}

void PreviewWindow::OnChannelItemChanged(QListWidgetItem* item) {
  chart_->SetChannelVisible(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
}

// Signals stay unblocked here, because the chart is updated only through the itemChanged that each
// changed box causes.
void PreviewWindow::SetAllChannelsVisible(bool visible) {
  for (int row = 0; row < channels_->count(); ++row) {
    channels_->item(row)->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
  }
}

}  // namespace kanbelogen
