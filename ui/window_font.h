#pragma once

#include <QFont>
#include <QStringList>

namespace kanbelogen {

/// The font families the window asks for, best first: the Windows gothic face, then Japanese
/// gothic faces found on Linux and macOS.
QStringList GothicFamilies();

/// The first of GothicFamilies that the system has; the first one when it has none of them.
QString GothicFamily();

/// The window's gothic font at pointSize, regular or bold, in GothicFamily. Bold is the regular
/// face made bold.
QFont GothicFont(int pointSize, bool bold = false);

}  // namespace kanbelogen
