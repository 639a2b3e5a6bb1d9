/*
 * Prepares text for an SVG document in two independent passes, one that drops and one that
 * escapes. SvgSafeText walks the UTF-16 units and copies what XML can hold; EscapedForXml removes
 * nothing, so text with forbidden characters has to go through SvgSafeText first.
 */
#include "preview/svg_text.h"

namespace kanbelogen {
namespace {

bool AllowedInXml(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

QString SvgSafeText(const QString& text) {
  QString safe;
  safe.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar unit = text[i];
    // A pair is copied whole because AllowedInXml refuses each half by itself: U+1F916 is D83E
    // DD16, and both units lie in the gap between 0xD7FF and 0xE000. The bound on i keeps a high
    // surrogate at the very end from reading past the text.
    if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      safe += unit;
      safe += text[++i];
      continue;
    }
    if (AllowedInXml(unit.unicode()) && !unit.isSurrogate()) safe += unit;
  }
  return safe;
}

QString EscapedForXml(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&':
        escaped += QStringLiteral("&amp;");
        break;
      case '<':
        escaped += QStringLiteral("&lt;");
        break;
      case '>':
        escaped += QStringLiteral("&gt;");
        break;
      case '"':
        escaped += QStringLiteral("&quot;");
        break;
      case '\'':
        escaped += QStringLiteral("&apos;");
        break;
      // A parser would turn line ends into LF, and in attribute values blanks of any kind into
      // spaces: as references they read back as themselves.
      case '\t':
        escaped += QStringLiteral("&#9;");
        break;
      case '\n':
        escaped += QStringLiteral("&#10;");
        break;
      case '\r':
        escaped += QStringLiteral("&#13;");
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace kanbelogen
