#pragma once

#include <QString>

class QComboBox;

namespace kanbelogen {

/// Shows text in box, a drop-down whose entry may also be typed: the entry of that text is chosen
/// when the list has it, so that the open list marks the entry shown; other text is shown as
/// typed, with no entry chosen.
void ShowInEditableList(QComboBox& box, const QString& text);

}  // namespace kanbelogen
