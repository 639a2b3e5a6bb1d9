/*
 * Drives the launcher with real conversions and reads the outcome back from the preview window:
 * the channels in its chart, its channel list, its play mode and its freshness. The fixture gives
 * each test an owner widget with a launcher of its own, and its Remember helper stands in for the
 * main window's conversion. Some tests convert before opening and some while the window is open,
 * since the launcher must bring both a new and an open window up to date. Context menus are tested
 * by really opening them, with a timer that acts while the menu blocks.
 */
#include "preview/preview_launcher.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "preview/play_controls.h"
#include "preview/preview_chart_view.h"
#include "preview/preview_test_support.h"
#include "preview/preview_window.h"

namespace kanbelogen {
namespace {

// Keeps the order of the chart's series, so the tests compare an ordered list and not just a set
// of channels.
std::vector<int> SeriesChannels(const PreviewWindow& window) {
  std::vector<int> channels;
  for (const ChannelSeries& series : window.chart()->model().series) {
    channels.push_back(series.channel);
  }
  return channels;
}

class PreviewLauncherTest : public ::testing::Test {
 protected:
  /// Converts script as the main window would and hands the launcher the result.
  void Remember(const char* script, const QString& title) {
    // The mode is fixed to wired here; a test that needs another mode calls the launcher's own
    // Remember.
    launcher_.Remember(script, ConvertMotion(script, WaveCalibration()), ConversionMode::kWired,
                       title);
  }

  // Declared before launcher_, so it is destroyed after it. The launcher is a QObject child of
  // owner_, and an owner destroyed first would try to delete a member that was never allocated on
  // its own.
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
  // The copy entry, the separator and the command make three.
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_TRUE(menu.actions()[1]->isSeparator());
  EXPECT_EQ(menu.actions()[2], launcher_.action());
}

/// Opens box's context menu, hands the menu's actions to pick while it is open, and closes it.
/// pick may trigger one of them.
template <typename Pick>
void WithContextMenu(QPlainTextEdit& box, Pick pick) {
  bool seen = false;
  // The signal below blocks in the menu's own event loop until the menu closes, so this must be
  // queued beforehand; it then runs inside that loop, and closing the menu lets the emit return.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    seen = true;
    pick(menu->actions());
    menu->close();
  });
  emit box.customContextMenuRequested(QPoint(5, 5));
  // Without this a missing menu would pass unnoticed, because the checks inside pick would never
  // run.
  EXPECT_TRUE(seen) << "no context menu opened";
}

TEST_F(PreviewLauncherTest, TextBoxMenusKeepTheirEditEntriesAndEndWithTheCommand) {
  QPlainTextEdit box(&owner_);
  box.setPlainText(QStringLiteral("0+10"));
  launcher_.AddToContextMenuOf(box);
  owner_.show();
  Remember(kWaveScript, QStringLiteral("wave"));
  WithContextMenu(box, [&](const QList<QAction*>& actions) {
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions.back(), launcher_.action());
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    const auto selectAll = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
      return action->objectName() == QStringLiteral("select-all");
    });
    EXPECT_NE(selectAll, actions.end()) << "the standard entries are gone";
    // Triggered while the menu is still open, as a user's click would be; the window it opens is
    // checked after the menu is gone.
    actions.back()->trigger();
  });
  ASSERT_NE(launcher_.window(), nullptr);
  EXPECT_EQ(SeriesChannels(*launcher_.window()), (std::vector<int>{0, 1, 2}));
}

TEST_F(PreviewLauncherTest, OpensOneNonModalWindowWithTheLastSuccessfulConversion) {
  Remember(kWaveScript, QStringLiteral("wave"));
  Remember("0+20,5\r\n", QStringLiteral("broken"));  // stops with a message
  Remember("W100\r\n", QStringLiteral("no pose"));   // converts nothing
  owner_.show();
  launcher_.action()->trigger();
  PreviewWindow* window = launcher_.window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isWindow());
  EXPECT_FALSE(window->isModal());
  EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose)) << "it would keep the program running";
  // Channels 0, 1 and 2 come from the wave script, so neither of the two later conversions
  // replaced it.
  EXPECT_EQ(SeriesChannels(*window), (std::vector<int>{0, 1, 2}));

  launcher_.Open();
  EXPECT_EQ(launcher_.window(), window);
}

TEST_F(PreviewLauncherTest, AnOpenWindowFollowsTheNextSuccessfulConversion) {
  Remember(kWaveScript, QStringLiteral("wave"));
  launcher_.Open();
  // No second Open here: Remember itself must push the new motion into the open window.
  Remember("5+10\r\n5+20,7+20\r\n", QStringLiteral("other"));
  EXPECT_EQ(SeriesChannels(*launcher_.window()), (std::vector<int>{5, 7}));
}

// 再生 plays the conversion shown, in its mode until the user chooses another.
TEST_F(PreviewLauncherTest, ThePlayTakesTheModeOfTheConversionShown) {
  launcher_.Remember(kWaveScript, ConvertMotion(kWaveScript, WaveCalibration()),
                     ConversionMode::kWireless, QStringLiteral("wave"));
  launcher_.Open();
  // The pointer stays good for the whole test because later conversions update this same window
  // instead of making a new one.
  const QComboBox* mode = launcher_.window()->playControls()->modeList();
  EXPECT_EQ(mode->currentText(), QStringLiteral("無線"));
  Remember(kWaveScript, QStringLiteral("wave"));
  EXPECT_EQ(mode->currentText(), QStringLiteral("有線"));
  // A conversion that plays nothing leaves the motion shown, and its mode, in place.
  launcher_.Remember("W100\r\n", ConvertMotion("W100\r\n", WaveCalibration()),
                     ConversionMode::kWireless, QStringLiteral("no pose"));
  EXPECT_EQ(mode->currentText(), QStringLiteral("有線"));
}

