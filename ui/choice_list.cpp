#include "ui/choice_list.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace kanbelogen {
namespace {

/// Draws the opened list's entries as an item view does, their check boxes included, and tells
/// where an entry's check box lies. (The menu-like look some styles give a combo box's list
/// draws the current entry as checked instead.)
class MarkDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QRect CheckBoxRect(const QAbstractItemView& view, const QModelIndex& index) const {
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(index);
    option.widget = &view;
    initStyleOption(&option, index);
    const QStyle* style = view.style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
  }
};

}  // namespace

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setInsertPolicy(QComboBox::InsertAtBottom);
  setItemDelegate(new MarkDelegate(this));
  // Installed after the list's own filters, these see the opened list's clicks and keys first.
  view()->viewport()->installEventFilter(this);
  view()->installEventFilter(this);
  // activated comes for the user's choices only; Select reports the program's own.
  connect(this, &QComboBox::activated, this, &ChoiceList::Choose);
}

void ChoiceList::Clear() {
  const bool hadMarks = !MarkedPositions().empty();
  clear();
  settled_ = beforeChoice_ = -1;
  if (hadMarks) emit MarksChanged();
}

void ChoiceList::Append(const std::string& text) {
  const bool wasEmpty = count() == 0;
  addItem(QString::fromStdString(text));
  setItemData(count() - 1, Qt::Unchecked, Qt::CheckStateRole);
  // QComboBox selects the first entry of an empty list on its own; the list must not.
  if (wasEmpty) setCurrentIndex(-1);
}

void ChoiceList::SetMarked(int position, bool marked) {
  if (position < 0 || position >= count() || Marked(position) == marked) return;
  setItemData(position, marked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  emit MarksChanged();
}

bool ChoiceList::Marked(int position) const {
  return position >= 0 && position < count() &&
         itemData(position, Qt::CheckStateRole).toInt() == Qt::Checked;
}

std::vector<int> ChoiceList::MarkedPositions() const {
  std::vector<int> marked;
  for (int position = 0; position < count(); ++position) {
    if (Marked(position)) marked.push_back(position);
  }
  return marked;
}

int ChoiceList::CheckBoxAt(const QPoint& point) const {
  const QModelIndex index = view()->indexAt(point);
  if (!index.isValid()) return -1;
  const auto* delegate = static_cast<const MarkDelegate*>(itemDelegate());
  return delegate->CheckBoxRect(*view(), index).contains(point) ? index.row() : -1;
}

bool ChoiceList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view()->viewport()) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const int position = CheckBoxAt(mouse->position().toPoint());
      if (position < 0) return false;
      // The press marks; its release and a second click must not choose the entry or close
      // the list.
      if (type != QEvent::MouseButtonRelease) SetMarked(position, !Marked(position));
      return true;
    }
  }
  if (watched == view() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    const int position = view()->currentIndex().row();
    SetMarked(position, !Marked(position));
    return true;
  }
  return QComboBox::eventFilter(watched, event);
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
