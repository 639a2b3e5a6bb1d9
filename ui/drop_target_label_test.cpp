/*
 * Checks DropTargetLabel by sending it drag, drop and key events made by hand, by measuring the
 * pixels it paints and by asking for its accessible interface. The DropTargetLabelTest fixture
 * sends an entry and a drop together and records the answers and the paths. Painting is judged
 * from grabbed images, where dark pixels count as ink. Parameterised tests cover the drop actions
 * a source may allow and the keys that ask for the chooser.
 */
#include "ui/drop_target_label.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "ui/window_font.h"

namespace kanbelogen {
namespace {

// Builds drag data from URLs in their encoded form. The caller owns the result; the events only
// point to it, so it must outlive them.
QMimeData* UrlsData(const QStringList& urls) {
  auto* mime = new QMimeData;
  QList<QUrl> list;
  for (const QString& url : urls) list.append(QUrl(url));
  mime->setUrls(list);
  return mime;
}

class DropTargetLabelTest : public testing::Test {
 protected:
  /// Sends a drag entering and then a drop of mime onto the label; true when the drop was taken.
  bool Drop(QMimeData* mime) {
    const QPoint at(10, 10);
    // The entry has to come first, as in a real drag: QApplication passes a drop on to the widget
    // that took the entry.
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &enter);
    entered = enter.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &drop);
    return drop.isAccepted();
  }

  DropTargetLabel label;
  // Declared after label, which must exist before the spy can connect to it.
  QSignalSpy dropped{&label, &DropTargetLabel::PathsDropped};
  bool entered = false;
};

TEST_F(DropTargetLabelTest, HandsOverTheDroppedLocalPathsInOrder) {
  // The third URL is percent-encoded UTF-8; its path must come out as the decoded characters.
  std::unique_ptr<QMimeData> mime(
      UrlsData({"file:///home/user/robot", "file:///tmp/b.msf",
                "file:///home/user/%E3%83%AD%E3%83%9C", "file:///home/user/a.msf"}));
  EXPECT_TRUE(Drop(mime.get()));
  EXPECT_TRUE(entered);
  ASSERT_EQ(dropped.count(), 1);
  // The first at picks the emission, the second its argument.
  EXPECT_EQ(dropped.at(0).at(0).toStringList(),
            (QStringList{"/home/user/robot", "/tmp/b.msf", QStringLiteral("/home/user/ロボ"),
                         "/home/user/a.msf"}));
}

TEST_F(DropTargetLabelTest, LeavesOutWhatIsNotALocalPath) {
  // One local path is enough for the drag to be taken; the web and FTP addresses around it are
  // dropped from the list.
  std::unique_ptr<QMimeData> mime(
      UrlsData({"https://example.org/robot", "file:///home/user/robot", "ftp://host/x"}));
  EXPECT_TRUE(Drop(mime.get()));
  ASSERT_EQ(dropped.count(), 1);
  EXPECT_EQ(dropped.at(0).at(0).toStringList(), QStringList{"/home/user/robot"});
}

TEST_F(DropTargetLabelTest, RefusesDragsWithoutALocalPath) {
  std::unique_ptr<QMimeData> web(UrlsData({"https://example.org/robot"}));
  EXPECT_FALSE(Drop(web.get()));
  EXPECT_FALSE(entered);
  auto text = std::make_unique<QMimeData>();
  // Text that reads like a path is still not a URL, so hasUrls is false and LocalPaths returns
  // nothing.
  text->setText(QStringLiteral("/home/user/robot"));
  EXPECT_FALSE(Drop(text.get()));
  EXPECT_FALSE(entered);
  EXPECT_EQ(dropped.count(), 0);
}

