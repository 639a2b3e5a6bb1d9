#include "preview/preview_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "preview/preview_chart_model.h"
#include "preview/preview_chart_view.h"

namespace kanbelogen {
namespace {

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
  return QStringLiteral("合計 %1 秒　ポーズ %2　タイマー待ち %3　デジタル出力の設定 %4")
      .arg(QString::number(static_cast<double>(preview.totalMs) / 1000.0, 'f', 3))
      .arg(CountSteps(preview, PlaybackStep::Kind::kPose))
      .arg(CountSteps(preview, PlaybackStep::Kind::kTimer))
      .arg(CountSteps(preview, PlaybackStep::Kind::kDigital));
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmPreview"));
  setWindowTitle(QStringLiteral("モーションのプレビュー"));

  chart_ = new PreviewChartView(this);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("lblPreviewSummary"));

  auto* caption = new QLabel(QStringLiteral("表示するチャンネル："), this);
  channels_ = new QListWidget(this);
  channels_->setObjectName(QStringLiteral("lstChannels"));
  channels_->setMinimumWidth(140);
  auto* showAll = new QPushButton(QStringLiteral("すべて表示"), this);
  showAll->setObjectName(QStringLiteral("cmdShowAll"));
  auto* hideAll = new QPushButton(QStringLiteral("すべて隠す"), this);
  hideAll->setObjectName(QStringLiteral("cmdHideAll"));

  auto* side = new QVBoxLayout;
  side->addWidget(caption);
  side->addWidget(channels_, 1);
  side->addWidget(showAll);
  side->addWidget(hideAll);

  auto* main = new QVBoxLayout;
  main->addWidget(chart_, 1);
  main->addWidget(summary_);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(main, 1);
  layout->addLayout(side);

  connect(channels_, &QListWidget::itemChanged, this, &PreviewWindow::OnChannelItemChanged);
  connect(showAll, &QPushButton::clicked, this, [this] { SetAllChannelsVisible(true); });
  connect(hideAll, &QPushButton::clicked, this, [this] { SetAllChannelsVisible(false); });
  for (const QKeySequence& keys :
       {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
    new QShortcut(keys, this, this, &QWidget::close);
  }
  resize(1000, 580);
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
  FillChannelList();
}

void PreviewWindow::FillChannelList() {
  const QSignalBlocker blocker(channels_);
  channels_->clear();
  for (const ChannelSeries& series : chart_->model().series) {
    auto* item = new QListWidgetItem(ColorSwatch(ChannelColor(series.channel)),
                                     ChannelLabel(series.channel), channels_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setData(Qt::UserRole, series.channel);
  }
}

void PreviewWindow::OnChannelItemChanged(QListWidgetItem* item) {
  chart_->SetChannelVisible(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
}

void PreviewWindow::SetAllChannelsVisible(bool visible) {
  for (int row = 0; row < channels_->count(); ++row) {
    channels_->item(row)->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
  }
}

}  // namespace kanbelogen
