#include "ui/run_main_window.h"

#include <QApplication>
#include <QWidget>

namespace kanbelogen {

int RunMainWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Kanbelo Arduino Converter");
  window.show();
  return app.exec();
}

}  // namespace kanbelogen