/// The rows of image that hold a pixel darker than the background.
std::vector<int> InkRows(const QImage& image) {
  // Rows come out in ascending order and once each, because the inner loop stops at the first dark
  // pixel; the count of separate lines depends on both.
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Lightness runs from 0 to 255, so only pixels in the darker half count and the faint edges
      // of smoothed characters do not.
      if (image.pixelColor(x, y).lightness() < 128) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST_F(DropTargetLabelTest, ThreeLinesStayWholeInsideALabelLowerThanTheirLineSpacing) {
  label.setFont(GothicFont(9));
  // Black on a filled white background makes the threshold in InkRows hold whatever the desktop's
  // colours are.
  QPalette palette = label.palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  label.setPalette(palette);
  label.setAutoFillBackground(true);
  const int spacing = label.fontMetrics().lineSpacing();
  label.resize(329, 45);
  // If three lines fitted at their normal spacing, the label would not have to move them together
  // and the test would prove nothing.
  ASSERT_GT(3 * spacing, 45) << "the font leaves room for three lines anyway";
  // The count below takes a blank row as the gap between lines, so the character must have none
  // inside it; one made of two separate bars would count twice.
  label.setText(QStringLiteral("全\n全\n全"));
  const std::vector<int> rows = InkRows(label.grab().toImage());
  ASSERT_FALSE(rows.empty());
  // Every line keeps a blank row between it and the edge: none is cut off.
  EXPECT_GT(rows.front(), 0);
  // A height of 45 has rows 0 to 44, so 44 is the bottom edge.
  EXPECT_LT(rows.back(), 44);
  // Three separate lines of ink.
  int runs = 1;
  // A row that does not directly follow the one before starts a new run: rows 2, 3, 4, 17, 18
  // break once, at 17, and give two runs.
  for (std::size_t at = 1; at < rows.size(); ++at) runs += rows[at] != rows[at - 1] + 1;
  EXPECT_EQ(runs, 3);
}

TEST_F(DropTargetLabelTest, ALineIsCentredAcross) {
  label.setFont(GothicFont(9));
  label.resize(300, 20);
  label.setText(QStringLiteral("全全"));
  const QImage image = label.grab().toImage();
  // These starting values leave right below left when no pixel is dark, which the assertion after
  // the loops catches.
  int left = image.width();
  int right = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).lightness() >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  ASSERT_GE(right, left);
  // Compares the blank columns on both sides: in a width of 300, ink from 138 to 161 leaves 138
  // left and 300 - 1 - 161 = 138 right. The tolerance of 3 allows for rounding and for blank space
  // within the characters.
  EXPECT_NEAR(left, image.width() - 1 - right, 3);
}

// The actions a source allows, the modifiers held, and whether the label must take the drop.
struct ActionCase {
  const char* name;
  Qt::DropActions possible;
  Qt::KeyboardModifiers modifiers;  // how the user asks the source for another action
  bool taken;
};

void PrintTo(const ActionCase& c, std::ostream* out) {
  *out << c.name;
}

class DropTargetLabelActions : public testing::TestWithParam<ActionCase> {};

// Whatever the source proposes, the drop is a copy; a source that cannot copy is refused.
TEST_P(DropTargetLabelActions, TakesADropAsACopyOnly) {
  DropTargetLabel label;
  QSignalSpy dropped(&label, &DropTargetLabel::PathsDropped);
  std::unique_ptr<QMimeData> mime(UrlsData({"file:///home/user/robot"}));
  const ActionCase& c = GetParam();
  const QPoint at(10, 10);
  QDragEnterEvent enter(at, c.possible, mime.get(), Qt::LeftButton, c.modifiers);
  QApplication::sendEvent(&label, &enter);
  QDragMoveEvent move(at, c.possible, mime.get(), Qt::LeftButton, c.modifiers);
  QApplication::sendEvent(&label, &move);
  QDropEvent drop(QPointF(at), c.possible, mime.get(), Qt::LeftButton, c.modifiers);
  QApplication::sendEvent(&label, &drop);
  // The three event types share QDropEvent as their base, so one loop can check that they got the
  // same answer.
  for (QDropEvent* event : std::initializer_list<QDropEvent*>{&enter, &move, &drop}) {
    EXPECT_EQ(event->isAccepted(), c.taken);
    // The action is compared only for taken events; a refusal leaves it as it was.
    if (c.taken) {
      EXPECT_EQ(event->dropAction(), Qt::CopyAction);
    }
  }
  EXPECT_EQ(dropped.count(), c.taken ? 1 : 0);
}

