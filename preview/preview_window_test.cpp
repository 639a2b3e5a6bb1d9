/*
 * Drives a real preview window the way a user does and reads the outcome from its widgets. The
 * fixture shows the same wave motion, 1.888 seconds long, before each test, and the tests then
 * send clicks, keys, wheel turns and drags to the chart, the channel list, the scroll bar or the
 * play controls. Chart positions are computed from the current layout rather than written as
 * pixels, so they hold at other widget sizes. Since zooming and scrolling change that layout, it
 * has to be read again after each such step.
 */
#include "preview/preview_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "preview/play_controls.h"
#include "preview/preview_chart_view.h"
#include "preview/preview_test_support.h"

namespace kanbelogen {
namespace {

// GoogleTest makes a new fixture for each test, so hidden channels, zoom and notices don't carry
// over from one test to the next.
class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(1000, 600);
    window_.ShowPreview(WavePreview(), QStringLiteral("wave"));
    window_.show();
    // Lets the pending show, resize and layout events run, so that the geometry the tests read is
    // the one on the screen.
    QApplication::processEvents();
  }

  // Asks the chart afresh at each call; a layout kept from before a zoom would map times to the
  // old pixels.
  PreviewChartLayout ChartLayout() const { return chart()->Layout(); }
  PreviewChartView* chart() const { return window_.chart(); }
  QListWidget* list() const { return window_.channelList(); }

  PreviewWindow window_;
};

// A minimum below the maximum in both directions is what lets the user resize it; equal values
// would fix the size.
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
  // The visibility set has a place for each possible channel, not just the three that move, and
  // all of them start out set.
  EXPECT_EQ(chart()->visibleChannels().count(), static_cast<std::size_t>(kChannelCount));
  EXPECT_EQ(window_.findChild<QLabel*>(QStringLiteral("previewSummary"))->text(),
            QStringLiteral("合計 1.888 秒　ポーズ 3　タイマー待ち 1　デジタル出力の設定 1"));
}

// Follows the check boxes to the chart's visibility set, first one by one, then through the two
// buttons. The last part hides channel 2 and loads the same motion again, which must bring back
// both the bit and the check mark.
TEST_F(PreviewWindowTest, UncheckingAChannelHidesItAndANewPreviewShowsAllAgain) {
  list()->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(chart()->visibleChannels().test(1));
  EXPECT_TRUE(chart()->visibleChannels().test(0));

  window_.findChild<QPushButton*>(QStringLiteral("hideAllChannelsButton"))->click();
  for (int channel : {0, 1, 2}) EXPECT_FALSE(chart()->visibleChannels().test(channel));
  window_.findChild<QPushButton*>(QStringLiteral("showAllChannelsButton"))->click();
  for (int channel : {0, 1, 2}) EXPECT_TRUE(chart()->visibleChannels().test(channel));

  list()->item(2)->setCheckState(Qt::Unchecked);
  window_.ShowPreview(WavePreview(), QStringLiteral("wave"));
  EXPECT_TRUE(chart()->visibleChannels().test(2));
  EXPECT_EQ(list()->item(2)->checkState(), Qt::Checked);
}

TEST_F(PreviewWindowTest, HoverNamesChannelValueAndTimeOfTheCornerUnderTheMouse) {
  const PreviewChartLayout layout = ChartLayout();
  // The place of a corner of channel 2, at 0.762 seconds and 140 degrees. The first check is 3
  // pixels right and 2 up from it, so the hover has to accept a near miss.
  const QPointF corner(layout.XOf(0.762), layout.YOf(140));
  EXPECT_EQ(chart()->HoverTextAt(corner + QPointF(3, -2)),
            QStringLiteral("チャンネル2\n位置 140 度\n時間 0.762 秒"));
  EXPECT_EQ(chart()->HoverTextAt(QPointF(layout.XOf(1.888), layout.YOf(92))),
            QStringLiteral("チャンネル1\n位置 92 度\n時間 1.888 秒"));

  list()->item(2)->setCheckState(Qt::Unchecked);
  // Only the channel's name is ruled out, because something else at that place may still be named.
  EXPECT_FALSE(chart()->HoverTextAt(corner).startsWith(QStringLiteral("チャンネル2")));
}

