/*
 * Sends key events to a focused CommandButton in a shown window and counts its clicked signals.
 * The parameterised test covers which keys and modifiers click; the other covers a key held down.
 * Since Enter clicks only after a short animation, the tests wait before they count.
 */
#include "ui/command_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <string>

namespace kanbelogen {
namespace {

// One key press with its modifiers, and whether it must click the button.
struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool clicks;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class CommandButtonKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(CommandButtonKeys, EnterAndSpacePressTheFocusedButton) {
  QWidget window;
  auto* button = new CommandButton(QStringLiteral("終了"), &window);
  QSignalSpy clicked(button, &QPushButton::clicked);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  button->setFocus();
  QTest::keyClick(button, GetParam().key, GetParam().modifiers);
  if (GetParam().clicks) {
    // Space clicks as the key comes up, Enter shows the press first.
    if (clicked.isEmpty()) clicked.wait(1000);
    // Checked after the wait, so a second click that came with the first would fail here too.
    EXPECT_EQ(clicked.count(), 1);
  } else {
    QTest::qWait(300);  // longer than the press Enter shows
    EXPECT_EQ(clicked.count(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CommandButtonKeys,
    testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, true},
                    KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true},
                    KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, true},
                    KeyCase{"ControlReturn", Qt::Key_Return, Qt::ControlModifier, false},
                    KeyCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, false},
                    KeyCase{"Letter", Qt::Key_A, Qt::NoModifier, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The first press starts the animated click; the repeats that follow must neither restart it nor
// add clicks.
TEST(CommandButton, AHeldEnterPressesOnce) {
  QWidget window;
  auto* button = new CommandButton(QStringLiteral("消去"), &window);
  QSignalSpy clicked(button, &QPushButton::clicked);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  button->setFocus();
  QTest::keyPress(button, Qt::Key_Return);
  for (int repeat = 0; repeat < 3; ++repeat) {
    // The last argument marks the event as an auto-repeat, which QTest::keyClick cannot do.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(button, &again);
  }
  QTest::keyRelease(button, Qt::Key_Return);
  EXPECT_TRUE(clicked.wait(1000));
  // Leaves time for a late second click, which the count below would then show.
  QTest::qWait(300);
  EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace kanbelogen
