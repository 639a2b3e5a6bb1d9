#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <string_view>

#include "conversion/conversion.h"
#include "conversion/motion_preview.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace kanbelogen {

class PreviewWindow;

/// The preview's title: the script's title line (line 0 after its ";") when it has one, else
/// motionName.
QString PreviewTitle(std::string_view script, const QString& motionName);

/// What the main window needs for the motion preview: the command "モーションのプレビュー"
/// (context menus of the text boxes and a keyboard shortcut), the last successful conversion,
/// and the one preview window it opens.
class PreviewLauncher : public QObject {
  Q_OBJECT

 public:
  /// owner is the main window: the shortcut works anywhere in it. The preview is a window of its
  /// own that never keeps the program running once owner has closed.
  explicit PreviewLauncher(QWidget* owner);
  ~PreviewLauncher() override;

  /// The command; Ctrl+P, active in the whole owner window.
  QAction* action() const { return action_; }

  /// Appends the command, after a separator, to a text box's context menu.
  void AddToMenu(QMenu& menu) const;

  /// Gives box a context menu of its standard edit entries followed by the command.
  void AddToContextMenuOf(QPlainTextEdit& box);

  /// Keeps the conversion when it ran to its end (an open preview then shows it at once);
  /// any other conversion leaves the last successful one in place.
  void Remember(const ConversionResult& result, const QString& title);

  /// Opens the preview window, or raises it when it is open, showing the last successful
  /// conversion (a hint to convert first when there is none).
  void Open();

  /// The open preview window; null when it is closed.
  PreviewWindow* window() const;
  const MotionPreview& preview() const { return preview_; }

 private:
  QAction* action_ = nullptr;
  QPointer<PreviewWindow> window_;
  MotionPreview preview_;
  QString title_;
};

}  // namespace kanbelogen
