/*
 * Drives the preview through a whole MainWindow: a script is put in the motion box and converted,
 * then the preview is opened from a text box's menu or with Ctrl+P. The tests find the preview
 * among the application's top-level widgets and read its series and freshness, since the main
 * window is not asked for it. Most of them run on a fake file system with scripted messages, and
 * the count of messages shown tells whether a conversion stopped. The last test reads the real
 * examples folder instead.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "preview/preview_chart_painter.h"
#include "preview/preview_chart_view.h"
#include "preview/preview_test_support.h"
#include "preview/preview_window.h"
#include "robot/fake_file_system.h"
#include "ui/choice_list.h"
#include "ui/main_window.h"
#include "ui/robot_folder_for_test.h"
#include "ui/scripted_message_service.h"

namespace kanbelogen {
namespace {

const QString kCommand = QStringLiteral("モーションのプレビュー");

/// The open preview windows of the program.
std::vector<PreviewWindow*> PreviewWindows() {
  std::vector<PreviewWindow*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* preview = qobject_cast<PreviewWindow*>(widget);
    // A closed window can stay among the top-level widgets until it is deleted, so only visible
    // ones count as open.
    if (preview != nullptr && preview->isVisible()) windows.push_back(preview);
  }
  return windows;
}

std::vector<int> SeriesChannels(const PreviewWindow& window) {
  std::vector<int> channels;
  for (const ChannelSeries& series : window.chart()->model().series) {
    channels.push_back(series.channel);
  }
  return channels;
}

class PreviewMainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folder must be in the fake file system before it is dropped on the window.
    AddRobotFolder(files_, "/robot", WaveCalibration());
    window_->TakeInDroppedFolder({QStringLiteral("/robot")});
    window_->SetMotionText(kWaveScript);
    window_->show();
    // A shortcut of a window fires only while that window is active, which the Ctrl+P tests depend
    // on.
    QApplication::setActiveWindow(window_.get());
  }

  // Null when no text box has this object name.
  QPlainTextEdit* Box(const char* name) const {
    return window_->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
  }

  /// Opens the context menu of the named text box and chooses the preview command in it,
  /// checking on the way that the box's own edit entries are still there.
  void ChoosePreviewFromMenuOf(const char* name) {
    QPlainTextEdit* box = Box(name);
    ASSERT_NE(box, nullptr) << name;
    bool chosen = false;
    // Queued before the menu is asked for: the signal below is expected to return only once the
    // menu has closed, so this has to run from the menu's own event loop.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // chosen stays false in this case, and the check at the end reports that no menu opened.
      if (menu == nullptr) return;
      const QList<QAction*> actions = menu->actions();
      const auto has = [&](const char* entry) {
        return std::any_of(actions.begin(), actions.end(), [entry](QAction* action) {
          return action->objectName() == QLatin1String(entry);
        });
      };
      EXPECT_TRUE(has("edit-copy") && has("edit-paste") && has("select-all")) << name;
      // The preview command is expected at the very end, after the box's own entries.
      QAction* last = actions.back();
      EXPECT_EQ(last->text(), kCommand);
      EXPECT_EQ(last->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
      // The menu is closed before the command runs, so the preview opens with no popup left;
      // closing it also lets the signal below return.
      menu->close();
      last->trigger();
      chosen = true;
    });
    // Stands in for a right click at that point of the box.
    emit box->customContextMenuRequested(QPoint(10, 10));
    EXPECT_TRUE(chosen) << "no context menu opened on " << name;
  }

  ScriptedMessageService messages_;
  FakeFileSystem files_;
  // Declared last, so that it is built after the message service and file system passed to it and
  // destroyed before them.
  std::unique_ptr<MainWindow> window_ = std::make_unique<MainWindow>(messages_, files_);
};

TEST_F(PreviewMainWindowTest, BothTextBoxMenusOpenThePreviewOfTheLastConversion) {
  // Converted once for both boxes: the second round shows that the conversion is still remembered
  // after a preview was closed.
  window_->Convert(ConversionMode::kWired);
  for (const char* box : {"resultBox", "motionBox"}) {
    SCOPED_TRACE(box);
    ChoosePreviewFromMenuOf(box);
    const std::vector<PreviewWindow*> previews = PreviewWindows();
    ASSERT_EQ(previews.size(), 1u);
    // One series per moving channel: 0, 1 and 2.
    EXPECT_EQ(SeriesChannels(*previews[0]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(previews[0]->channelList()->count(), 3);
    EXPECT_EQ(previews[0]->windowModality(), Qt::NonModal);
    // Without this, the next round would find the window already open and could not tell whether
    // its own menu opened one.
    previews[0]->close();
  }
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(PreviewMainWindowTest, CtrlPOpensItToo) {
  window_->Convert(ConversionMode::kWireless);
  // Sent to the text box rather than the window, because a box with the focus sees the key first
  // and could keep it for itself.
  QTest::keyClick(Box("motionBox"), Qt::Key_P, Qt::ControlModifier);
  const std::vector<PreviewWindow*> previews = PreviewWindows();
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(SeriesChannels(*previews[0]), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(window_->MotionText(), kWaveScript) << "Ctrl+P must not type into the box";
}

TEST_F(PreviewMainWindowTest, AFailedConversionLeavesTheLastSuccessfulOneInThePreview) {
  window_->Convert(ConversionMode::kWired);
  ChoosePreviewFromMenuOf("resultBox");
  window_->SetMotionText("0+20,5\r\n");
  window_->Convert(ConversionMode::kWired);  // stops with a message
  ASSERT_EQ(messages_.shown().size(), 1u);
  window_->SetMotionText("5+10\r\n5+30\r\n");
  window_->Convert(ConversionMode::kWired);
  const std::vector<PreviewWindow*> previews = PreviewWindows();
  ASSERT_EQ(previews.size(), 1u);
  // The preview was not opened again, so channel 5 alone shows that the new conversion reached the
  // open window and that the wave was replaced.
  EXPECT_EQ(SeriesChannels(*previews[0]), (std::vector<int>{5})) << "the open preview follows";
}

TEST_F(PreviewMainWindowTest, BeforeAnyConversionThePreviewAsksForOne) {
  ChoosePreviewFromMenuOf("motionBox");
  const std::vector<PreviewWindow*> previews = PreviewWindows();
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_TRUE(previews[0]->chart()->model().series.empty());
}

TEST_F(PreviewMainWindowTest, ThePreviewGoesWithTheMainWindow) {
  window_->Convert(ConversionMode::kWired);
  ChoosePreviewFromMenuOf("resultBox");
  ASSERT_EQ(PreviewWindows().size(), 1u);
  // A QPointer turns null when its object is deleted, so it can still be checked after the window
  // is gone.
  const QPointer<PreviewWindow> preview = PreviewWindows()[0];
  // No event loop runs between this and the check, so the preview has to be deleted along with the
  // main window, not later.
  window_.reset();
  EXPECT_TRUE(preview.isNull());
}

TEST_F(PreviewMainWindowTest, ThePreviewSaysWhenTheMotionBoxNoLongerHoldsItsMotion) {
  window_->Convert(ConversionMode::kWired);
  QTest::keyClick(Box("motionBox"), Qt::Key_P, Qt::ControlModifier);
  ASSERT_EQ(PreviewWindows().size(), 1u);
  PreviewWindow* preview = PreviewWindows()[0];
  EXPECT_EQ(preview->freshness(), PreviewFreshness::kCurrent);

  QPlainTextEdit* box = Box("motionBox");
  // The typing must land after the script, so that three backspaces take away exactly "3+5".
  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, "3+5");
  EXPECT_EQ(preview->freshness(), PreviewFreshness::kEditedSince);
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_Backspace);
  // Freshness follows the text itself: three characters added and three removed give the converted
  // script again, though the box was edited six times.
  EXPECT_EQ(preview->freshness(), PreviewFreshness::kCurrent) << "the box holds its motion again";

  window_->SetMotionText("0+20,5\r\n");
  window_->Convert(ConversionMode::kWired);  // stops with a message
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(preview->freshness(), PreviewFreshness::kConversionFailed);
  EXPECT_EQ(SeriesChannels(*preview), (std::vector<int>{0, 1, 2})) << "still the wave";
  // No conversion follows. Putting back the script that the preview still shows is enough to clear
  // the failed state.
  window_->SetMotionText(kWaveScript);
  EXPECT_EQ(preview->freshness(), PreviewFreshness::kCurrent);
}

TEST(PreviewOfTheExamplesTest, LabelsEveryPoseOfTheWalkInFullAtTheDefaultSize) {
  ScriptedMessageService messages;
  // Given no file system, unlike the fixture's window, since this test reads the examples from
  // disk.
  MainWindow window(messages);
  window.show();
  QApplication::setActiveWindow(&window);
  window.TakeInDroppedFolder({QStringLiteral(KANBELOGEN_EXAMPLES_DIR)});
  auto* list = window.findChild<ChoiceList*>(QStringLiteral("motionList"));
  ASSERT_NE(list, nullptr);
  const int walk = list->findText(QStringLiteral("walk.msf"));
  ASSERT_GE(walk, 0);
  list->Select(walk);
  window.Convert(ConversionMode::kWired);
  // An empty list means that both loading the folder and converting the walk went without a
  // message.
  ASSERT_TRUE(messages.shown().empty());
  QTest::keyClick(window.findChild<QPlainTextEdit*>(QStringLiteral("motionBox")), Qt::Key_P,
                  Qt::ControlModifier);
  ASSERT_EQ(PreviewWindows().size(), 1u);
  const PreviewChartView* chart = PreviewWindows()[0]->chart();
  std::vector<QString> texts;
  // The labels are worked out from the chart's current layout, so one that was left out or
  // shortened for lack of room would make the lists differ.
  for (const PoseLabel& label : PlacePoseLabels(chart->Layout(), chart->model())) {
    texts.push_back(label.text);
  }
  EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("ポーズ0"), QStringLiteral("ポーズ1"),
                                         QStringLiteral("ポーズ2"), QStringLiteral("ポーズ3"),
                                         QStringLiteral("ポーズ4"), QStringLiteral("ポーズ5")}));
  PreviewWindows()[0]->close();
}

}  // namespace
}  // namespace kanbelogen
