#include "ui/run_main_window.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/main_window.h"
#include "ui/message_service.h"
#include "ui/window_icon.h"

namespace kanbelogen {

int RunMainWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kanbelogen"));
  // Wayland shells match the window to its menu entry (and icon) by the desktop file's name.
  QGuiApplication::setDesktopFileName(QStringLiteral(KANBELOGEN_APP_ID));
  QApplication::setWindowIcon(WindowIcon());
  // Every text the user sees is Japanese, Qt's own (the text boxes' menus) included when its
  // translation is installed.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_ja"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }
  QtMessageService messages;
  MainWindow window(messages);
  window.show();
  return app.exec();
}

}  // namespace kanbelogen
