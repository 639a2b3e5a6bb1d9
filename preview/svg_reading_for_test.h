#pragma once

// Reads an SVG document with Qt's XML parser, for the tests and the fuzz target that check what
// the chart export writes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace kanbelogen {

/// What a parser finds in an SVG document.
struct SvgReading {
  bool wellFormed = false;
  QString error;               ///< the parser's complaint when it is not well-formed
  QString title;               ///< the text of the first <title> element
  QStringList texts;           ///< the text of every <text> element, in order
  QStringList elementNames;    ///< every element's name, in order
  QStringList attributeNames;  ///< every attribute's name, in order
};

/// Parses svg whole; wellFormed only when the parser reached its end without an error.
inline SvgReading ReadSvg(const QByteArray& svg) {
  SvgReading reading;
  QXmlStreamReader reader(svg);
  bool titleSeen = false;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QString name = reader.name().toString();
    reading.elementNames << name;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
      reading.attributeNames << attribute.name().toString();
    }
    if (name == QStringLiteral("title") && !titleSeen) {
      titleSeen = true;
      reading.title = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (name == QStringLiteral("text")) {
      reading.texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
  }
  reading.wellFormed = !reader.hasError();
  reading.error = reader.errorString();
  return reading;
}

}  // namespace kanbelogen
