// The references of the window start benchmark: the smallest Qt Widgets program that shows a
// window, an empty one of the main window's client size (816 x 527 pixels), and runs until it is
// ended. With --text the window shows one line of Japanese text in a gothic font, as the main
// window's drop target does: what the font system alone adds to a start. With --exit it ends
// before it makes its QApplication: what loading Qt's libraries alone costs a start.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--exit") == 0) return 0;
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(816, 527);
  if (argc == 2 && std::strcmp(argv[1], "--text") == 0) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Gothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSize(9);
    auto* label = new QLabel(QStringLiteral("フォルダをドラック＆ドロップしてください"), &window);
    label->setFont(font);
    label->setGeometry(472, 8, 329, 45);
  }
  window.show();
  return app.exec();
}
