#include "ui/window_font.h"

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

QFont GothicFont(int pointSize, bool bold) {
  QFont font;
  font.setFamilies(GothicFamilies());
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace kanbelogen
