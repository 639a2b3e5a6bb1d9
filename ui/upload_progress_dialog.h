#pragma once

#include <QDialog>
#include <optional>

#include "arduino/board_job.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kanbelogen {

class BoardJobRunner;

/// The window-modal dialog that follows a build and upload: what runs now, a bar of the steps,
/// and 「中止」, which stops the running program. The window keeps answering meanwhile: the
/// programs run in QProcess, never in the window's thread.
class UploadProgressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit UploadProgressDialog(QWidget* parent = nullptr);

  /// Shows the dialog and starts job; finished() follows once it has ended (and the dialog has
  /// closed).
  void Run(BoardJob job);

  QString StepText() const;

 signals:
  void finished(const std::optional<ToolFailure>& failure);

 protected:
  void reject() override;

 private:
  BoardJobRunner* runner_ = nullptr;
  QLabel* stepText_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace kanbelogen
