// The windows as a real window manager places them: this program starts its own X server
// (Xvfb) with openbox on it, on a screen of the size KANBELOGEN_TEST_SCREEN gives ("1920x1080"
// unless set), at the scale QT_SCALE_FACTOR gives, and measures the windows' frames there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "preview/preview_test_support.h"
#include "preview/preview_window.h"
#include "ui/main_window.h"
#include "ui/message_service.h"
#include "ui/once_shown.h"
#include "ui/robot_launcher.h"
#include "ui/scripted_message_service.h"
#include "ui/sketch_commands.h"
#include "ui/sketch_dialog.h"

namespace kanbelogen {
namespace {

/// The screen's area for windows, in the toolkit's (scaled) pixels.
QRect ScreenArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

std::string Text(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
         std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

/// Waits until the window manager has framed window, and its frame no longer moves.
void WaitForItsFrame(QWidget& window) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 5000));
  QRect last;
  for (int settled = 0; settled < 3;) {
    QTest::qWait(50);
    settled = window.frameGeometry() == last ? settled + 1 : 0;
    last = window.frameGeometry();
  }
}

PreviewWindow* OpenPreview(MainWindow& window) {
  window.findChild<QAction*>(QStringLiteral("actPreview"))->trigger();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* preview = qobject_cast<PreviewWindow*>(widget); preview && preview->isVisible()) {
      return preview;
    }
  }
  return nullptr;
}

int CoveredPixels(const QRect& a, const QRect& b) {
  const QRect covered = a.intersected(b);
  return covered.isEmpty() ? 0 : covered.width() * covered.height();
}

/// Expects placed, the frame of a window that opened beside main, to cover no more of main than
/// it must on the screen's area for windows; smallest is the least frame of that window.
void ExpectItCoversNoMoreThanItMust(const QRect& placed, const QSize& smallest, const QRect& main,
                                    const QRect& area) {
  SCOPED_TRACE("its smallest frame " + std::to_string(smallest.width()) + "x" +
               std::to_string(smallest.height()));
  // Where the screen is too small for both, the least that any two places of the windows on it
  // leave covered: the smallest window at one edge and the main window at the other.
  const auto overlap = [](int a, int b, int screen) { return std::max(0, a + b - screen); };
  const int across = overlap(main.width(), smallest.width(), area.width()) * main.height();
  const int down = overlap(main.height(), smallest.height(), area.height()) * main.width();
  const int unavoidable = std::min(across, down);
  const int coveredPixels = CoveredPixels(placed, main);
  if (unavoidable == 0) {
    EXPECT_EQ(coveredPixels, 0) << "it covers the main window";
  } else {
    // A few rows or columns more: the window's frame is guessed before the window manager
    // draws it.
    EXPECT_LE(coveredPixels, unavoidable + 4 * std::max(main.width(), main.height()))
        << "it covers more of the main window than it must";
  }
}

/// The smallest frame of window, framed as it is now.
QSize SmallestFrame(const QWidget& window) {
  return window.minimumSizeHint() + (window.frameGeometry().size() - window.size());
}

class WindowPlacementTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.SetMotionText(kWaveScript);
    window_.Convert(ConversionMode::kWired);
    messages_.Answer({});
    window_.show();
    WaitForItsFrame(window_);
  }

  ScriptedMessageService messages_;
  MainWindow window_{messages_};
};

TEST_F(WindowPlacementTest, TheMainWindowAndThePreviewFitTheScreenSideBySideWhereItHasRoom) {
  const QRect area = ScreenArea();
  SCOPED_TRACE("screen " + Text(area));
  EXPECT_TRUE(area.contains(window_.frameGeometry())) << Text(window_.frameGeometry());
  PreviewWindow* preview = OpenPreview(window_);
  ASSERT_NE(preview, nullptr);
  WaitForItsFrame(*preview);
  const QRect main = window_.frameGeometry();
  const QRect placed = preview->frameGeometry();
  SCOPED_TRACE("main window " + Text(main) + ", preview " + Text(placed));
  EXPECT_TRUE(area.contains(placed)) << "the preview runs off the screen";
  EXPECT_TRUE(area.contains(main)) << "the main window was moved off the screen";
  ExpectItCoversNoMoreThanItMust(placed, SmallestFrame(*preview), main, area);
  // Every control of the play row and the channel buttons lies inside the screen.
  for (const char* name : {"playButton", "stopButton", "hideAllChannelsButton", "portList"}) {
    auto* control = preview->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
    EXPECT_TRUE(area.contains(at)) << name << " at " << Text(at);
  }
  preview->close();
}

