// The focus frame of the window's controls: each that takes the focus shows, while it has it, a
// frame that stands out against its background, all around it.
#include "ui/focus_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "ui/drop_target_label.h"
#include "ui/motion_box.h"
#include "ui/text_box.h"

namespace kanbelogen {
namespace {

/// The relative luminance of a colour, as contrast ratios are measured.
double Luminance(const QColor& color) {
  const auto linear = [](double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
         0.0722 * linear(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The pixels of the ring `inset` pixels inside image's edge that contrast with background by
/// less than 3 to 1, the least a focus indicator needs.
int FaintPixels(const QImage& image, int inset, const QColor& background) {
  int faint = 0;
  const QRect ring = image.rect().adjusted(inset, inset, -inset, -inset);
  const auto check = [&](int x, int y) {
    faint += Contrast(image.pixelColor(x, y), background) < 3.0;
  };
  for (int x = ring.left(); x <= ring.right(); ++x) {
    check(x, ring.top());
    check(x, ring.bottom());
  }
  for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
    check(ring.left(), y);
    check(ring.right(), y);
  }
  return faint;
}

struct FocusCase {
  const char* name;
  std::function<QWidget*(QWidget* parent)> make;
  /// What the control shows inside its frame.
  QColor background;
};

TEST(FocusFrameTest, EveryControlThatTakesTheFocusShowsAFrameThatStandsOut) {
  const QColor green(192, 255, 192);
  const FocusCase cases[] = {
      {"the drop target",
       [&](QWidget* parent) {
         auto* label = new DropTargetLabel(parent);
         QPalette palette = label->palette();
         palette.setColor(QPalette::Window, green);
         label->setPalette(palette);
         label->setAutoFillBackground(true);
         label->setText(QStringLiteral("ここにドロップ"));
         return label;
       },
       green},
      {"a text box", [](QWidget* parent) { return new TextBox(parent); }, Qt::white},
      {"the motion box", [](QWidget* parent) { return new MotionBox(parent); }, Qt::white},
  };
  for (const FocusCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    QWidget window;
    window.resize(400, 300);
    QWidget* control = testCase.make(&window);
    control->setGeometry(10, 10, 329, 200);
    auto* other = new TextBox(&window);
    other->setGeometry(10, 220, 100, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    other->setFocus();
    const QImage unfocused = control->grab().toImage();
    EXPECT_GT(FaintPixels(unfocused, 0, testCase.background), 0) << "a frame without the focus";
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    const QImage focused = control->grab().toImage();
    for (int inset = 0; inset < kFocusFrameWidth; ++inset) {
      EXPECT_EQ(FaintPixels(focused, inset, testCase.background), 0) << "ring " << inset;
    }
  }
}

}  // namespace
}  // namespace kanbelogen
