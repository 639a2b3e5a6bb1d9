/*
 * Tests the launcher alone, with a bare widget as its owner. Conversions go in through Remember,
 * the window is opened by the action or by Open, and the channels of its chart tell which
 * conversion it shows. The cases cover which conversions are kept, and how long one window is
 * reused.
 */
#include "ui/preview_launcher.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>

#include "ui/preview_chart_view.h"
#include "ui/preview_test_support.h"
#include "ui/preview_window.h"

namespace kanbelogen {
namespace {

ConversionResult Convert(const char* script) {
  return ConvertMotion(script, WaveCalibration(), kWiredMode);
}

// The channels in the order of the chart's series, so the comparisons below check the order as
// well.
std::vector<int> SeriesChannels(const PreviewWindow& window) {
  std::vector<int> channels;
  for (const ChannelSeries& series : window.chart()->model().series) {
    channels.push_back(series.channel);
  }
  return channels;
}

class PreviewLauncherTest : public ::testing::Test {
 protected:
  // Declared before launcher_, so that it exists when the launcher is given its address and is
  // destroyed after it.
  QWidget owner_;
  PreviewLauncher launcher_{&owner_};
};

TEST_F(PreviewLauncherTest, OffersTheCommandWithItsShortcutInMenus) {
  EXPECT_EQ(launcher_.action()->text(), QStringLiteral("モーションのプレビュー"));
  EXPECT_EQ(launcher_.action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  EXPECT_TRUE(owner_.actions().contains(launcher_.action()));
  QMenu menu;
  menu.addAction(QStringLiteral("コピー"));
  launcher_.AddToMenu(menu);
  // One entry was there already; AddToMenu adds a separator and the command, which makes three.
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_TRUE(menu.actions()[1]->isSeparator());
  EXPECT_EQ(menu.actions()[2], launcher_.action());
}

TEST_F(PreviewLauncherTest, OpensOneNonModalWindowWithTheLastSuccessfulConversion) {
  launcher_.Remember(Convert(kWaveScript), QStringLiteral("wave"));
  launcher_.Remember(Convert("0+20,5\r\n"), QStringLiteral("broken"));  // stops with a message
  launcher_.Remember(Convert("W100\r\n"), QStringLiteral("no pose"));   // converts nothing
  owner_.show();
  launcher_.action()->trigger();
  PreviewWindow* window = launcher_.window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isWindow());
  EXPECT_FALSE(window->isModal());
  // Still the three channels of the wave: neither of the two later conversions took its place.
  EXPECT_EQ(SeriesChannels(*window), (std::vector<int>{0, 1, 2}));

  launcher_.Open();
  EXPECT_EQ(launcher_.window(), window);
}

TEST_F(PreviewLauncherTest, AnOpenWindowFollowsTheNextSuccessfulConversion) {
  launcher_.Remember(Convert(kWaveScript), QStringLiteral("wave"));
  launcher_.Open();
  launcher_.Remember(Convert("5+10\r\n7+20\r\n"), QStringLiteral("other"));
  // Channels 5 and 7 replace 0, 1 and 2 instead of joining them.
  EXPECT_EQ(SeriesChannels(*launcher_.window()), (std::vector<int>{5, 7}));
}

TEST_F(PreviewLauncherTest, ClosingForgetsTheWindowAndReopeningStartsAfresh) {
  launcher_.Remember(Convert(kWaveScript), QStringLiteral("wave"));
  launcher_.Open();
  // Leaves a mark on this window: if its state were carried over, channel 0 would be hidden after
  // reopening.
  launcher_.window()->channelList()->item(0)->setCheckState(Qt::Unchecked);
  launcher_.window()->close();
  // No event loop runs in this test, so deletions put off until later are carried out by hand
  // before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(launcher_.window(), nullptr);
  launcher_.Open();
  ASSERT_NE(launcher_.window(), nullptr);
  EXPECT_TRUE(launcher_.window()->chart()->visibleChannels().test(0));
}

TEST_F(PreviewLauncherTest, WithoutAConversionTheWindowAsksForOne) {
  launcher_.Open();
  ASSERT_NE(launcher_.window(), nullptr);
  EXPECT_TRUE(launcher_.window()->chart()->model().series.empty());
  EXPECT_EQ(launcher_.window()->channelList()->count(), 0);
}

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  // Test discovery runs the binary without the test environment: never look for a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt picks its platform plugin while this is constructed, so the variable must be set by now;
  // widgets in the tests need the application to exist.
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