TEST_F(PreviewWindowTest, MovingTheMouseOverACornerShowsItsTooltip) {
  const PreviewChartLayout layout = ChartLayout();
  // Whole pixels lose up to one pixel each way, which the hover's reach makes up for.
  QTest::mouseMove(chart(),
                   QPoint(static_cast<int>(layout.XOf(0.762)), static_cast<int>(layout.YOf(140))));
  EXPECT_EQ(QToolTip::text(), QStringLiteral("チャンネル2\n位置 140 度\n時間 0.762 秒"));
  // Near the widget's corner there is nothing to name, so the tooltip has to go.
  QTest::mouseMove(chart(), QPoint(2, 2));
  // The tooltip fades out on a timer of its own.
  for (int waited = 0; waited < 2000 && QToolTip::isVisible(); waited += 20) QTest::qWait(20);
  EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(PreviewWindowTest, HoverNamesTimerWaitsAndDigitalStates) {
  const PreviewChartLayout layout = ChartLayout();
  // The wait runs from 0.262 to 0.762 seconds, its 500 milliseconds, so 0.5 lies well inside it.
  const double waitMiddle = layout.XOf(0.5);
  EXPECT_EQ(chart()->HoverTextAt(QPointF(waitMiddle, layout.plot().top() + 5)),
            QStringLiteral("タイマー 500 ミリ秒\n0.262 〜 0.762 秒"));
  // Output 0 is read on both sides of its change, off at 0.5 and on at 1.6 seconds, with output 3
  // as one that is still off then. Only the start of the text is compared, which leaves the
  // further digits of the time open.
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

// An empty preview must leave no trace of the one the fixture loaded: no rows, no series, no hover
// text and no line in channel 0's colour.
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
  // Grabbing renders the chart at that moment, so a change made just before is in the picture
  // without waiting for a repaint.
  QImage shot = chart()->grab().toImage();
  for (int channel : {0, 1, 2}) EXPECT_TRUE(HasColorNear(shot, ChannelColor(channel), 10));
  list()->item(1)->setCheckState(Qt::Unchecked);
  shot = chart()->grab().toImage();
  EXPECT_TRUE(HasColorNear(shot, ChannelColor(0), 10));
  EXPECT_FALSE(HasColorNear(shot, ChannelColor(1), 10));
}

/// Turns the mouse wheel over widget at position by notches (away from the user when
/// positive), with modifiers held.
void TurnWheel(QWidget* widget, const QPointF& position, int notches,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Qt counts 120 units of angle for one notch of an ordinary wheel.
  QWheelEvent event(position, widget->mapToGlobal(position), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  // sendEvent handles the event before it returns and doesn't take it over, so it can live on the
  // stack.
  QApplication::sendEvent(widget, &event);
}

/// Sends a mouse event of type at position over widget, with buttons held.
void SendMouse(QWidget* widget, QEvent::Type type, const QPointF& position,
               Qt::MouseButtons buttons) {
  QMouseEvent event(type, position, widget->mapToGlobal(position), Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

double Length(const ChartSpan& span) {
  return span.endSeconds - span.startSeconds;
}

// A notch with Ctrl changes the span by the factor 1.25, so two notches shorten 1.888 seconds to
// 1.888 / 1.5625 = 1.20832. The time under the mouse stays put, which makes the span start at
// about 0.274. A plain notch then scrolls by a tenth of the span, about 0.121 seconds, and still
// ends before the motion does, so no limit alters the result.
TEST_F(PreviewWindowTest, CtrlWheelZoomsAroundTheMouseAndTheWheelScrolls) {
  ASSERT_TRUE(chart()->showsWholeMotion());
  EXPECT_FALSE(window_.timeScrollBar()->isEnabled());
  const QPointF atPose1(ChartLayout().XOf(0.762), ChartLayout().plot().center().y());
  TurnWheel(chart(), atPose1, 2, Qt::ControlModifier);
  ASSERT_FALSE(chart()->showsWholeMotion());
  EXPECT_NEAR(Length(chart()->shownSpan()), 1.888 / (1.25 * 1.25), 1e-9);
  EXPECT_NEAR(ChartLayout().SecondsAt(atPose1.x()), 0.762, 1e-9) << "the time under the mouse";
  EXPECT_TRUE(window_.timeScrollBar()->isEnabled());
  // The hover finds corners in the zoomed chart.
  EXPECT_EQ(chart()->HoverTextAt(QPointF(ChartLayout().XOf(0.762), ChartLayout().YOf(140))),
            QStringLiteral("チャンネル2\n位置 140 度\n時間 0.762 秒"));

  const ChartSpan before = chart()->shownSpan();
  TurnWheel(chart(), atPose1, -1);  // towards the user: later
  EXPECT_NEAR(chart()->shownSpan().startSeconds, before.startSeconds + 0.1 * Length(before), 1e-9);
  EXPECT_NEAR(Length(chart()->shownSpan()), Length(before), 1e-9);

  // Ten notches would stretch the span far past the motion's length, so this reaches the limit.
  TurnWheel(chart(), atPose1, -10, Qt::ControlModifier);
  EXPECT_TRUE(chart()->showsWholeMotion()) << "zooming out stops at the whole motion";
  EXPECT_FALSE(window_.timeScrollBar()->isEnabled());
}

TEST_F(PreviewWindowTest, DraggingTheChartMovesTheShownTime) {
  chart()->ShowSpan(0.5, 1.0);
  // The span of half a second is spread over the plot's width, so this is the time one pixel
  // stands for.
  const double secondsPerPixel = 0.5 / ChartLayout().plot().width();
  const QPointF from = ChartLayout().plot().center();
  SendMouse(chart(), QEvent::MouseButtonPress, from, Qt::LeftButton);
  // Dragging to the left pulls later times into view, so the start grows by 100 pixels' worth of
  // time while the length stays.
  SendMouse(chart(), QEvent::MouseMove, from - QPointF(100, 0), Qt::LeftButton);
  SendMouse(chart(), QEvent::MouseButtonRelease, from - QPointF(100, 0), Qt::NoButton);
  EXPECT_NEAR(chart()->shownSpan().startSeconds, 0.5 + 100 * secondsPerPixel, 1e-9);
  EXPECT_NEAR(Length(chart()->shownSpan()), 0.5, 1e-9);
  SendMouse(chart(), QEvent::MouseMove, from, Qt::NoButton);
  EXPECT_NEAR(chart()->shownSpan().startSeconds, 0.5 + 100 * secondsPerPixel, 1e-9)
      << "moving after the release only hovers";
}

// Each row starts from 0.6 to 0.85, a span of 0.25 around 0.725. Plus divides it by 1.25 to 0.2,
// giving 0.625 to 0.825; minus multiplies it to 0.3125. The arrows move it by a tenth, 0.025, and
// End puts its end at 1.888 and so its start at 1.638.
TEST_F(PreviewWindowTest, KeysZoomScrollAndShowTheWholeMotion) {
  const struct {
    const char* name;
    std::function<void()> press;
    double start;
    double end;  ///< 0 for the whole motion
  } cases[] = {
      {"0 on the chart", [&] { QTest::keyClick(chart(), Qt::Key_0); }, 0.0, 0.0},
      {"Ctrl+0 in the window", [&] { QTest::keyClick(&window_, Qt::Key_0, Qt::ControlModifier); },
       0.0, 0.0},
      {"the whole motion button",
       [&] { window_.findChild<QPushButton*>(QStringLiteral("wholeMotionButton"))->click(); }, 0.0,
       0.0},
      {"+ zooms in around the middle", [&] { QTest::keyClick(chart(), Qt::Key_Plus); }, 0.625,
       0.825},
      {"- zooms out", [&] { QTest::keyClick(chart(), Qt::Key_Minus); }, 0.56875, 0.88125},
      {"Right scrolls later", [&] { QTest::keyClick(chart(), Qt::Key_Right); }, 0.625, 0.875},
      {"Left scrolls earlier", [&] { QTest::keyClick(chart(), Qt::Key_Left); }, 0.575, 0.825},
      {"Home goes to the start", [&] { QTest::keyClick(chart(), Qt::Key_Home); }, 0.0, 0.25},
      {"End goes to the end", [&] { QTest::keyClick(chart(), Qt::Key_End); }, 1.638, 1.888},
  };
  // Keyboard focus and shortcuts need an active window.
  QApplication::setActiveWindow(&window_);
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Undoes what the row before did, as the expected numbers count from this span.
    chart()->ShowSpan(0.6, 0.85);
    chart()->setFocus();
    testCase.press();
    if (testCase.end == 0.0) {
      EXPECT_TRUE(chart()->showsWholeMotion());
      continue;
    }
    EXPECT_NEAR(chart()->shownSpan().startSeconds, testCase.start, 1e-9);
    EXPECT_NEAR(chart()->shownSpan().endSeconds, testCase.end, 1e-9);
  }
}

// A span that reaches past an end is moved, keeping its length: 1.7 to 2.4 is 0.7 long and becomes
// 1.188 to 1.888. The scroll bar counts in milliseconds, with the span as its page, so its maximum
// is 1888 less the page; for that row it is 1188, equal to the value, and the bar stands at its
// end.
TEST_F(PreviewWindowTest, TheShownTimeStaysInsideTheMotionAndTheScrollBarFollowsIt) {
  const struct {
    double start;
    double end;
    double shownStart;
    double shownEnd;
  } cases[] = {
      {0.5, 1.0, 0.5, 1.0},
      {-0.3, 0.2, 0.0, 0.5},     // moved in at the start
      {1.7, 2.4, 1.188, 1.888},  // and at the end
      {1.0, 1.01, 1.0, 1.05},    // never shorter than 50 ms
  };
  QScrollBar* bar = window_.timeScrollBar();
  for (const auto& testCase : cases) {
    chart()->ShowSpan(testCase.start, testCase.end);
    EXPECT_NEAR(chart()->shownSpan().startSeconds, testCase.shownStart, 1e-9) << testCase.start;
    EXPECT_NEAR(chart()->shownSpan().endSeconds, testCase.shownEnd, 1e-9) << testCase.start;
    EXPECT_EQ(bar->value(), std::lround(testCase.shownStart * 1000)) << testCase.start;
    EXPECT_EQ(bar->pageStep(), std::lround((testCase.shownEnd - testCase.shownStart) * 1000));
    EXPECT_EQ(bar->maximum(), 1888 - bar->pageStep());
  }
  // Sets a page of 500 and so a maximum of 1388. The value 1200 is then within range, and the
  // chart must follow the bar as the bar followed the chart.
  chart()->ShowSpan(0.5, 1.0);
  bar->setValue(1200);
  EXPECT_NEAR(chart()->shownSpan().startSeconds, 1.2, 1e-9);
  EXPECT_NEAR(chart()->shownSpan().endSeconds, 1.7, 1e-9);
  window_.ShowPreview(WavePreview(), QStringLiteral("wave"));
  EXPECT_TRUE(chart()->showsWholeMotion()) << "a new preview starts whole";
}

TEST_F(PreviewWindowTest, AClickOnAChannelsNameOrBoxTogglesItOnce) {
  QListWidgetItem* item = list()->item(1);
  // The rectangle is in the viewport's coordinates, so the clicks go to the viewport and not to
  // the list itself.
  const QRect row = list()->visualItemRect(item);
  // Where the name is written, and where the check box is drawn at the row's left.
  const QPoint onName(row.left() + row.width() * 2 / 3, row.center().y());
  const QPoint onBox(row.left() + 8, row.center().y());
  QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
  EXPECT_EQ(item->checkState(), Qt::Unchecked);
  EXPECT_FALSE(chart()->visibleChannels().test(1));
  QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
  EXPECT_EQ(item->checkState(), Qt::Checked);
  EXPECT_TRUE(chart()->visibleChannels().test(1));
  // A click on the box could be counted both as a click on the box and as one on the row; two
  // toggles would leave it checked.
  QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, onBox);
  EXPECT_EQ(item->checkState(), Qt::Unchecked) << "the box toggles once, not twice";
  // Space acts on the current item, so the row is made current first.
  list()->setCurrentItem(item);
  QTest::keyClick(list(), Qt::Key_Space);
  EXPECT_EQ(item->checkState(), Qt::Checked);
  EXPECT_TRUE(chart()->visibleChannels().test(1));
}

TEST_F(PreviewWindowTest, SaysWhenItShowsAnOlderMotion) {
  const auto* notice = window_.findChild<QLabel*>(QStringLiteral("freshnessNotice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isHidden());
  for (PreviewFreshness freshness :
       {PreviewFreshness::kEditedSince, PreviewFreshness::kConversionFailed,
        PreviewFreshness::kNothingPlayed}) {
    window_.SetFreshness(freshness);
    // isVisible is true only if the window is shown as well, which the fixture sees to; isHidden
    // looks at the label alone.
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), FreshnessNotice(freshness));
    EXPECT_FALSE(notice->text().isEmpty());
  }
  window_.SetFreshness(PreviewFreshness::kCurrent);
  EXPECT_TRUE(notice->isHidden());
}

// Escape closes the preview too, so the key must reach the open drop-down and stop there. Each of
// the three lists is opened in turn, and the window has to outlive all of them.
TEST_F(PreviewWindowTest, EscapeInAnOpenDropDownClosesOnlyTheDropDown) {
  PlayControls* play = window_.playControls();
  for (QComboBox* list : {play->portList(), play->baudList(), play->modeList()}) {
    SCOPED_TRACE(list->objectName().toStdString());
    QApplication::setActiveWindow(&window_);
    list->setFocus();
    list->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // The key is sent to the popup's native window, which must exist by then.
    ASSERT_NE(popup->windowHandle(), nullptr);
    // Through the window system, as a key press comes: shortcuts are looked up first.
    QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the drop-down is still open";
    EXPECT_TRUE(window_.isVisible()) << "the preview closed with the drop-down";
  }
}

TEST_F(PreviewWindowTest, EscapeOrCtrlWElsewhereClosesThePreview) {
  const struct {
    const char* name;
    std::function<QWidget*()> focus;
    QKeySequence keys;
  } cases[] = {
      {"Escape on the chart", [&] { return static_cast<QWidget*>(chart()); },
       QKeySequence(Qt::Key_Escape)},
      {"Escape in the channel list", [&] { return static_cast<QWidget*>(list()); },
       QKeySequence(Qt::Key_Escape)},
      {"Escape in the baud rate's text", [&] { return window_.playControls()->baudList(); },
       QKeySequence(Qt::Key_Escape)},
      {"Ctrl+W on the chart", [&] { return static_cast<QWidget*>(chart()); },
       QKeySequence(QKeySequence::Close)},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // The row before closed the window, so it is shown and made active again before the focus is
    // set.
    window_.show();
    QApplication::setActiveWindow(&window_);
    testCase.focus()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(window_.isVisible());
    // Sent to the native window, so that shortcuts get the key before the focused widget does.
    QTest::keySequence(window_.windowHandle(), testCase.keys);
    QApplication::processEvents();
    EXPECT_FALSE(window_.isVisible());
  }
}

}  // namespace
}  // namespace kanbelogen
