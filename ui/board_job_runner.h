#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "arduino/board_job.h"
#include "arduino/tool_failure.h"
#include "arduino/upload_watchdog.h"

namespace kanbelogen {

/// Takes a board job's steps in the window's event loop: each program runs in a QProcess, so the
/// window keeps answering while the toolchain and avrdude work, and the job can be cancelled at
/// any time; the waiting for a boot loader's port polls on a timer. The folder steps and the
/// 1200-baud touch are quick and taken in place. While avrdude writes the board, its output is
/// read as it comes: its progress is told, and a watchdog ends it as UploadWatchdog says.
class BoardJobRunner : public QObject {
  Q_OBJECT

 public:
  /// How long a board's boot loader may take to show its port after the touch, and how often the
  /// ports are looked at meanwhile; how long avrdude is waited for.
  explicit BoardJobRunner(QObject* parent = nullptr,
                          std::chrono::milliseconds portWait = std::chrono::seconds(10),
                          std::chrono::milliseconds portPoll = std::chrono::milliseconds(250),
                          UploadWatchdog watchdog = {});
  ~BoardJobRunner() override;

  /// Starts job; progress() follows for each step, then finished() once. REQUIRES: !Running().
  void Start(BoardJob job);

  /// Stops the running program (it is killed) and ends the job as cancelled; finished() follows.
  void Cancel();

  bool Running() const { return job_.has_value(); }

  /// What avrdude wrote while it wrote the board, for the last job; empty when it did not run.
  const std::string& UploadOutput() const { return uploadOutput_; }

 signals:
  /// A step has started: its number (from 1) among count, and what it does.
  void progress(int step, int count, const QString& text);
  /// avrdude, writing the board, has come this far: the whole upload's percent (the writing,
  /// then the verifying), and what it does now ("書き込み 36%").
  void uploadProgress(int percent, const QString& text);
  /// The job has ended: with no failure, or with its kind and message.
  void finished(const std::optional<ToolFailure>& failure);

 private:
  void TakeNextStep();
  void StartProgram(const JobStep& step);
  void OnProgramFinished(int exitCode, QProcess::ExitStatus status);
  void OnProgramError(QProcess::ProcessError error);
  void OnProgramOutput();
  void CheckWatchdog();
  /// Kills the running program and reports it ended by the watchdog.
  void EndByWatchdog(ProgramOutcome::Watchdog reason);
  void PollForPort();
  void Report(const StepReport& report);
  void End();

  std::chrono::milliseconds portWait_;
  std::chrono::milliseconds portPoll_;
  UploadWatchdog watchdog_;
  /// What the running program has written so far, and whether it writes the board.
  std::string output_;
  bool writesBoard_ = false;
  std::string uploadOutput_;
  QString lastProgressText_;
  QTimer watchdogTimer_;
  std::chrono::steady_clock::time_point programStart_;
  std::chrono::steady_clock::time_point lastOutput_;
  std::optional<BoardJob> job_;
  QPointer<QProcess> process_;
  QTimer portTimer_;
  std::chrono::steady_clock::time_point portDeadline_;
  bool cancelled_ = false;
};

}  // namespace kanbelogen
