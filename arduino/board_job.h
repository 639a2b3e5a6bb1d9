#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "arduino/board_catalog.h"
#include "arduino/build_plan.h"
#include "arduino/program_call.h"
#include "arduino/section_sizes.h"
#include "arduino/tool_failure.h"

namespace kanbelogen {

/// One step a job asks its runner to take. Only kRunProgram takes long; a runner may take the
/// others in place.
struct JobStep {
  enum class Kind {
    kRunProgram,     ///< run call; report its outcome
    kCreateFolder,   ///< make folder (and its parents), emptied if it exists; report success
    kPublishFolder,  ///< rename folder to target; when target exists already, remove folder and
                     ///< keep target (another build finished first); report success
    kTouchPort,      ///< list the serial ports, then open port at 1200 baud and close it;
                     ///< report the list from before the touch and success
    kWaitForPort,    ///< poll the serial ports for a few seconds until one that was not in the
                     ///< reported list appears; report it, or nothing when none did
  };
  Kind kind = Kind::kRunProgram;
  ProgramCall call;
  std::string folder;
  std::string target;
  std::string port;
  std::vector<std::string> portsBefore;  ///< kWaitForPort
  std::string progress;                  ///< what the user is told while the step runs (Japanese)
  /// kRunProgram: avrdude writing the board, which succeeds only when its output reports the
  /// flash written and verified (AvrdudeConfirmsWrite), whatever its exit status says.
  bool writesBoard = false;
};

/// What a runner reports after a step.
struct StepReport {
  ProgramOutcome outcome;                   ///< kRunProgram
  bool succeeded = true;                    ///< the other kinds
  std::string error;                        ///< the system's reason when a folder step failed
  std::vector<std::string> ports;           ///< kTouchPort: the ports before the touch
  std::optional<std::string> appearedPort;  ///< kWaitForPort
};

/// Where a job's upload goes.
struct UploadTarget {
  std::string port;
  std::string avrdudeConfig;  ///< the platform's avrdude.conf, or empty
  std::string avrdude;        ///< the avrdude program to run; empty: the one PATH finds
};

/// Takes a written sketch to a board, step by step: builds the Arduino core when it is not
/// cached, compiles and links the sketch, checks that it fits the board, makes the Intel HEX
/// file, and uploads it when a target is given; the upload has succeeded only when avrdude says
/// that it wrote and verified the flash. The job only decides; a runner (the command
/// line's, the window's) takes each step and reports how it went, so every runner takes the
/// same steps and says the same about each failure.
class BoardJob {
 public:
  /// coreCached: core.archive exists already. tablesInFlash tells the size message whether to
  /// suggest program memory for the tables.
  BoardJob(BoardDefinition board, CoreBuild core, bool coreCached, SketchBuild sketch,
           std::optional<UploadTarget> upload, bool tablesInFlash);

  /// The step to take now, or nullptr once the job has ended.
  const JobStep* Current() const;

  /// Reports how the current step went and moves on. REQUIRES: Current() != nullptr.
  void Report(const StepReport& report);

  /// Ends the job as cancelled (the runner has stopped the current step).
  void Cancel();

  /// The core's build: where it is built (workFolder) until it is published as cachedFolder.
  const CoreBuild& Core() const { return core_; }

  /// What the linked sketch occupies, once the size step has run.
  const std::optional<SectionSizes>& Sizes() const { return sizes_; }

  /// Set once the job has ended with a failure.
  const std::optional<ToolFailure>& Failure() const { return failure_; }
  bool Finished() const { return Current() == nullptr; }

  /// The number of the current step (from 1) and of all steps the job expects to take, for a
  /// progress bar; the count can shrink as the job learns that some steps are not needed.
  std::size_t StepNumber() const { return taken_ + 1; }
  std::size_t StepCount() const { return taken_ + steps_.size() - next_; }

 private:
  void Fail(ToolFailure failure);
  void QueueSketchSteps();
  void QueueUpload(const std::string& port);
  void AfterProgram(const JobStep& step, const ProgramOutcome& outcome);

  BoardDefinition board_;
  CoreBuild core_;
  SketchBuild sketch_;
  std::optional<UploadTarget> upload_;
  bool tablesInFlash_;
  std::vector<JobStep> steps_;
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
  std::optional<ToolFailure> failure_;
  std::optional<SectionSizes> sizes_;
  bool measuringOversize_ = false;
};

}  // namespace kanbelogen
