#pragma once

#include <QLabel>
#include <QStringList>

class QMimeData;

namespace kanbelogen {

/// A label that takes drops of files and folders from the desktop shell and shows its text
/// centred, line by line. When the font's line spacing would push the lines out of the label,
/// they move closer together so that every line stays whole inside it. A drop is always taken as
/// a copy: the source never moves or links what was dropped. The label takes the focus (it then
/// shows the window's focus frame), and Enter or Space there asks for a folder chooser instead.
/// Screen readers see it as a button whose press action asks for the chooser too.
class DropTargetLabel : public QLabel {
  Q_OBJECT

 public:
  explicit DropTargetLabel(QWidget* parent = nullptr);

  /// The local file-system paths that mime carries, in the order of its URLs; others are left
  /// out.
  static QStringList LocalPaths(const QMimeData* mime);

 signals:
  /// Local paths were dropped, the first dropped item first; never empty.
  void PathsDropped(const QStringList& paths);
  /// Enter or Space was pressed on the focused label.
  void ChooserAsked();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kanbelogen
