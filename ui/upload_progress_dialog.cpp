#include "ui/upload_progress_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/board_job_runner.h"

namespace kanbelogen {

UploadProgressDialog::UploadProgressDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("uploadProgress"));
  setWindowTitle(QStringLiteral("ボードに書き込む"));
  setWindowModality(Qt::WindowModal);
  runner_ = new BoardJobRunner(this);
  stepText_ = new QLabel(QStringLiteral("準備しています"));
  stepText_->setObjectName(QStringLiteral("stepText"));
  stepText_->setMinimumWidth(420);
  bar_ = new QProgressBar;
  bar_->setObjectName(QStringLiteral("stepBar"));
  cancelButton_ = new QPushButton(QStringLiteral("中止"));
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(stepText_);
  layout->addWidget(bar_);
  layout->addWidget(cancelButton_, 0, Qt::AlignRight);
  connect(cancelButton_, &QPushButton::clicked, this, &UploadProgressDialog::reject);
  connect(runner_, &BoardJobRunner::progress, this, [this](int step, int count, const QString& t) {
    bar_->setRange(0, count);
    bar_->setValue(step - 1);
    stepText_->setText(t);
  });
  connect(runner_, &BoardJobRunner::finished, this,
          [this](const std::optional<ToolFailure>& failure) {
            hide();
            emit finished(failure);
          });
}

void UploadProgressDialog::Run(BoardJob job) {
  show();
  runner_->Start(std::move(job));
}

QString UploadProgressDialog::StepText() const {
  return stepText_->text();
}

void UploadProgressDialog::reject() {
  // Escape and the close box cancel the job like 「中止」; finished() then closes the dialog.
  if (runner_->Running()) {
    runner_->Cancel();
  } else {
    QDialog::reject();
  }
}

}  // namespace kanbelogen
