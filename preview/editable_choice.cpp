#include "preview/editable_choice.h"

#include <QComboBox>

namespace kanbelogen {

void ShowInEditableList(QComboBox& box, const QString& text) {
  // setEditText alone leaves the chosen entry as it was: the open list would mark another one.
  box.setCurrentIndex(box.findText(text));
  box.setEditText(text);
}

}  // namespace kanbelogen
