/*
 * Turns one build and upload into a queue of steps that a runner carries out. The constructor
 * fills steps_ from the given plans, Current hands out the step at next_, and Report judges how it
 * went, which can end the job or rewrite the steps still queued. A job ends when failure_ is set
 * or the queue runs out, and Current returns nullptr in both cases. Each Report must answer the
 * step Current gave last.
 */
#include "arduino/board_job.h"

#include "arduino/section_sizes.h"
#include "arduino/upload_plan.h"

namespace kanbelogen {
namespace {

// "/core/cores/arduino/a.c" gives "a.c"; a path without a slash comes back whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

JobStep RunStep(ProgramCall call, std::string progress) {
  JobStep step;
  step.kind = JobStep::Kind::kRunProgram;
  step.call = std::move(call);
  step.progress = std::move(progress);
  return step;
}

/// The link call that writes the program even when it overflows the chip, so that its size can
/// be told.
ProgramCall MeasuringLink(ProgramCall link) {
  // GNU ld's --noinhibit-exec keeps the output file despite link errors. AfterProgram starts no
  // second measuring round only as long as this added option makes the call compare unequal to
  // sketch_.link.
  link.arguments.insert(link.arguments.begin(), "-Wl,--noinhibit-exec");
  return link;
}

}  // namespace

BoardJob::BoardJob(BoardDefinition board, CoreBuild core, bool coreCached, SketchBuild sketch,
                   std::optional<UploadTarget> upload, bool tablesInFlash)
    : board_(std::move(board)),
      core_(std::move(core)),
      sketch_(std::move(sketch)),
      upload_(std::move(upload)),
      tablesInFlash_(tablesInFlash) {
  if (!coreCached) {
    JobStep create;
    create.kind = JobStep::Kind::kCreateFolder;
    create.folder = core_.workFolder;
    create.progress = "Arduino コアを準備しています";
    steps_.push_back(std::move(create));
    const std::size_t count = core_.compiles.size();
    for (std::size_t i = 0; i < count; ++i) {
      const ProgramCall& compile = core_.compiles[i];
      // The source is the argument before "-o".
      const std::string source =
          compile.arguments.size() >= 3 ? compile.arguments[compile.arguments.size() - 3] : "";
      steps_.push_back(RunStep(compile, "Arduino コアをコンパイルしています（" +
                                            std::to_string(i + 1) + "/" + std::to_string(count) +
                                            "）: " + BaseName(source)));
    }
    steps_.push_back(RunStep(core_.archiveCall, "Arduino コアをまとめています"));
    // Publishing comes last: a failed compile or archive ends the job first, so a half-built core
    // is not renamed into the cache.
    JobStep publish;
    publish.kind = JobStep::Kind::kPublishFolder;
    publish.folder = core_.workFolder;
    publish.target = core_.cachedFolder;
    publish.progress = "Arduino コアをキャッシュに入れています";
    steps_.push_back(std::move(publish));
  }
  QueueSketchSteps();
  if (upload_) {
    // The touch follows the build steps, so a sketch that fails to build or does not fit never
    // resets the board.
    if (board_.touchAt1200Baud) {
      JobStep touch;
      touch.kind = JobStep::Kind::kTouchPort;
      touch.port = upload_->port;
      touch.progress = "ボードを書き込みの待ち受けに切り替えています（" + upload_->port + "）";
      steps_.push_back(std::move(touch));
      if (board_.waitForUploadPort) {
        JobStep wait;
        wait.kind = JobStep::Kind::kWaitForPort;
        wait.port = upload_->port;
        wait.progress = "ボードのポートが現れるのを待っています";
        steps_.push_back(std::move(wait));
      }
    }
    QueueUpload(upload_->port);
  }
}

void BoardJob::QueueSketchSteps() {
  steps_.push_back(RunStep(sketch_.compile, "スケッチをコンパイルしています"));
  steps_.push_back(RunStep(sketch_.link, "リンクしています"));
  steps_.push_back(RunStep(sketch_.size, "大きさを確かめています"));
  steps_.push_back(RunStep(sketch_.hex, "HEX ファイルを作っています"));
}

// REQUIRES: upload_ is set. Both callers keep this, since a kWaitForPort step is queued only for a
// job with a target.
void BoardJob::QueueUpload(const std::string& port) {
  ProgramCall call = AvrdudeCall(board_, upload_->avrdudeConfig, sketch_.hexFile, port);
  if (!upload_->avrdude.empty()) call.program = upload_->avrdude;
  JobStep step = RunStep(std::move(call), "ボードに書き込んでいます（" + port + "）");
  step.writesBoard = true;
  steps_.push_back(std::move(step));
}

const JobStep* BoardJob::Current() const {
  // The pointer leads into steps_, so it may dangle after the next Report, which can shrink or
  // grow the vector.
  if (failure_ || next_ >= steps_.size()) return nullptr;
  return &steps_[next_];
}

void BoardJob::Fail(ToolFailure failure) {
  failure_ = std::move(failure);
}

void BoardJob::Cancel() {
  // A job that has already ended keeps its result; a late cancel does not turn success into
  // failure.
  if (!Finished()) Fail({FailureKind::kCancelled, "中止しました。"});
}

void BoardJob::Report(const StepReport& report) {
  // A copy, because the branches below resize and extend steps_ while step is still in use.
  const JobStep step = steps_[next_];
  // Advancing first makes next_ the count of steps taken, so resize(next_) below drops just the
  // steps not yet begun.
  ++next_;
  ++taken_;
  switch (step.kind) {
    case JobStep::Kind::kRunProgram:
      AfterProgram(step, report.outcome);
      return;
    case JobStep::Kind::kCreateFolder:
    case JobStep::Kind::kPublishFolder:
      if (!report.succeeded) {
        Fail({FailureKind::kBuildError, "キャッシュのフォルダーを用意できません: " + step.folder +
                                            "（" + report.error + "）"});
      }
      return;
    case JobStep::Kind::kTouchPort:
      if (!report.succeeded) {
        Fail(ClassifyUploadOutput(report.error, step.port, board_.name));
        return;
      }
      if (next_ < steps_.size() && steps_[next_].kind == JobStep::Kind::kWaitForPort) {
        steps_[next_].portsBefore = report.ports;
      }
      return;
    case JobStep::Kind::kWaitForPort:
      // The upload is the only step queued after the wait, so cutting the queue here loses nothing
      // else. When no port appeared, the upload already queued for the original port stays.
      if (report.appearedPort && next_ < steps_.size()) {
        steps_.resize(next_);
        QueueUpload(*report.appearedPort);
      }
      return;
  }
}

void BoardJob::AfterProgram(const JobStep& step, const ProgramOutcome& outcome) {
  // Steps are known by their call, not their position, so the size step queued again after a
  // measuring link is recognised too.
  const bool isLink = step.call == sketch_.link;
  const bool isSize = step.call == sketch_.size;
  if (!outcome.Succeeded()) {
    if (isLink && outcome.started && !outcome.killed && LinkerSaysTooLarge(outcome.output)) {
      // Link once more, keeping the oversized program, to tell the user by how much it is over.
      steps_.resize(next_);
      steps_.push_back(RunStep(MeasuringLink(sketch_.link), "大きさを確かめています"));
      steps_.push_back(RunStep(sketch_.size, "大きさを確かめています"));
      // With a cached core and an upload, the count falls from 5 to 4 here: HEX and upload are
      // gone, so the oversized program cannot reach the board.
      measuringOversize_ = true;
      return;
    }
    const std::string port = upload_ ? upload_->port : std::string();
    Fail(ClassifyFailure(step.call, outcome, port, board_.name));
    return;
  }
  if (step.writesBoard && !AvrdudeConfirmsWrite(outcome.output)) {
    Fail(UnconfirmedUploadFailure(outcome.output));
    return;
  }
  if (isSize) {
    const auto sizes = ReadSectionSizes(outcome.output);
    // Stored before the checks, so Sizes() has the figures even when the sketch is too large.
    sizes_ = sizes;
    if (!sizes) {
      Fail({FailureKind::kBuildError, "スケッチの大きさを読めません:\n" + outcome.output});
      return;
    }
    if (const auto fits = CheckSizesFit(*sizes, board_, tablesInFlash_); !fits) {
      Fail(fits.failure());
      return;
    }
    if (measuringOversize_) {
      // The linker found the program too large for the chip although it fits the board's
      // figures: trust the linker.
      Fail({FailureKind::kTooLarge, "スケッチが " + board_.name + " のメモリに収まりません。"});
    }
  }
}

}  // namespace kanbelogen
