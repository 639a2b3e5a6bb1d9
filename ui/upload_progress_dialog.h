#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "arduino/board_job.h"
#include "ui/board_job_runner.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kanbelogen {

/// The dialog that follows a build and upload: what runs now, how far avrdude has come while it
/// writes the board, a bar of the steps that then follows avrdude's own progress (the writing,
/// then the verifying), and 「中止」, which stops the running program. It is not modal: the main
/// window takes clicks, keys and shortcuts meanwhile, since the programs run in QProcess, never in
/// the window's thread.
class UploadProgressDialog : public QDialog {
  Q_OBJECT

 public:
  /// watchdog: how long avrdude is waited for (the defaults outside tests).
  explicit UploadProgressDialog(QWidget* parent = nullptr, UploadWatchdog watchdog = {});

  /// Shows the dialog and starts job; finished() follows once it has ended (and the dialog has
  /// closed).
  void Run(BoardJob job);

  QString StepText() const;
  /// How far avrdude has come ("書き込み 36%"); empty before it writes.
  QString UploadText() const;
  /// How full the bar is, in percent: of the steps, then of avrdude's writing and verifying.
  int Percent() const;
  /// What avrdude wrote while it wrote the board; empty when it did not run.
  const std::string& UploadOutput() const;

 signals:
  void finished(const std::optional<ToolFailure>& failure);

 protected:
  void reject() override;

 private:
  BoardJobRunner* runner_ = nullptr;
  void ShowStep(int step, int count, const QString& text);
  void ShowUpload(int percent, const QString& text);

  QLabel* stepText_ = nullptr;
  QLabel* uploadText_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace kanbelogen
