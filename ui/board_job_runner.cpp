/*
 * Walks a BoardJob through its steps from the event loop. TakeNextStep begins the current step,
 * and its result, whether from a process signal, a timer or a quick call, goes through Report,
 * which hands it to the job and queues TakeNextStep again. When no step is left, or on Cancel, End
 * drops the job and emits finished. A null process_ means that no program is running, and the
 * process handlers test it first.
 */
#include "ui/board_job_runner.h"

#include <cerrno>

#include "arduino/avrdude_progress.h"
#include "arduino/upload_plan.h"
#include "system/job_steps.h"
#include "system/serial_ports.h"

namespace kanbelogen {

namespace {

QString UploadProgressText(const AvrdudeProgress& progress) {
  const QString phase = progress.phase == AvrdudeProgress::Phase::kWriting
                            ? QStringLiteral("書き込み")
                            : QStringLiteral("照合");
  // The last % has no digit after it, so arg leaves it in the text.
  return QStringLiteral("%1 %2%").arg(phase).arg(progress.percent);
}

}  // namespace

BoardJobRunner::BoardJobRunner(QObject* parent, std::chrono::milliseconds portWait,
                               std::chrono::milliseconds portPoll, UploadWatchdog watchdog)
    : QObject(parent), portWait_(portWait), portPoll_(portPoll), watchdog_(watchdog) {
  portTimer_.setInterval(portPoll_);
  connect(&portTimer_, &QTimer::timeout, this, &BoardJobRunner::PollForPort);
  watchdogTimer_.setInterval(kUploadWatchdogTick);
  connect(&watchdogTimer_, &QTimer::timeout, this, &BoardJobRunner::CheckWatchdog);
}

BoardJobRunner::~BoardJobRunner() {
  if (process_) {
    // Disconnected first, so that the end of the killed process calls no slot of an object being
    // destroyed.
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(1000);
  }
}

void BoardJobRunner::Start(BoardJob job) {
  job_.emplace(std::move(job));
  cancelled_ = false;
  uploadOutput_.clear();
  // Always from the event loop, so that the caller has connected and shown itself first.
  QTimer::singleShot(0, this, &BoardJobRunner::TakeNextStep);
}

void BoardJobRunner::Cancel() {
  if (!job_ || cancelled_) return;
  // A TakeNextStep that is already queued sees this flag, or the missing job, and returns.
  cancelled_ = true;
  portTimer_.stop();
  watchdogTimer_.stop();
  if (process_) {
    // Without this, the wait below could deliver finished() and report the killed program as an
    // ordinary step result.
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(1000);
    process_->deleteLater();
  }
  job_->Cancel();
  End();
}

void BoardJobRunner::TakeNextStep() {
  if (!job_ || cancelled_) return;
  const JobStep* step = job_->Current();
  if (step == nullptr) {
    End();
    return;
  }
  emit progress(static_cast<int>(job_->StepNumber()), static_cast<int>(job_->StepCount()),
                QString::fromStdString(step->progress));
  switch (step->kind) {
    case JobStep::Kind::kRunProgram:
      StartProgram(*step);
      return;
    case JobStep::Kind::kWaitForPort:
      // The first look at the ports comes one interval after this, by default at 250 ms of the 10
      // seconds.
      portDeadline_ = std::chrono::steady_clock::now() + portWait_;
      portTimer_.start();
      return;
    case JobStep::Kind::kCreateFolder:
    case JobStep::Kind::kPublishFolder:
    case JobStep::Kind::kTouchPort:
      Report(TakeQuickStep(*step));
      return;
  }
}

void BoardJobRunner::StartProgram(const JobStep& step) {
  auto* process = new QProcess(this);
  process_ = process;
  process->setProcessChannelMode(QProcess::MergedChannels);
  // A program that reads its input gets end of file at once instead of waiting for someone to
  // type.
  process->setStandardInputFile(QProcess::nullDevice());
  QStringList arguments;
  for (const std::string& argument : step.call.arguments) {
    arguments << QString::fromStdString(argument);
  }
  // The signals are connected, and the fields below reset, before start(), which may itself report
  // a failure.
  connect(process, &QProcess::finished, this, &BoardJobRunner::OnProgramFinished);
  connect(process, &QProcess::errorOccurred, this, &BoardJobRunner::OnProgramError);
  connect(process, &QProcess::readyReadStandardOutput, this, &BoardJobRunner::OnProgramOutput);
  output_.clear();
  writesBoard_ = step.writesBoard;
  lastProgressText_.clear();
  programStart_ = lastOutput_ = std::chrono::steady_clock::now();
  if (writesBoard_) watchdogTimer_.start();
  process->start(QString::fromStdString(step.call.program), arguments);
}

void BoardJobRunner::OnProgramOutput() {
  if (process_ == nullptr) return;
  const QByteArray more = process_->readAll();
  if (more.isEmpty()) return;
  output_.append(more.constData(), static_cast<std::size_t>(more.size()));
  lastOutput_ = std::chrono::steady_clock::now();
  if (!writesBoard_) return;
  // Kept apart from output_, which the next program clears, so that UploadOutput() can still give
  // it after the job.
  uploadOutput_ = output_;
  // The whole output is read again each time, because a progress bar may arrive split over several
  // pieces.
  const std::optional<AvrdudeProgress> progress = ReadAvrdudeProgress(output_);
  if (!progress) return;
  const QString text = UploadProgressText(*progress);
  if (text == lastProgressText_) return;
  lastProgressText_ = text;
  emit uploadProgress(progress->overallPercent, text);
}

void BoardJobRunner::OnProgramFinished(int exitCode, QProcess::ExitStatus status) {
  QProcess* process = process_;
  if (process == nullptr) return;
  watchdogTimer_.stop();
  // Takes what is still unread in the pipe, so that the program's last lines are in the report.
  OnProgramOutput();
  StepReport report;
  report.outcome.output = output_;
  report.outcome.exitCode = exitCode;
  report.outcome.killed = status == QProcess::CrashExit;
  process->deleteLater();
  process_ = nullptr;
  Report(report);
}

void BoardJobRunner::CheckWatchdog() {
  if (process_ == nullptr || !writesBoard_) {
    watchdogTimer_.stop();
    return;
  }
  // Reads waiting output first, so that bytes that have arrived but were not yet signalled reset
  // the silence measured below.
  OnProgramOutput();
  const auto now = std::chrono::steady_clock::now();
  const ProgramOutcome::Watchdog verdict =
      UploadWatchdogVerdict(watchdog_, output_, now - programStart_, now - lastOutput_);
  if (verdict != ProgramOutcome::Watchdog::kNone) EndByWatchdog(verdict);
}

void BoardJobRunner::EndByWatchdog(ProgramOutcome::Watchdog reason) {
  watchdogTimer_.stop();
  QProcess* process = process_;
  // The kill must not lead to OnProgramFinished, which would report this step a second time.
  process->disconnect(this);
  process->kill();
  process->waitForFinished(1000);
  process->deleteLater();
  process_ = nullptr;
  StepReport report;
  report.outcome.output = output_;
  MarkEndedByWatchdog(report.outcome, reason, watchdog_);
  Report(report);
}

void BoardJobRunner::OnProgramError(QProcess::ProcessError error) {
  // A crash is signalled here too, but finished() follows it and makes the report.
  if (error != QProcess::FailedToStart || process_ == nullptr) return;
  watchdogTimer_.stop();
  // finished() does not follow a program that never started.
  StepReport report;
  report.outcome.started = false;
  // QProcess gives its own error kind and no errno, so a failed start is reported as a program
  // that was not found.
  report.outcome.startError = ENOENT;
  process_->deleteLater();
  process_ = nullptr;
  Report(report);
}

void BoardJobRunner::PollForPort() {
  const JobStep* step = job_ ? job_->Current() : nullptr;
  if (step == nullptr) return;
  StepReport report;
  report.appearedPort = NewPort(step->portsBefore, ListSerialPorts());
  // Once the deadline has passed, the report goes out with appearedPort empty, and the job decides
  // what that means.
  if (!report.appearedPort && std::chrono::steady_clock::now() < portDeadline_) return;
  portTimer_.stop();
  Report(report);
}

void BoardJobRunner::Report(const StepReport& report) {
  if (!job_ || cancelled_) return;
  job_->Report(report);
  // Queued rather than called, so that quick steps do not nest and other events, such as a cancel,
  // get their turn between steps.
  QTimer::singleShot(0, this, &BoardJobRunner::TakeNextStep);
}

void BoardJobRunner::End() {
  const std::optional<ToolFailure> failure = job_->Failure();
  // The failure is copied out before the reset, and the job is gone before the signal, so a slot
  // of finished() sees Running() false and may start another job.
  job_.reset();
  emit finished(failure);
}

}  // namespace kanbelogen
