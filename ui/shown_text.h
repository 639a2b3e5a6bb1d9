#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kanbelogen {

/// A system text (UTF-8, lines separated by CR LF) as Qt shows it in labels and message boxes:
/// every CR LF becomes one "\n"; everything else is kept.
QString ToShownText(std::string_view text);

/// Lines are laid out whole before they show: a line of megabytes (a pasted script line quoted in
/// the malformed-line message) would freeze the window for a minute. Shown lines longer than this
/// many characters are cut.
inline constexpr qsizetype kMaxShownLineLength = 1000;

/// shown with every line longer than kMaxShownLineLength cut to that length and followed by "…";
/// a surrogate pair is never split.
QString WithLongLinesCut(const QString& shown);

/// The system text of a shown text: every "\n" becomes CR LF, as UTF-8.
std::string FromShownText(const QString& shown);

}  // namespace kanbelogen
