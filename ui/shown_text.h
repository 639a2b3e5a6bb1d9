#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kanbelogen {

/// A system text (UTF-8, lines separated by CR LF) as Qt shows it in labels and message boxes:
/// every CR LF becomes one "\n"; everything else is kept.
QString ToShownText(std::string_view text);

/// The system text of a shown text: every "\n" becomes CR LF, as UTF-8.
std::string FromShownText(const QString& shown);

}  // namespace kanbelogen
