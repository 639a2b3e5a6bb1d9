#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/conversion.h"
#include "conversion/motion_preview.h"
#include "preview/preview_window.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace kanbelogen {

class BesideOwner;
class RobotConnection;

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

  /// Keeps the conversion of script, made for mode, when it ran to its end and plays something
  /// (an open preview then shows it at once); any other conversion leaves the last such one in
  /// place, and the preview says so while the motion box holds script.
  void Remember(std::string_view script, const ConversionResult& result, ConversionMode mode,
                const QString& title);

  /// Follows the motion box: whenever box's text changes, an open preview says whether it still
  /// shows the motion in it. readScript gives the box's text as a conversion reads it.
  void FollowMotionBox(const QPlainTextEdit& box, std::function<std::string()> readScript);

  /// Opens the preview window, or raises it when it is open, showing the last successful
  /// conversion (a hint to convert first when there is none). A new window fits the owner's
  /// screen and opens beside the owner window, covering none of it, where the screen has room
  /// for both (the owner moves aside if it must); else where it covers the least of it.
  void Open();

  /// The robot window's connection (which must outlive the launcher): the preview's 再生 plays on
  /// it while it is open.
  void ShareRobotConnection(RobotConnection& connection);

  /// The open preview window; null when it is closed.
  PreviewWindow* window() const;
  const MotionPreview& preview() const { return preview_; }

 private:
  /// How the shown motion stands to the motion box's text now.
  PreviewFreshness Freshness() const;
  /// Tells an open window how its motion stands to the motion box's text.
  void UpdateFreshness();
  QWidget* owner_ = nullptr;
  QAction* action_ = nullptr;
  QPointer<PreviewWindow> window_;
  MotionPreview preview_;
  /// The conversion that preview_ shows, which the window's 再生 plays, and its mode.
  ConversionResult playable_;
  ConversionMode playableMode_ = ConversionMode::kWired;
  QString title_;
  /// The script of the conversion shown; none before the first.
  std::optional<std::string> shownScript_;
  /// The script of the last conversion, and whether it failed or played nothing.
  std::string lastScript_;
  PreviewFreshness lastOutcome_ = PreviewFreshness::kCurrent;
  std::function<std::string()> readMotionBox_;
  /// Where a new window goes: beside the owner.
  BesideOwner* placement_ = nullptr;
  RobotConnection* connection_ = nullptr;
};

}  // namespace kanbelogen
