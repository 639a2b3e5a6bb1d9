/*
 * Carries texts between the program's UTF-8 with CR LF and Qt's strings with "\n", and shortens
 * overlong lines for display.
 */
#include "ui/shown_text.h"

#include <QStringList>

namespace kanbelogen {

QString ToShownText(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

QString WithLongLinesCut(const QString& shown) {
  QStringList lines = shown.split(QChar('\n'));
  for (QString& line : lines) {
    if (line.size() <= kMaxShownLineLength) continue;
    qsizetype keep = kMaxShownLineLength;
    // With 1001 characters and a high surrogate as the 1000th, 999 are kept, then the "…".
    if (line.at(keep - 1).isHighSurrogate()) --keep;
    line = line.left(keep) + QChar(0x2026);
  }
  return lines.join(QChar('\n'));
}

std::string FromShownText(const QString& shown) {
  QString text = shown;
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text.toStdString();
}

}  // namespace kanbelogen
