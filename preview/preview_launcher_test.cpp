#include "preview/preview_launcher.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>

#include "preview/preview_chart_view.h"
#include "preview/preview_test_support.h"
#include "preview/preview_window.h"

namespace kanbelogen {
namespace {

ConversionResult Convert(const char* script) {
  return ConvertMotion(script, WaveCalibration(), ConversionMode::kWired);
}

std::vector<int> SeriesChannels(const PreviewWindow& window) {
  std::vector<int> channels;
  for (const ChannelSeries& series : window.chart()->model().series) {
    channels.push_back(series.channel);
  }
  return channels;
}

class PreviewLauncherTest : public ::testing::Test {
 protected:
  QWidget owner_;
  PreviewLauncher launcher_{&owner_};
};

TEST(PreviewTitleTest, TakesTheTitleLineElseTheMotionName) {
  const struct {
    const char* script;
    const char* expected;
  } cases[] = {
      {";歩行\r\n0+10", "歩行"},
      {";wave", "wave"},
      {";\r\n0+10", "walk.msf"},  // an empty title
      {"0+10\r\n;not a title", "walk.msf"},
      {"", "walk.msf"},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(PreviewTitle(testCase.script, QStringLiteral("walk.msf")),
              QString::fromUtf8(testCase.expected))
        << testCase.script;
  }
}

TEST_F(PreviewLauncherTest, OffersTheCommandWithItsShortcutInMenus) {
  EXPECT_EQ(launcher_.action()->text(), QStringLiteral("モーションのプレビュー"));
  EXPECT_EQ(launcher_.action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  EXPECT_TRUE(owner_.actions().contains(launcher_.action()));
  QMenu menu;
  menu.addAction(QStringLiteral("コピー"));
  launcher_.AddToMenu(menu);
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_TRUE(menu.actions()[1]->isSeparator());
  EXPECT_EQ(menu.actions()[2], launcher_.action());
}

/// Opens box's context menu, hands the menu's actions to pick while it is open, and closes it.
/// pick may trigger one of them.
template <typename Pick>
void WithContextMenu(QPlainTextEdit& box, Pick pick) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    seen = true;
    pick(menu->actions());
    menu->close();
  });
  emit box.customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(seen) << "no context menu opened";
}

TEST_F(PreviewLauncherTest, TextBoxMenusKeepTheirEditEntriesAndEndWithTheCommand) {
  QPlainTextEdit box(&owner_);
  box.setPlainText(QStringLiteral("0+10"));
  launcher_.AddToContextMenuOf(box);
  owner_.show();
  launcher_.Remember(Convert(kWaveScript), QStringLiteral("wave"));
  WithContextMenu(box, [&](const QList<QAction*>& actions) {
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions.back(), launcher_.action());
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    const auto selectAll = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
      return action->objectName() == QStringLiteral("select-all");
    });
    EXPECT_NE(selectAll, actions.end()) << "the standard entries are gone";
    actions.back()->trigger();
  });
  ASSERT_NE(launcher_.window(), nullptr);
  EXPECT_EQ(SeriesChannels(*launcher_.window()), (std::vector<int>{0, 1, 2}));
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
  EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose)) << "it would keep the program running";
  EXPECT_EQ(SeriesChannels(*window), (std::vector<int>{0, 1, 2}));

  launcher_.Open();
  EXPECT_EQ(launcher_.window(), window);
}

TEST_F(PreviewLauncherTest, AnOpenWindowFollowsTheNextSuccessfulConversion) {
  launcher_.Remember(Convert(kWaveScript), QStringLiteral("wave"));
  launcher_.Open();
  launcher_.Remember(Convert("5+10\r\n5+20,7+20\r\n"), QStringLiteral("other"));
  EXPECT_EQ(SeriesChannels(*launcher_.window()), (std::vector<int>{5, 7}));
}

TEST_F(PreviewLauncherTest, ClosingForgetsTheWindowAndReopeningStartsAfresh) {
  launcher_.Remember(Convert(kWaveScript), QStringLiteral("wave"));
  launcher_.Open();
  launcher_.window()->channelList()->item(0)->setCheckState(Qt::Unchecked);
  launcher_.window()->close();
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
