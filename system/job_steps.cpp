/*
 * Carries out a board job step by step in the calling thread. RunJob takes the current step, hands
 * it to a program run, a port wait or TakeQuickStep, and gives the resulting report back to the
 * job before asking for the next. Failures travel in the report, and an interruption is looked for
 * before each step and once more after the last.
 */
#include "system/job_steps.h"

#include <filesystem>
#include <thread>

#include "arduino/upload_plan.h"
#include "system/interruption.h"
#include "system/process_runner.h"
#include "system/serial_ports.h"

namespace kanbelogen {
namespace {

StepReport Failed(const std::error_code& error) {
  StepReport report;
  report.succeeded = false;
  report.error = error.message();
  return report;
}

StepReport CreateEmptyFolder(const std::string& folder) {
  std::error_code error;
  // A folder that does not exist is no error here, so this serves a first run as well as one that
  // finds old files.
  std::filesystem::remove_all(folder, error);
  if (error) return Failed(error);
  std::filesystem::create_directories(folder, error);
  if (error) return Failed(error);
  return {};
}

StepReport PublishFolder(const std::string& folder, const std::string& target) {
  std::error_code error;
  // A rename makes the finished folder appear under its final name in one go, so no half-filled
  // target is seen. It fails when the target already holds files.
  std::filesystem::rename(folder, target, error);
  if (!error) return {};
  // Another build of the same core finished first: keep its folder.
  if (std::filesystem::exists(target + "/libcore.a")) {
    // A failure to remove the spare folder is ignored, because a usable core is already in place.
    std::filesystem::remove_all(folder, error);
    return {};
  }
  // Still the rename's error, as nothing has overwritten it on this path.
  return Failed(error);
}

// Running out of time is not marked as a failure here: the report then simply has no appearedPort.
// With a look every 250 ms, 10 seconds allow about 40 looks, and an interruption ends the wait at
// the next one.
StepReport WaitForPort(const JobStep& step) {
  StepReport report;
  const auto deadline = std::chrono::steady_clock::now() + kBootloaderPortWait;
  while (std::chrono::steady_clock::now() < deadline && InterruptingSignal() == 0) {
    report.appearedPort = NewPort(step.portsBefore, ListSerialPorts());
    if (report.appearedPort) return report;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return report;
}

}  // namespace

StepReport TakeQuickStep(const JobStep& step) {
  switch (step.kind) {
    case JobStep::Kind::kCreateFolder:
      return CreateEmptyFolder(step.folder);
    case JobStep::Kind::kPublishFolder:
      return PublishFolder(step.folder, step.target);
    case JobStep::Kind::kTouchPort: {
      StepReport report;
      // Listed before the touch, which can make the board's port vanish and come back, so the
      // report holds the ports as they were.
      report.ports = ListSerialPorts();
      if (const auto touched = TouchAt1200Baud(step.port); !touched) {
        report.succeeded = false;
        report.error = touched.failure().message;
      }
      return report;
    }
    // These two can take long and are handled by RunJob; arriving here gives a failed report.
    case JobStep::Kind::kRunProgram:
    case JobStep::Kind::kWaitForPort:
      break;
  }
  StepReport report;
  report.succeeded = false;
  report.error = "not a quick step";
  return report;
}

void RunJob(BoardJob& job, const std::function<void(const BoardJob&, const JobStep&)>& onStep) {
  while (const JobStep* step = job.Current()) {
    // Checked before onStep, so a step that will not be taken is not announced either.
    if (InterruptingSignal() != 0) break;
    if (onStep) onStep(job, *step);
    StepReport report;
    if (step->kind == JobStep::Kind::kRunProgram) {
      // avrdude writing the board is watched as the window's runner watches it.
      report.outcome = RunProgram(
          step->call, step->writesBoard ? std::optional(UploadWatchdog{}) : std::nullopt);
    } else if (step->kind == JobStep::Kind::kWaitForPort) {
      report = WaitForPort(*step);
    } else {
      report = TakeQuickStep(*step);
    }
    job.Report(report);
  }
  // The program that an interruption stopped reports as killed; the job ends as cancelled,
  // whichever step it was at.
  if (InterruptingSignal() != 0) job.Cancel();
}

}  // namespace kanbelogen
