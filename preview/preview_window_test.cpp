#include "preview/preview_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "preview/preview_chart_view.h"
#include "preview/preview_test_support.h"

namespace kanbelogen {
namespace {

class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(1000, 600);
    window_.ShowPreview(WavePreview(), QStringLiteral("wave"));
    window_.show();
    QApplication::processEvents();
  }

  PreviewChartLayout ChartLayout() const {
    return PreviewChartLayout(chart()->model(), QRectF(chart()->rect()), true, false);
  }
  PreviewChartView* chart() const { return window_.chart(); }
  QListWidget* list() const { return window_.channelList(); }

  PreviewWindow window_;
};

TEST_F(PreviewWindowTest, OpensAsAnOrdinaryResizableWindow) {
  EXPECT_EQ(window_.windowTitle(), QStringLiteral("モーションのプレビュー"));
  EXPECT_EQ(window_.windowModality(), Qt::NonModal);
  EXPECT_TRUE(window_.isWindow());
  EXPECT_LT(window_.minimumWidth(), window_.maximumWidth());
  EXPECT_LT(window_.minimumHeight(), window_.maximumHeight());
}

TEST_F(PreviewWindowTest, ListsEveryMovingChannelCheckedWithItsSeries) {
  ASSERT_EQ(list()->count(), 3);
  ASSERT_EQ(chart()->model().series.size(), 3u);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(list()->item(row)->text(), QStringLiteral("チャンネル%1").arg(row));
    EXPECT_EQ(list()->item(row)->checkState(), Qt::Checked);
    EXPECT_EQ(chart()->model().series[static_cast<std::size_t>(row)].channel, row);
  }
  EXPECT_EQ(chart()->visibleChannels().count(), static_cast<std::size_t>(kChannelCount));
  EXPECT_EQ(window_.findChild<QLabel*>(QStringLiteral("lblPreviewSummary"))->text(),
            QStringLiteral("合計 1.888 秒　ポーズ 3　タイマー待ち 1　デジタル出力の設定 1"));
}

TEST_F(PreviewWindowTest, UncheckingAChannelHidesItAndANewPreviewShowsAllAgain) {
  list()->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(chart()->visibleChannels().test(1));
  EXPECT_TRUE(chart()->visibleChannels().test(0));

  window_.findChild<QPushButton*>(QStringLiteral("cmdHideAll"))->click();
  for (int channel : {0, 1, 2}) EXPECT_FALSE(chart()->visibleChannels().test(channel));
  window_.findChild<QPushButton*>(QStringLiteral("cmdShowAll"))->click();
  for (int channel : {0, 1, 2}) EXPECT_TRUE(chart()->visibleChannels().test(channel));

  list()->item(2)->setCheckState(Qt::Unchecked);
  window_.ShowPreview(WavePreview(), QStringLiteral("wave"));
  EXPECT_TRUE(chart()->visibleChannels().test(2));
  EXPECT_EQ(list()->item(2)->checkState(), Qt::Checked);
}

TEST_F(PreviewWindowTest, HoverNamesChannelValueAndTimeOfTheCornerUnderTheMouse) {
  const PreviewChartLayout layout = ChartLayout();
  const QPointF corner(layout.XOf(0.762), layout.YOf(140));
  EXPECT_EQ(chart()->HoverTextAt(corner + QPointF(3, -2)),
            QStringLiteral("チャンネル2\n位置 140 度\n時間 0.762 秒"));
  EXPECT_EQ(chart()->HoverTextAt(QPointF(layout.XOf(1.888), layout.YOf(92))),
            QStringLiteral("チャンネル1\n位置 92 度\n時間 1.888 秒"));

  list()->item(2)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(chart()->HoverTextAt(corner).startsWith(QStringLiteral("チャンネル2")));
}

TEST_F(PreviewWindowTest, MovingTheMouseOverACornerShowsItsTooltip) {
  const PreviewChartLayout layout = ChartLayout();
  QTest::mouseMove(chart(),
                   QPoint(static_cast<int>(layout.XOf(0.762)), static_cast<int>(layout.YOf(140))));
  EXPECT_EQ(QToolTip::text(), QStringLiteral("チャンネル2\n位置 140 度\n時間 0.762 秒"));
  QTest::mouseMove(chart(), QPoint(2, 2));
  // The tooltip fades out on a timer of its own.
  for (int waited = 0; waited < 2000 && QToolTip::isVisible(); waited += 20) QTest::qWait(20);
  EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(PreviewWindowTest, HoverNamesTimerWaitsAndDigitalStates) {
  const PreviewChartLayout layout = ChartLayout();
  const double waitMiddle = layout.XOf(0.5);
  EXPECT_EQ(chart()->HoverTextAt(QPointF(waitMiddle, layout.plot().top() + 5)),
            QStringLiteral("タイマー 500 ミリ秒\n0.262 〜 0.762 秒"));
  const QRectF output0 = layout.lane(0);
  EXPECT_TRUE(chart()
                  ->HoverTextAt(QPointF(layout.XOf(1.6), output0.center().y()))
                  .startsWith(QStringLiteral("出力0 オン\n時間 1.6")));
  EXPECT_TRUE(chart()
                  ->HoverTextAt(QPointF(layout.XOf(0.5), output0.center().y()))
                  .startsWith(QStringLiteral("出力0 オフ\n")));
  EXPECT_TRUE(chart()
                  ->HoverTextAt(QPointF(layout.XOf(1.6), layout.lane(3).center().y()))
                  .startsWith(QStringLiteral("出力3 オフ\n")));
  EXPECT_EQ(chart()->HoverTextAt(QPointF(2, 2)), QString());
}

TEST_F(PreviewWindowTest, WithoutAConversionItAsksToConvertFirst) {
  window_.ShowPreview(MotionPreview{}, QString());
  EXPECT_EQ(list()->count(), 0);
  EXPECT_TRUE(chart()->model().series.empty());
  EXPECT_EQ(chart()->HoverTextAt(QPointF(chart()->width() / 2.0, chart()->height() / 2.0)),
            QString());
  const QImage shot = chart()->grab().toImage();
  EXPECT_FALSE(HasColorNear(shot, ChannelColor(0), 10));
}

TEST_F(PreviewWindowTest, DrawsTheVisibleChannelsInTheirColours) {
  QImage shot = chart()->grab().toImage();
  for (int channel : {0, 1, 2}) EXPECT_TRUE(HasColorNear(shot, ChannelColor(channel), 10));
  list()->item(1)->setCheckState(Qt::Unchecked);
  shot = chart()->grab().toImage();
  EXPECT_TRUE(HasColorNear(shot, ChannelColor(0), 10));
  EXPECT_FALSE(HasColorNear(shot, ChannelColor(1), 10));
}

}  // namespace
}  // namespace kanbelogen
