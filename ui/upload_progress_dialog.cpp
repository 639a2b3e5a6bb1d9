/*
 * Runs one board job through a BoardJobRunner and shows how far it has come. Run shows the dialog
 * and starts the job; the runner's signals then drive ShowStep and ShowUpload, which share one bar
 * and each set its range anew. When the runner reports the end, the dialog hides and passes the
 * result on in its own finished().
 */
#include "ui/upload_progress_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kanbelogen {

UploadProgressDialog::UploadProgressDialog(QWidget* parent, UploadWatchdog watchdog)
    : QDialog(parent) {
  setObjectName(QStringLiteral("uploadProgress"));
  setWindowTitle(QStringLiteral("ボードに書き込む"));
  // The main window keeps taking input while the board is written.
  setWindowModality(Qt::NonModal);
  runner_ =
      new BoardJobRunner(this, std::chrono::seconds(10), std::chrono::milliseconds(250), watchdog);
  stepText_ = new QLabel(QStringLiteral("準備しています"));
  stepText_->setObjectName(QStringLiteral("stepText"));
  stepText_->setMinimumWidth(420);
  uploadText_ = new QLabel;
  uploadText_->setObjectName(QStringLiteral("uploadText"));
  bar_ = new QProgressBar;
  bar_->setObjectName(QStringLiteral("stepBar"));
  cancelButton_ = new QPushButton(QStringLiteral("中止"));
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(stepText_);
  layout->addWidget(uploadText_);
  layout->addWidget(bar_);
  layout->addWidget(cancelButton_, 0, Qt::AlignRight);
  connect(cancelButton_, &QPushButton::clicked, this, &UploadProgressDialog::reject);
  connect(runner_, &BoardJobRunner::progress, this, &UploadProgressDialog::ShowStep);
  connect(runner_, &BoardJobRunner::uploadProgress, this, &UploadProgressDialog::ShowUpload);
  connect(runner_, &BoardJobRunner::finished, this,
          [this](const std::optional<ToolFailure>& failure) {
            // Hidden before the signal goes out, so receivers find the dialog closed; hide() also
            // sends no accepted or rejected.
            hide();
            emit finished(failure);
          });
}

void UploadProgressDialog::ShowStep(int step, int count, const QString& text) {
  // The bar counts the steps until avrdude writes the board; then it follows avrdude.
  bar_->setRange(0, std::max(count, 1));
  // Steps count from 1 and the bar shows those completed: step 3 of 4 sets 2 of 4, which Percent
  // gives as 50.
  bar_->setValue(step - 1);
  stepText_->setText(text);
  uploadText_->clear();
}

void UploadProgressDialog::ShowUpload(int percent, const QString& text) {
  bar_->setRange(0, 100);
  // QProgressBar ignores a value outside its range, so 101 is brought to 100 instead of leaving
  // the bar where it was.
  bar_->setValue(std::clamp(percent, 0, 100));
  uploadText_->setText(text);
}

void UploadProgressDialog::Run(BoardJob job) {
  // Shown first, so that the hide() for a job that ended at once would still come last.
  show();
  runner_->Start(std::move(job));
}

QString UploadProgressDialog::StepText() const {
  return stepText_->text();
}

QString UploadProgressDialog::UploadText() const {
  return uploadText_->text();
}

int UploadProgressDialog::Percent() const {
  // Integer division drops the fraction: 2 of 3 gives 66.
  return bar_->maximum() > 0 ? bar_->value() * 100 / bar_->maximum() : 0;
}

const std::string& UploadProgressDialog::UploadOutput() const {
  return runner_->UploadOutput();
}

void UploadProgressDialog::reject() {
  // Escape and the close box cancel the job like 「中止」; finished() then closes the dialog.
  if (runner_->Running()) {
    runner_->Cancel();
  } else {
    // With no job running, no finished() would come to hide the dialog, so the base class closes
    // it.
    QDialog::reject();
  }
}

}  // namespace kanbelogen
