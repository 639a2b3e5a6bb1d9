#include "ui/window_font.h"

#include <QFontDatabase>

namespace kanbelogen {

QStringList GothicFamilies() {
  return {QStringLiteral("ＭＳ ゴシック"),
          QStringLiteral("MS Gothic"),
          QStringLiteral("Noto Sans Mono CJK JP"),
          QStringLiteral("Noto Sans CJK JP"),
          QStringLiteral("IPAGothic"),
          QStringLiteral("Hiragino Kaku Gothic ProN"),
          QStringLiteral("Osaka")};
}

QString GothicFamily() {
  // Looked up once: asking the font system for each missing family again is slow.
  static const QString family = [] {
    const QStringList wanted = GothicFamilies();
    for (const QString& candidate : wanted) {
      if (QFontDatabase::hasFamily(candidate)) return candidate;
    }
    return wanted.front();
  }();
  return family;
}

QFont GothicFont(int pointSize, bool bold) {
  QFont font(GothicFamily());
  font.setPointSize(pointSize);
  font.setBold(bold);
  // Bold is drawn from the regular face made bold, as Windows draws MS Gothic, which has no bold
  // face: the window then opens one font file, not two (Noto's bold file alone is 20 MB).
  if (bold) font.setStyleName(QStringLiteral("Regular"));
  return font;
}

}  // namespace kanbelogen
