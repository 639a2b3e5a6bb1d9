#pragma once

#include <QComboBox>
#include <string>
#include <vector>

namespace kanbelogen {

/// A drop-down list from which the user only chooses (no typing). Entries keep the order in
/// which they were appended. Chosen fires exactly once for every selection: the user's choice
/// and a selection the program makes with Select; filling the list never selects by itself.
/// Beside choosing one entry, the user may mark any number of them: in the opened list each
/// entry has a check box, and a click on it, or Space on the highlighted entry, marks or unmarks
/// that entry without choosing it and leaves the list open.
class ChoiceList : public QComboBox {
  Q_OBJECT

 public:
  explicit ChoiceList(QWidget* parent = nullptr);

  /// Removes every entry; afterwards nothing is selected and nothing is marked.
  void Clear();
  /// Appends text (UTF-8) as the last entry, unmarked; the selection stays as it was (none in a
  /// list that was empty).
  void Append(const std::string& text);
  /// Marks or unmarks the entry at position; a position outside the list changes nothing.
  /// MarksChanged fires when a mark changes.
  void SetMarked(int position, bool marked);
  bool Marked(int position) const;
  /// The positions of the marked entries, in list order.
  std::vector<int> MarkedPositions() const;
  /// The number of entries.
  int Count() const { return count(); }
  /// The position, counted from 0, of the selected entry; -1 when none is selected.
  int Position() const { return currentIndex(); }
  /// Selects the entry at position and fires Chosen before returning, also when it was selected
  /// already. A position outside the list changes nothing and fires nothing.
  void Select(int position);
  /// Selects the entry at position, or none for -1, without firing Chosen. A position outside
  /// the list changes nothing.
  void ShowPosition(int position);
  /// Takes back the last choice (the user's or Select's): selects again, without firing Chosen,
  /// the entry that was selected before it. For a choice that cannot be carried out.
  void Revert();

 signals:
  /// An entry became selected, by the user or by Select.
  void Chosen(int position);
  /// An entry was marked or unmarked, by the user or by SetMarked.
  void MarksChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose(int position);
  /// The entry whose check box lies under point of the opened list's viewport, or -1.
  int CheckBoxAt(const QPoint& point) const;

  /// The selection after the last choice, and before it.
  int settled_ = -1;
  int beforeChoice_ = -1;
};

}  // namespace kanbelogen
