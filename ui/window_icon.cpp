#include "ui/window_icon.h"

#include <QImageReader>
#include <QPixmap>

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
  // Read as the PNG it is: a QIcon made from the path would first ask every image format plugin
  // whether it reads the file, loading each plugin (and libraries such as libjpeg) into the
  // starting program.
  QImageReader reader(kWindowIconPath, "png");
  reader.setAutoDetectImageFormat(false);
  return QIcon(QPixmap::fromImage(reader.read()));
}

}  // namespace kanbelogen
