#include "ui/window_icon.h"

// Q_INIT_RESOURCE must stand outside any namespace; the resource sits in a static library, so
// nothing registers it before this runs.
static void RegisterIconResource() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(kanbelogen);
    return true;
  }();
  static_cast<void>(registered);
}

namespace kanbelogen {

QIcon WindowIcon() {
  RegisterIconResource();
  return QIcon(kWindowIconPath);
}

}  // namespace kanbelogen
