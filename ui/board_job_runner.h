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

namespace kanbelogen {

/// Takes a board job's steps in the window's event loop: each program runs in a QProcess, so the
/// window keeps answering while the toolchain and avrdude work, and the job can be cancelled at
/// any time; the waiting for a boot loader's port polls on a timer. The folder steps and the
/// 1200-baud touch are quick and taken in place.
class BoardJobRunner : public QObject {
  Q_OBJECT

 public:
  /// How long a board's boot loader may take to show its port after the touch, and how often the
  /// ports are looked at meanwhile.
  explicit BoardJobRunner(QObject* parent = nullptr,
                          std::chrono::milliseconds portWait = std::chrono::seconds(10),
                          std::chrono::milliseconds portPoll = std::chrono::milliseconds(250));
  ~BoardJobRunner() override;

  /// Starts job; progress() follows for each step, then finished() once. REQUIRES: !Running().
  void Start(BoardJob job);

  /// Stops the running program (it is killed) and ends the job as cancelled; finished() follows.
  void Cancel();

  bool Running() const { return job_.has_value(); }

 signals:
  /// A step has started: its number (from 1) among count, and what it does.
  void progress(int step, int count, const QString& text);
  /// The job has ended: with no failure, or with its kind and message.
  void finished(const std::optional<ToolFailure>& failure);

 private:
  void TakeNextStep();
  void StartProgram(const JobStep& step);
  void OnProgramFinished(int exitCode, QProcess::ExitStatus status);
  void OnProgramError(QProcess::ProcessError error);
  void PollForPort();
  void Report(const StepReport& report);
  void End();

  std::chrono::milliseconds portWait_;
  std::chrono::milliseconds portPoll_;
  std::optional<BoardJob> job_;
  QPointer<QProcess> process_;
  QTimer portTimer_;
  std::chrono::steady_clock::time_point portDeadline_;
  bool cancelled_ = false;
};

}  // namespace kanbelogen