TEST_F(PreviewLauncherTest, ClosingForgetsTheWindowAndReopeningStartsAfresh) {
  Remember(kWaveScript, QStringLiteral("wave"));
  launcher_.Open();
  launcher_.window()->channelList()->item(0)->setCheckState(Qt::Unchecked);
  launcher_.window()->close();
  // Closing only schedules the deletion, which a running event loop would carry out. Sending the
  // deferred deletes here does it at once; until then the launcher's pointer would not be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(launcher_.window(), nullptr);
  launcher_.Open();
  ASSERT_NE(launcher_.window(), nullptr);
  // Channel 0 was unchecked in the old window; the launcher keeps no visibility, so the new one
  // shows it again.
  EXPECT_TRUE(launcher_.window()->chart()->visibleChannels().test(0));
}

TEST_F(PreviewLauncherTest, WithoutAConversionTheWindowAsksForOne) {
  launcher_.Open();
  ASSERT_NE(launcher_.window(), nullptr);
  EXPECT_TRUE(launcher_.window()->chart()->model().series.empty());
  EXPECT_EQ(launcher_.window()->channelList()->count(), 0);
}

TEST_F(PreviewLauncherTest, SaysWhenItShowsAnOlderMotionThanTheMotionBox) {
  QPlainTextEdit box(&owner_);
  // The box separates lines with "\n" but scripts use "\r\n". Freshness compares whole strings, so
  // this reader and convertBox must translate alike, or a box just converted would count as
  // edited.
  launcher_.FollowMotionBox(box, [&box] {
    return box.toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
  });
  const auto convertBox = [&](const QString& title) {
    const std::string script = box.toPlainText().replace("\n", "\r\n").toStdString();
    launcher_.Remember(script, ConvertMotion(script, WaveCalibration()), ConversionMode::kWired,
                       title);
  };
  box.setPlainText(QString::fromUtf8(kWaveScript).replace("\r\n", "\n"));
  convertBox(QStringLiteral("wave"));
  launcher_.Open();
  PreviewWindow* window = launcher_.window();
  ASSERT_NE(window, nullptr);
  // The steps build on one another and must run in this order. No step asks for an update: the
  // box's textChanged signal or Remember has to bring the window up to date.
  const struct {
    const char* step;
    std::function<void()> act;
    PreviewFreshness freshness;
    std::vector<int> channels;  ///< what the chart shows
  } steps[] = {
      {"converted", [] {}, PreviewFreshness::kCurrent, {0, 1, 2}},
      {"edited",
       [&] { box.appendPlainText(QStringLiteral("3+5")); },
       PreviewFreshness::kEditedSince,
       {0, 1, 2}},
      {"edited back",
       [&] {
         // Selects the last line, "3+5", removes it and then the line break before it, so the text
         // again equals the converted script exactly; one character left over would still count as
         // edited.
         QTextCursor cursor = box.textCursor();
         cursor.movePosition(QTextCursor::End);
         cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
         cursor.removeSelectedText();
         cursor.deletePreviousChar();
       },
       PreviewFreshness::kCurrent,
       {0, 1, 2}},
      {"a failed conversion",
       [&] {
         // Setting the text alone makes the state kEditedSince; the conversion that follows turns
         // it into the failure, while the chart keeps the wave.
         box.setPlainText(QStringLiteral("0+20,5"));
         convertBox(QStringLiteral("broken"));
       },
       PreviewFreshness::kConversionFailed,
       {0, 1, 2}},
      {"edited after the failure",
       [&] { box.appendPlainText(QStringLiteral("1+5")); },
       PreviewFreshness::kEditedSince,
       {0, 1, 2}},
      {"a conversion that plays nothing",
       [&] {
         // Differs from the failed step only in the outcome: the conversion reports no failure but
         // yields no steps.
         box.setPlainText(QStringLiteral("W100"));
         convertBox(QStringLiteral("wait"));
       },
       PreviewFreshness::kNothingPlayed,
       {0, 1, 2}},
      {"a new motion converted",
       [&] {
         // The first conversion since the wave that plays something, so the chart and the script
         // compared against both change.
         box.setPlainText(QStringLiteral("5+10\n5+20,7+20"));
         convertBox(QStringLiteral("other"));
       },
       PreviewFreshness::kCurrent,
       {5, 7}},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(window->freshness(), step.freshness) << step.step;
    EXPECT_EQ(SeriesChannels(*window), step.channels) << step.step;
  }
}

TEST_F(PreviewLauncherTest, AWindowOpenedAfterAFailedConversionSaysSoAtOnce) {
  QPlainTextEdit box(&owner_);
  box.setPlainText(QStringLiteral("0+20,5"));
  // The reader returns a constant equal to the script that fails below, so the box counts as
  // unedited since that conversion.
  launcher_.FollowMotionBox(box, [] { return std::string("0+20,5"); });
  Remember(kWaveScript, QStringLiteral("wave"));
  Remember("0+20,5", QStringLiteral("broken"));
  launcher_.Open();
  ASSERT_NE(launcher_.window(), nullptr);
  // Both conversions came before there was a window to tell, so the launcher must have kept the
  // outcome and passed it on when opening.
  EXPECT_EQ(launcher_.window()->freshness(), PreviewFreshness::kConversionFailed);
  EXPECT_EQ(SeriesChannels(*launcher_.window()), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace kanbelogen
