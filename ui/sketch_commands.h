#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/calibration.h"
#include "conversion/conversion.h"
#include "sketch/library_sketch.h"
#include "ui/board_job_runner.h"

class QAction;
class QMenu;
class QSettings;
class QWidget;

namespace kanbelogen {

class FileSystem;
class MessageService;
class PreparedUpload;
class RememberedChoices;
class SketchDialog;
struct SketchChoices;
struct SketchDialogSetup;
class UploadProgressDialog;

/// The motions marked in the window's motion list, for a library sketch: each file's name and
/// its script, with the robot's calibration; or why one of them could not be read.
struct MarkedMotions {
  struct Motion {
    std::string fileName;  ///< as the list shows it: "walk.msf"
    std::string script;    ///< UTF-8, lines ended by CR LF
  };
  std::vector<Motion> motions;
  RobotCalibration calibration;
  std::string failure;  ///< the message, naming the file; empty when every one was read
};

/// The window's way from a motion to the robot: 「スケッチとして保存…」 (Ctrl+E) writes a whole
/// sketch as NAME/NAME.ino, as the Arduino IDE keeps a sketch, and 「ボードに書き込む…」 (Ctrl+U)
/// builds it and writes it to a board. Both take the last successful conversion's motion and
/// calibration, or, while motions are marked in the motion list, all of them as one library
/// sketch; and write the sketch that `kanbelogen convert --sketch` writes for the same choices.
/// Every marked motion must convert: the first that does not is named with its line, and the
/// dialog does not open. Every box goes through the message service.
class SketchCommands : public QObject {
  Q_OBJECT

 public:
  /// owner is the main window: the shortcuts work anywhere in it and the dialogs sit over it.
  SketchCommands(QWidget* owner, MessageService& messages, FileSystem& fileSystem);
  ~SketchCommands() override;

  QAction* saveAction() const { return saveAction_; }
  QAction* uploadAction() const { return uploadAction_; }
  QAction* uploadBridgeAction() const { return uploadBridgeAction_; }

  /// Appends the commands, after a separator, to a text box's context menu.
  void AddToMenu(QMenu& menu) const;

  /// Keeps the motion of a conversion that ran to its end with at least one pose; any other
  /// leaves the last one in place. motionName names the sketch ("walk.msf" gives walk).
  void Remember(const std::string& script, const RobotCalibration& calibration, ConversionMode mode,
                const ConversionResult& result, const QString& motionName);

  /// 「スケッチとして保存…」: the dialog, then the file; asks before replacing a sketch.
  void SaveSketch();
  /// 「ボードに書き込む…」: the dialog, then the build and upload with their progress.
  void UploadSketch();
  /// 「ブリッジをボードに書き込む…」: the board, its port and the controller's baud rate, then the
  /// bridge sketch that `kanbelogen upload --bridge` builds for them, built and uploaded as
  /// 「ボードに書き込む…」 does. It needs no motion and no robot folder.
  void UploadBridge();

  /// The robot folder the motions come from (empty for none), asked each time a dialog opens:
  /// the dialog starts from the choices last taken for that folder, kept in the user's settings.
  void FollowRobotFolder(std::function<std::string()> robotFolder) {
    robotFolder_ = std::move(robotFolder);
  }
  /// The motions marked for a library, asked each time a dialog opens; none makes the sketch of
  /// the last conversion's motion.
  void FollowMarkedMotions(std::function<MarkedMotions()> marked) { marked_ = std::move(marked); }
  /// Keeps the dialogs' choices in settings, which must outlive this, instead of the user's
  /// settings of the program. For tests.
  void RememberChoicesIn(QSettings& settings);

  /// Shows the dialog and returns true when its choices are taken. The default runs it modally;
  /// tests fill it in instead. キャンセル at the question before a sketch is replaced runs it
  /// again, with the choices as they were, so that the name can be changed.
  using DialogRunner = std::function<bool(SketchDialog& dialog)>;
  void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

  /// The progress of the upload that runs; null when none does.
  UploadProgressDialog* progress() const;

  /// How long uploads wait for avrdude; the defaults outside tests.
  void SetUploadWatchdog(UploadWatchdog watchdog) { uploadWatchdog_ = watchdog; }

 signals:
  /// An upload has ended and its message has been shown.
  void uploadEnded();

 private:
  struct Remembered {
    std::string script;
    RobotCalibration calibration;
    ConversionMode mode = ConversionMode::kWired;
    std::string name;
  };
  /// Runs the dialog for purpose; the sketch text and the choices, or nothing when cancelled.
  struct Prepared;
  /// confirm, when given, is asked about the choices taken; false shows the dialog again.
  std::optional<Prepared> Prepare(bool upload,
                                  const std::function<bool(const SketchChoices&)>& confirm = {});
  /// The marked motions converted for a library (empty when none is marked); nothing after
  /// telling why one of them cannot go in.
  std::optional<std::vector<LibraryMotion>> MarkedLibrary();
  /// The dialog's first choices for the robot folder, as last taken there (or anywhere).
  void FillRemembered(SketchDialogSetup& setup, const std::string& folder) const;
  /// Keeps the choices taken for the folder; a library's way of choosing too.
  void RememberTaken(const SketchChoices& choices, const std::string& folder, bool library);
  void ShowMessage(const std::string& text, const std::string& title);
  /// Runs the prepared upload with its progress, or tells why it could not be prepared; the
  /// message at its end names board and port.
  void StartUpload(Result<PreparedUpload, FailureKind> upload, const BoardDefinition& board,
                   const std::string& port);
  /// Raises the progress of the upload that runs, if one does; one upload at a time.
  bool ShowRunningUpload();

  QWidget* owner_;
  MessageService& messages_;
  FileSystem& fileSystem_;
  QAction* saveAction_ = nullptr;
  QAction* uploadAction_ = nullptr;
  QAction* uploadBridgeAction_ = nullptr;
  std::optional<Remembered> remembered_;
  std::function<std::string()> robotFolder_;
  std::function<MarkedMotions()> marked_;
  std::unique_ptr<RememberedChoices> choices_;
  DialogRunner runDialog_;
  QPointer<UploadProgressDialog> progress_;
  UploadWatchdog uploadWatchdog_;
  /// The upload that runs: its build folder and the core's work folder go with it.
  std::unique_ptr<PreparedUpload> upload_;
};

}  // namespace kanbelogen