// The preview and the robot window open together, in either order: on a wide screen each goes
// where it covers neither the main window nor the other; on any screen neither covers more of
// the main window than it must.
TEST_F(WindowPlacementTest, ThePreviewAndTheRobotWindowCoverNeitherTheMainWindowNorEachOther) {
  const QRect area = ScreenArea();
  SCOPED_TRACE("screen " + Text(area));
  const bool wide = area.width() >= 1920 && area.height() >= 1000;
  const QPoint start = window_.pos();
  for (const bool previewFirst : {true, false}) {
    SCOPED_TRACE(previewFirst ? "the preview opened first" : "the robot window opened first");
    QWidget* preview = nullptr;
    QWidget* robot = nullptr;
    const auto openRobot = [&] {
      window_.findChild<QAction*>(QStringLiteral("actRobot"))->trigger();
      robot = window_.robotLauncher().window();
      ASSERT_NE(robot, nullptr);
      WaitForItsFrame(*robot);
    };
    const auto openPreview = [&] {
      preview = OpenPreview(window_);
      ASSERT_NE(preview, nullptr);
      WaitForItsFrame(*preview);
    };
    if (previewFirst) {
      openPreview();
      openRobot();
    } else {
      openRobot();
      openPreview();
    }
    ASSERT_TRUE(preview != nullptr && robot != nullptr);
    const QRect main = window_.frameGeometry();
    const QRect previewFrame = preview->frameGeometry();
    const QRect robotFrame = robot->frameGeometry();
    SCOPED_TRACE("main window " + Text(main) + ", preview " + Text(previewFrame) +
                 ", robot window " + Text(robotFrame));
    for (const QRect& frame : {main, previewFrame, robotFrame}) {
      EXPECT_TRUE(area.contains(frame)) << Text(frame) << " runs off the screen";
    }
    ExpectItCoversNoMoreThanItMust(previewFrame, SmallestFrame(*preview), main, area);
    ExpectItCoversNoMoreThanItMust(robotFrame, SmallestFrame(*robot), main, area);
    if (wide) {
      EXPECT_EQ(CoveredPixels(previewFrame, robotFrame), 0) << "the two cover each other";
    }
    preview->close();
    robot->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_.robotLauncher().window() == nullptr; }, 5000));
    window_.move(start);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_.pos() == start; }, 5000));
  }
}

TEST_F(WindowPlacementTest, TheSketchDialogsFitTheScreen) {
  const QRect area = ScreenArea();
  for (QAction* command :
       {window_.sketchCommands().saveAction(), window_.sketchCommands().uploadAction()}) {
    SCOPED_TRACE(command->text().toStdString());
    std::optional<QRect> shown;
    window_.sketchCommands().SetDialogRunner([&](SketchDialog& dialog) {
      dialog.show();
      WaitForItsFrame(dialog);
      shown = dialog.frameGeometry();
      return false;
    });
    command->trigger();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(area.contains(*shown)) << Text(*shown) << " on " << Text(area);
  }
}

// As the program opens a folder from its command line: the message about it sits over the
// main window, not where the window was before the window manager placed it.
TEST(WindowPlacement, TheMessageAboutAPathFromTheCommandLineSitsOverTheMainWindow) {
  QtMessageService messages;
  MainWindow window(messages);
  window.show();
  std::optional<QRect> box;
  std::optional<QRect> main;
  RunOnceShown(window, [&] { window.OpenPath("/kanbelogen/missing/folder"); });
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (shown == nullptr || !shown->isVisible() || box) return;
    WaitForItsFrame(*shown);
    box = shown->frameGeometry();
    main = window.frameGeometry();
    shown->accept();
  });
  watch.start(20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return box.has_value(); }, 10000));
  SCOPED_TRACE("box " + Text(*box) + ", main window " + Text(*main));
  EXPECT_TRUE(main->contains(box->center()));
}

/// A program run beside the tests, ended with them.
struct Helper {
  pid_t pid = -1;
};

/// Starts program with arguments, to end when this program ends.
Helper Start(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return {pid};
}

void Stop(const Helper& helper) {
  if (helper.pid <= 0) return;
  kill(helper.pid, SIGTERM);
  waitpid(helper.pid, nullptr, 0);
}

/// Starts Xvfb on a free display with one screen of size ("1920x1080"); its number, or none.
std::optional<int> StartXServer(const std::string& size, Helper& server) {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::nullopt;
  server = Start({"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", size + "x24",
                  "-nolisten", "tcp", "-noreset"});
  close(pipe[1]);
  std::string number;
  pollfd wait{pipe[0], POLLIN, 0};
  char byte = 0;
  while (poll(&wait, 1, 10000) == 1 && read(pipe[0], &byte, 1) == 1 && byte != '\n') {
    number += byte;
  }
  close(pipe[0]);
  if (number.empty()) return std::nullopt;
  return std::stoi(number);
}

/// Starts openbox and waits until it manages the screen.
bool StartWindowManager(const QString& readyFile, Helper& manager) {
  manager = Start({"openbox", "--sm-disable", "--startup", "touch " + readyFile.toStdString()});
  for (int tries = 0; tries < 200; ++tries) {
    if (QFile::exists(readyFile)) return true;
    usleep(50000);
  }
  return false;
}

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  using kanbelogen::Helper;
  const char* screen = std::getenv("KANBELOGEN_TEST_SCREEN");
  QTemporaryDir folder;
  Helper server;
  Helper manager;
  const std::optional<int> display =
      kanbelogen::StartXServer(screen != nullptr ? screen : "1920x1080", server);
  if (!display) {
    std::fprintf(stderr, "Xvfb did not start (package xvfb)\n");
    kanbelogen::Stop(server);
    return 1;
  }
  qputenv("DISPLAY", QByteArray(":") + QByteArray::number(*display));
  qputenv("QT_QPA_PLATFORM", "xcb");
  if (!kanbelogen::StartWindowManager(folder.filePath(QStringLiteral("ready")), manager)) {
    std::fprintf(stderr, "openbox did not start (package openbox)\n");
    kanbelogen::Stop(manager);
    kanbelogen::Stop(server);
    return 1;
  }
  int result = 0;
  {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    result = RUN_ALL_TESTS();
  }
  kanbelogen::Stop(manager);
  kanbelogen::Stop(server);
  return result;
}
