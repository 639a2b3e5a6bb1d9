// Where the launcher opens the preview, on an offscreen screen as wide as a desktop's: this
// program starts its own application on such a screen instead of the window tests' 800 x 600.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "preview/preview_launcher.h"
#include "preview/preview_test_support.h"
#include "preview/preview_window.h"

namespace kanbelogen {
namespace {

/// The screen's area for windows (the whole screen on the offscreen platform).
QRect ScreenArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

class PreviewPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ScreenArea(), QRect(0, 0, 1920, 1080)) << "the wide test screen";
    owner_.resize(816, 527);
  }

  /// Shows the owner with its frame's top left corner at position and opens the preview.
  PreviewWindow* OpenWithOwnerAt(const QPoint& position) {
    owner_.move(position);
    owner_.show();
    QApplication::processEvents();
    launcher_.Open();
    QApplication::processEvents();
    return launcher_.window();
  }

  QWidget owner_;
  PreviewLauncher launcher_{&owner_};
};

TEST_F(PreviewPlacementTest, OpensBesideTheMainWindowWhereTheScreenHasRoom) {
  const struct {
    const char* name;
    QPoint owner;
    bool toTheRight;
  } cases[] = {
      {"room on the right", QPoint(40, 60), true},
      {"room on the left only", QPoint(1080, 60), false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    PreviewWindow* preview = OpenWithOwnerAt(testCase.owner);
    ASSERT_NE(preview, nullptr);
    const QRect owner = owner_.frameGeometry();
    const QRect placed = preview->frameGeometry();
    EXPECT_FALSE(placed.intersects(owner)) << "it covers the main window";
    EXPECT_TRUE(ScreenArea().contains(placed));
    EXPECT_EQ(placed.left() > owner.right(), testCase.toTheRight);
    EXPECT_EQ(placed.top(), owner.top());
    EXPECT_GE(preview->width(), preview->minimumSizeHint().width());
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(PreviewPlacementTest, ReopeningPlacesItAgainButAnOpenOneStaysWhereItIs) {
  PreviewWindow* preview = OpenWithOwnerAt(QPoint(40, 60));
  ASSERT_NE(preview, nullptr);
  preview->move(300, 200);  // the user moves it over the main window
  QApplication::processEvents();
  const QPoint moved = preview->pos();
  launcher_.Open();
  EXPECT_EQ(preview->pos(), moved) << "raising an open preview leaves it where the user put it";
}

}  // namespace
}  // namespace kanbelogen

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The offscreen platform reads its screens from a file: one screen of 1920 x 1080, windows
  // with frames.
  QTemporaryDir folder;
  const QString config = folder.filePath(QStringLiteral("screens.json"));
  {
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(R"({"windowFrameMargins": true, "screens": [{"name": "Wide", "x": 0, "y": 0,
                  "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96,
                  "dpr": 1}]})");
  }
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
