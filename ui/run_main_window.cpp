#include "ui/run_main_window.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include "ui/font_system_set_up.h"
#include "ui/main_window.h"
#include "ui/message_service.h"
#include "ui/once_shown.h"
#include "ui/port_board_names.h"
#include "ui/window_icon.h"

namespace kanbelogen {

int RunMainWindow(int argc, char** argv, const std::vector<std::string>& paths) {
  FontSystemSetUp fontSystem;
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
  // The port lists name the boards plugged in, as `kanbelogen ports` does.
  SerialPortList::SetBoardNamer(InstalledBoardNamer());
  // The window's fonts are the first the program uses.
  fontSystem.Wait();
  MainWindow window(messages);
  // The session manager asks before the desktop session ends; the window may keep it going.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   [&window](QSessionManager& session) {
                     // Without leave to ask, the desktop ends the session as it decides.
                     if (session.allowsInteraction() && !window.MaySessionEnd()) session.cancel();
                   });
  window.show();
  // Once the window is where the window system put it, so that a message about the path sits
  // over it.
  if (!paths.empty()) {
    RunOnceShown(window, [&window, path = paths.front()] { window.OpenPath(path); });
  }
  return app.exec();
}

}  // namespace kanbelogen
