#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "conversion/calibration.h"
#include "conversion/conversion.h"

class QAction;
class QMenu;
class QWidget;

namespace kanbelogen {

class FileSystem;
class MessageService;
class SketchDialog;
class UploadProgressDialog;

/// The window's way from a motion to the robot: 「スケッチとして保存…」 (Ctrl+E) writes a whole
/// sketch as NAME/NAME.ino, as the Arduino IDE keeps a sketch, and 「ボードに書き込む…」 (Ctrl+U)
/// builds it and writes it to a board. Both take the last successful conversion's motion and
/// calibration, and write the sketch that `kanbelogen convert --sketch` writes for the same
/// choices. Every box goes through the message service.
class SketchCommands : public QObject {
  Q_OBJECT

 public:
  /// owner is the main window: the shortcuts work anywhere in it and the dialogs sit over it.
  SketchCommands(QWidget* owner, MessageService& messages, FileSystem& fileSystem);
  ~SketchCommands() override;

  QAction* saveAction() const { return saveAction_; }
  QAction* uploadAction() const { return uploadAction_; }

  /// Appends both commands, after a separator, to a text box's context menu.
  void AddToMenu(QMenu& menu) const;

  /// Keeps the motion of a conversion that ran to its end with at least one pose; any other
  /// leaves the last one in place. motionName names the sketch ("walk.msf" gives walk).
  void Remember(const std::string& script, const RobotCalibration& calibration, ConversionMode mode,
                const ConversionResult& result, const QString& motionName);

  /// 「スケッチとして保存…」: the dialog, then the file; asks before replacing a sketch.
  void SaveSketch();
  /// 「ボードに書き込む…」: the dialog, then the build and upload with their progress.
  void UploadSketch();

  /// Shows the dialog and returns true when its choices are taken. The default runs it modally;
  /// tests fill it in instead.
  using DialogRunner = std::function<bool(SketchDialog& dialog)>;
  void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

  /// The progress of the upload that runs; null when none does.
  UploadProgressDialog* progress() const;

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
  std::optional<Prepared> Prepare(bool upload);
  void ShowMessage(const std::string& text, const std::string& title);

  QWidget* owner_;
  MessageService& messages_;
  FileSystem& fileSystem_;
  QAction* saveAction_ = nullptr;
  QAction* uploadAction_ = nullptr;
  std::optional<Remembered> remembered_;
  DialogRunner runDialog_;
  QPointer<UploadProgressDialog> progress_;
  std::unique_ptr<QTemporaryDir> buildFolder_;
};

}  // namespace kanbelogen
