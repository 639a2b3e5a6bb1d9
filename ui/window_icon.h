#pragma once

#include <QIcon>
#include <QString>

namespace kanbelogen {

/// Where the window icon lies among the program's resources: 64 x 64 pixels, 256 colours.
inline const QString kWindowIconPath = QStringLiteral(":/icons/kanbelogen.png");

/// The program's window icon. Registers the icon's resource on first use.
QIcon WindowIcon();

}  // namespace kanbelogen
