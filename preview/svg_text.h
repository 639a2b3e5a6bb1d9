#pragma once

#include <QString>

namespace kanbelogen {

/// text with every character that XML 1.0 forbids dropped: the C0 controls other than tab, line
/// feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF. What is left may stand in
/// an SVG document once it is escaped (EscapedForXml), as Qt's painter escapes drawn text.
QString SvgSafeText(const QString& text);

/// text with the characters that XML gives a meaning escaped: & < > " and ' as entities, and
/// tab, line feed and carriage return as character references, so that it stands as character
/// data or as an attribute value and reads back exactly.
QString EscapedForXml(const QString& text);

}  // namespace kanbelogen
