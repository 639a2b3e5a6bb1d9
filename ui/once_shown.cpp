#include "ui/once_shown.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace kanbelogen {
namespace {

/// Waits for its window's first exposure, then runs the action once and goes away.
class ExposureWatch : public QObject {
 public:
  ExposureWatch(QWindow& window, QWidget& widget, std::function<void()> action)
      : QObject(&window), widget_(&widget), action_(std::move(action)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window->isExposed() && !started_) {
      started_ = true;
      window->removeEventFilter(this);
      // After the exposure's own handling, with the placement that came before it taken in.
      QTimer::singleShot(0, widget_, [this] {
        if (widget_) action_();
        deleteLater();
      });
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
  std::function<void()> action_;
  bool started_ = false;
};

}  // namespace

void RunOnceShown(QWidget& window, std::function<void()> action) {
  QWindow* handle = window.windowHandle();
  if (handle == nullptr || handle->isExposed()) {
    QTimer::singleShot(0, &window, std::move(action));
    return;
  }
  new ExposureWatch(*handle, window, std::move(action));
}

}  // namespace kanbelogen
