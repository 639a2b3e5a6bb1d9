#include "ui/choice_list.h"

namespace kanbelogen {

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setInsertPolicy(QComboBox::InsertAtBottom);
  // activated comes for the user's choices only; Select reports the program's own.
  connect(this, &QComboBox::activated, this, &ChoiceList::Choose);
}

void ChoiceList::Clear() {
  clear();
  settled_ = beforeChoice_ = -1;
}

void ChoiceList::Append(const std::string& text) {
  const bool wasEmpty = count() == 0;
  addItem(QString::fromStdString(text));
  // QComboBox selects the first entry of an empty list on its own; the list must not.
  if (wasEmpty) setCurrentIndex(-1);
}

void ChoiceList::Select(int position) {
  if (position < 0 || position >= count()) return;
  setCurrentIndex(position);
  Choose(position);
}

void ChoiceList::ShowPosition(int position) {
  if (position < -1 || position >= count()) return;
  setCurrentIndex(position);
  settled_ = beforeChoice_ = position;
}

void ChoiceList::Revert() {
  setCurrentIndex(beforeChoice_ < count() ? beforeChoice_ : -1);
  settled_ = currentIndex();
}

void ChoiceList::Choose(int position) {
  beforeChoice_ = settled_;
  settled_ = position;
  emit Chosen(position);
}

}  // namespace kanbelogen