// Taken is true exactly where the possible actions include a copy; the modifiers make no
// difference.
INSTANTIATE_TEST_SUITE_P(
    Actions, DropTargetLabelActions,
    testing::Values(
        ActionCase{"Copy", Qt::CopyAction, Qt::NoModifier, true},
        ActionCase{"MoveProposed", Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, true},
        ActionCase{"MoveByDefault", Qt::MoveAction | Qt::CopyAction, Qt::NoModifier, true},
        ActionCase{"LinkProposed", Qt::CopyAction | Qt::LinkAction,
                   Qt::ControlModifier | Qt::ShiftModifier, true},
        ActionCase{"MoveOnly", Qt::MoveAction, Qt::NoModifier, false},
        ActionCase{"LinkOnly", Qt::LinkAction, Qt::NoModifier, false},
        ActionCase{"MoveOrLink", Qt::MoveAction | Qt::LinkAction, Qt::ShiftModifier, false}),
    [](const testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// One key press with its modifiers, and whether it must ask for the chooser.
struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool asks;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class DropTargetLabelKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(DropTargetLabelKeys, EnterOrSpaceAsksForTheFolderChooser) {
  DropTargetLabel label;
  EXPECT_EQ(label.focusPolicy(), Qt::StrongFocus);
  QSignalSpy asked(&label, &DropTargetLabel::ChooserAsked);
  // The key goes straight to the label, which is neither shown nor focused here; that it can take
  // the focus is checked by its policy above.
  QTest::keyClick(&label, GetParam().key, GetParam().modifiers);
  EXPECT_EQ(asked.count(), GetParam().asks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DropTargetLabelKeys,
    testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, true},
                    KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true},
                    KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, true},
                    KeyCase{"ControlReturn", Qt::Key_Return, Qt::ControlModifier, false},
                    KeyCase{"Letter", Qt::Key_A, Qt::NoModifier, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(DropTargetLabel, ShowsAFocusFrameWhileItHasTheFocus) {
  QWidget window;
  window.resize(400, 100);
  auto* label = new DropTargetLabel(&window);
  label->setGeometry(10, 10, 329, 45);
  // A second label to hold the focus, so that the first can be grabbed without it.
  auto* other = new DropTargetLabel(&window);
  other->setGeometry(10, 60, 20, 20);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // As after a Tab: the style draws focus frames.
  window.setAttribute(Qt::WA_KeyboardFocusChange);
  other->setFocus();
  const QImage unfocused = label->grab().toImage();
  label->setFocus();
  ASSERT_TRUE(label->hasFocus());
  const QImage focused = label->grab().toImage();
  // Text, size and colours are the same in both images, so the frame is what can make them differ.
  EXPECT_NE(focused, unfocused);
}

TEST(DropTargetLabel, ScreenReadersSeeAButtonWhosePressOpensTheChooser) {
  QWidget window;
  auto* label = new DropTargetLabel(&window);
  // The leading spaces and the line breaks are there to be tidied away: simplified trims the ends
  // and turns each inner run of white space into one space.
  label->setText(QStringLiteral("  \nここに フォルダを\nドロップしてください"));
  QSignalSpy asked(label, &DropTargetLabel::ChooserAsked);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Button);
  EXPECT_TRUE(accessible->state().focusable);
  EXPECT_EQ(accessible->text(QAccessible::Name),
            QStringLiteral("ここに フォルダを ドロップしてください"))
      << "without a name of its own, the prompt on one line";
  // The interface asks the label each time, so a name set later takes over from the prompt without
  // a new interface.
  label->setAccessibleName(QStringLiteral("フォルダのドロップ先"));
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("フォルダのドロップ先"));

  QAccessibleActionInterface* actions = accessible->actionInterface();
  ASSERT_NE(actions, nullptr);
  const QString press = QAccessibleActionInterface::pressAction();
  ASSERT_TRUE(actions->actionNames().contains(press));
  EXPECT_FALSE(actions->localizedActionDescription(press).isEmpty());
  EXPECT_TRUE(actions->keyBindingsForAction(press).contains(QStringLiteral("Return")));
  // Asks for the chooser with no key event and no focus, as a screen reader would.
  actions->doAction(press);
  EXPECT_EQ(asked.count(), 1);
}

}  // namespace
}  // namespace kanbelogen
