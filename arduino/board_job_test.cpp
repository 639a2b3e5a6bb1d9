/*
 * Drives BoardJob through whole builds without running a program or opening a port. MakeJob plans
 * a job from fixed paths, Drive plays the runner, and each test's answer function decides what
 * every step reports. Tests then compare the steps taken, as short lines from Describe, with the
 * failure the job ended on. AllGood is the answer for a run without trouble, and many tests change
 * just one report of it.
 */
#include "arduino/board_job.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arduino/upload_plan.h"

namespace kanbelogen {
namespace {

// Two boards in one: with touch it needs the 1200 baud touch and a wait for a new port, without it
// neither. Both have the same flash and RAM limits, 32256 and 2048 bytes, which the size tests
// count on.
BoardDefinition Board(bool touch) {
  BoardDefinition board;
  board.id = touch ? "leonardo" : "uno";
  board.name = touch ? "Arduino Leonardo" : "Arduino UNO";
  board.mcu = touch ? "atmega32u4" : "atmega328p";
  board.cpuHz = 16000000;
  board.flashBytes = 32256;
  board.ramBytes = 2048;
  board.uploadProtocol = touch ? "avr109" : "arduino";
  board.uploadSpeed = touch ? 57600 : 115200;
  board.touchAt1200Baud = touch;
  board.waitForUploadPort = touch;
  board.boardMacro = "AVR_UNO";
  board.core = "arduino";
  board.variant = "standard";
  return board;
}

// One C and one C++ source, so that an uncached core takes two compile steps, one with avr-gcc and
// one with avr-g++.
const CoreInstallation kCore{
    "/core", {{"/core/cores/arduino/a.c", 1, 1}, {"/core/cores/arduino/b.cpp", 1, 1}}, ""};

// The core plan's arguments are repeated in the first upload test, which plans the core again to
// learn its folder names; change them in both places.
BoardJob MakeJob(bool coreCached, std::optional<UploadTarget> upload, bool touch = false,
                 bool tablesInFlash = false) {
  const BoardDefinition board = Board(touch);
  CoreBuild core = PlanCoreBuild(board, kCore, "gcc", "/cache", "7");
  SketchBuild sketch =
      PlanSketchBuild(board, kCore, "/b/walk.ino", "/b", core.archive, SketchWarnings::kStrict);
  return BoardJob(board, std::move(core), coreCached, std::move(sketch), std::move(upload),
                  tablesInFlash);
}

// Only the exit code and output are set; whether the program started or was killed stays at
// ProgramOutcome's defaults.
ProgramOutcome Exited(int code, std::string output = "") {
  ProgramOutcome outcome;
  outcome.exitCode = code;
  outcome.output = std::move(output);
  return outcome;
}

/// One step as a line: the program (or the step's kind) and its last argument.
std::string Describe(const JobStep& step) {
  // The last argument is enough to tell the steps apart, but it does not show everything: the
  // upload's port is missing from its line, so a test that cares about the port must look at the
  // arguments. The wait step shows how many ports it was given.
  switch (step.kind) {
    case JobStep::Kind::kRunProgram:
      return step.call.program + " " +
             (step.call.arguments.empty() ? "" : step.call.arguments.back());
    case JobStep::Kind::kCreateFolder:
      return "create " + step.folder;
    case JobStep::Kind::kPublishFolder:
      return "publish " + step.folder + " -> " + step.target;
    case JobStep::Kind::kTouchPort:
      return "touch " + step.port;
    case JobStep::Kind::kWaitForPort:
      return "wait " + std::to_string(step.portsBefore.size());
  }
  return "";
}

/// Runs job with answer deciding each report; returns the steps taken.
std::vector<std::string> Drive(BoardJob& job,
                               const std::function<StepReport(const JobStep&)>& answer) {
  std::vector<std::string> taken;
  // The step is described and answered before Report is called, since Report may change the queue
  // the pointer leads into.
  while (const JobStep* step = job.Current()) {
    // Checked before every step, so it also covers the moments after the job has shortened its
    // queue.
    EXPECT_LE(job.StepNumber(), job.StepCount());
    EXPECT_FALSE(step->progress.empty()) << Describe(*step);
    taken.push_back(Describe(*step));
    job.Report(answer(*step));
    // Ends the loop after 101 steps if a change ever makes a job queue steps without end.
    if (taken.size() > 100) break;
  }
  return taken;
}

// Flash holds .text and .data, 2000 + 100 = 2100 bytes; RAM holds .data and .bss, 100 + 200 = 300
// bytes. Both fit the test board.
const char* kSizeFits = ".text 2000 0\n.data 100 0\n.bss 200 0\n";

/// What avrdude 7.1 writes when it has programmed a board through its boot loader.
const char* kAvrdudeWrote =
    "avrdude: AVR device initialized and ready to accept instructions\n"
    "avrdude: device signature = 0x1e950f (probably m328p)\n"
    "avrdude: reading input file /b/walk.hex for flash\n"
    "avrdude: writing 2100 bytes flash ...\n"
    "Writing | ################################################## | 100% 0.35s\n"
    "avrdude: 2100 bytes of flash written\n"
    "avrdude: verifying flash memory against /b/walk.hex\n"
    "Reading | ################################################## | 100% 0.27s\n"
    "avrdude: 2100 bytes of flash verified\n"
    "\n"
    "avrdude done.  Thank you.\n";

StepReport AllGood(const JobStep& step) {
  // The default report already counts as success for folder, touch and compile steps. Only two
  // programs need output: the size step must be readable and the upload must be confirmed. No new
  // port is reported, so a wait falls back to the original one.
  StepReport report;
  if (step.call.program == "avr-size") report.outcome = Exited(0, kSizeFits);
  if (step.call.program == "avrdude") report.outcome = Exited(0, kAvrdudeWrote);
  return report;
}

TEST(BoardJob, BuildsTheCoreOnceThenTheSketchThenUploads) {
  BoardJob job = MakeJob(false, UploadTarget{"/dev/ttyACM0", "/etc/avrdude.conf", ""});
  const CoreBuild core = PlanCoreBuild(Board(false), kCore, "gcc", "/cache", "7");
  // Five steps for the core (create, two compiles, archive, publish), four for the sketch and one
  // upload.
  EXPECT_EQ(job.StepCount(), 10u);
  const std::vector<std::string> taken = Drive(job, AllGood);
  EXPECT_EQ(taken, (std::vector<std::string>{
                       "create " + core.workFolder,
                       "avr-gcc " + core.workFolder + "/a.c.o",
                       "avr-g++ " + core.workFolder + "/b.cpp.o",
                       "avr-gcc-ar " + core.workFolder + "/b.cpp.o",
                       "publish " + core.workFolder + " -> " + core.cachedFolder,
                       "avr-g++ /b/walk.ino.o",
                       "avr-gcc -lm",
                       "avr-size /b/walk.elf",
                       "avr-objcopy /b/walk.hex",
                       "avrdude -Uflash:w:/b/walk.hex:i",
                   }));
  EXPECT_TRUE(job.Finished());
  EXPECT_FALSE(job.Failure().has_value());
  ASSERT_TRUE(job.Sizes().has_value());
  EXPECT_EQ(job.Sizes()->flashBytes, 2100u);
  EXPECT_EQ(job.Sizes()->ramBytes, 300u);
}

TEST(BoardJob, ACachedCoreAndNoTargetOnlyBuildTheSketch) {
  BoardJob job = MakeJob(true, std::nullopt);
  // Compile, link, size and HEX are left when the core is cached and there is no target.
  EXPECT_EQ(job.StepCount(), 4u);
  EXPECT_EQ(job.Current()->progress, "スケッチをコンパイルしています");
  const std::vector<std::string> taken = Drive(job, AllGood);
  EXPECT_EQ(taken.front(), "avr-g++ /b/walk.ino.o");
  EXPECT_EQ(taken.back(), "avr-objcopy /b/walk.hex");
  EXPECT_FALSE(job.Failure().has_value());
}

TEST(BoardJob, StopsAtTheFirstFailureWithItsMessage) {
  BoardJob job = MakeJob(false, UploadTarget{"/dev/ttyACM0", "", ""});
  const std::vector<std::string> taken = Drive(job, [](const JobStep& step) {
    StepReport report = AllGood(step);
    // This answer fails every C++ compile. The first one is b.cpp in the core, after the folder
    // and a.c, hence three steps taken; the sketch is never reached.
    if (step.call.program == "avr-g++") report.outcome = Exited(1, "b.cpp: error: oops\n");
    return report;
  });
  EXPECT_EQ(taken.size(), 3u);
  ASSERT_TRUE(job.Failure().has_value());
  EXPECT_EQ(job.Failure()->kind, FailureKind::kBuildError);
  // The compiler's output follows the heading, without its trailing newline.
  EXPECT_EQ(job.Failure()->message, "スケッチをビルドできません:\nb.cpp: error: oops");
}

TEST(BoardJob, AFolderThatCannotBeMadeStopsTheBuild) {
  BoardJob job = MakeJob(false, std::nullopt);
  // Every step would fail here, but creating the work folder comes first and ends the job, so the
  // error text in the message is that step's.
  Drive(job, [](const JobStep&) {
    StepReport report;
    report.succeeded = false;
    report.error = "Permission denied";
    return report;
  });
  ASSERT_TRUE(job.Failure().has_value());
  EXPECT_EQ(job.Failure()->kind, FailureKind::kBuildError);
  EXPECT_NE(job.Failure()->message.find("Permission denied"), std::string::npos);
}

TEST(BoardJob, AnOversizedLinkIsMeasuredToTellByHowMuch) {
  BoardJob job = MakeJob(true, UploadTarget{"/dev/ttyACM0", "", ""});
  const std::vector<std::string> taken = Drive(job, [](const JobStep& step) {
    StepReport report;
    // The two link calls differ only in this leading option. The first is refused with a linker
    // message about a full region; the measuring one gets the default report and succeeds.
    const bool measuring =
        !step.call.arguments.empty() && step.call.arguments.front() == "-Wl,--noinhibit-exec";
    if (step.call.program == "avr-gcc" && !measuring) {
      report.outcome = Exited(1, "section `.data' is not within region `data'\n");
    } else if (step.call.program == "avr-size") {
      // Flash needs 1640 + 5418 = 7058 bytes and fits; RAM needs 5418 + 166 = 5584 of 2048 and
      // does not, so the message names RAM alone.
      report.outcome = Exited(0, ".text 1640 0\n.data 5418 0\n.bss 166 0\n");
    }
    return report;
  });
  // The link shows twice because both calls end in -lm. No HEX or upload step follows, although a
  // target was given.
  EXPECT_EQ(taken, (std::vector<std::string>{"avr-g++ /b/walk.ino.o", "avr-gcc -lm", "avr-gcc -lm",
                                             "avr-size /b/walk.elf"}));
  ASSERT_TRUE(job.Failure().has_value());
  EXPECT_EQ(job.Failure()->kind, FailureKind::kTooLarge);
  EXPECT_EQ(job.Failure()->message,
            "スケッチが大きすぎます: RAM 5584 B（Arduino UNO は 2048 B まで）。"
            "テーブルをフラッシュに置いてください（--flash、「テーブルをフラッシュに置く」）。");
}

TEST(BoardJob, ASketchBeyondTheBoardsFiguresIsNotUploaded) {
  // The link succeeds here, and the size step alone finds 32000 + 300 = 32300 bytes, 44 over the
  // limit. The advice is the same for both settings, since RAM is not what runs out.
  for (bool inFlash : {false, true}) {
    BoardJob job = MakeJob(true, UploadTarget{"/dev/ttyACM0", "", ""}, false, inFlash);
    const std::vector<std::string> taken = Drive(job, [](const JobStep& step) {
      StepReport report;
      if (step.call.program == "avr-size")
        report.outcome = Exited(0, ".text 32000 0\n.data 300 0\n");
      return report;
    });
    EXPECT_EQ(taken.back(), "avr-size /b/walk.elf");
    ASSERT_TRUE(job.Failure().has_value());
    EXPECT_EQ(job.Failure()->message,
              "スケッチが大きすぎます: フラッシュ 32300 B（Arduino UNO は 32256 B まで）。"
              "モーションを短くしてください。");
  }
}

TEST(BoardJob, TouchesAUsbBoardAndUploadsToThePortItsBootLoaderShows) {
  // The second case is a board whose new port never appears; the upload is then still tried.
  for (const std::optional<std::string>& appeared :
       {std::optional<std::string>("/dev/ttyACM1"), std::optional<std::string>()}) {
    BoardJob job = MakeJob(true, UploadTarget{"/dev/ttyACM0", "", ""}, true);
    const std::vector<std::string> taken = Drive(job, [&](const JobStep& step) {
      StepReport report = AllGood(step);
      // Two ports, so that "wait 2" below proves the list was carried from the touch report into
      // the wait step.
      if (step.kind == JobStep::Kind::kTouchPort) report.ports = {"/dev/ttyACM0", "/dev/ttyS0"};
      if (step.kind == JobStep::Kind::kWaitForPort) report.appearedPort = appeared;
      return report;
    });
    const std::string port = appeared.value_or("/dev/ttyACM0");
    // Four sketch steps, touch, wait and one upload. The count is the same in both cases because a
    // new port replaces the queued upload and does not add another.
    ASSERT_EQ(taken.size(), 7u);
    EXPECT_EQ(taken[4], "touch /dev/ttyACM0");
    EXPECT_EQ(taken[5], "wait 2");  // the ports from before the touch
    EXPECT_EQ(taken[6], "avrdude -Uflash:w:/b/walk.hex:i");
    EXPECT_FALSE(job.Failure().has_value());
  }
  // The upload goes to the new port.
  BoardJob job = MakeJob(true, UploadTarget{"/dev/ttyACM0", "", ""}, true);
  std::vector<std::string> avrdudePorts;
  Drive(job, [&](const JobStep& step) {
    // Reads the -P argument by its position in the call that AvrdudeCall builds; a new argument
    // before it would shift the index.
    if (step.call.program == "avrdude") avrdudePorts.push_back(step.call.arguments[2]);
    StepReport report = AllGood(step);
    if (step.kind == JobStep::Kind::kWaitForPort) report.appearedPort = "/dev/ttyACM1";
    return report;
  });
  EXPECT_EQ(avrdudePorts, std::vector<std::string>{"-P/dev/ttyACM1"});
}

TEST(BoardJob, APortThatCannotBeTouchedOrABoardThatDoesNotAnswerFails) {
  BoardJob touched = MakeJob(true, UploadTarget{"/dev/ttyACM0", "", ""}, true);
  Drive(touched, [](const JobStep& step) {
    StepReport report = AllGood(step);
    // The system's error text goes through the same classifier as avrdude's output, which is why a
    // refused touch yields the port permission kind.
    if (step.kind == JobStep::Kind::kTouchPort) {
      report.succeeded = false;
      report.error = "cannot open port /dev/ttyACM0: Permission denied";
    }
    return report;
  });
  ASSERT_TRUE(touched.Failure().has_value());
  EXPECT_EQ(touched.Failure()->kind, FailureKind::kPortPermission);

  BoardJob silent = MakeJob(true, UploadTarget{"/dev/ttyACM0", "", ""});
  Drive(silent, [](const JobStep& step) {
    StepReport report = AllGood(step);
    if (step.call.program == "avrdude") {
      // A non-zero exit status is classified by its output, before the check for a confirmed write
      // is reached.
      report.outcome = Exited(1, "avrdude error: programmer is not responding\n");
    }
    return report;
  });
  ASSERT_TRUE(silent.Failure().has_value());
  EXPECT_EQ(silent.Failure()->kind, FailureKind::kBoardNotAnswering);
}

TEST(BoardJob, AnUploadCountsOnlyWhenAvrdudeReportsTheFlashWrittenAndVerified) {
  // Each output comes with exit status 0, so only its text can make the upload fail. Written and
  // verified must both be reported, for flash, with the same count above zero: 2100 written but 2
  // verified is refused.
  const struct {
    std::string_view what;
    std::string output;
  } unconfirmed[] = {
      {"a listing of programmers (-c arduino/x)",
       "avrdude: flags for developer option -c <wildcard>/<flags> not recognised\n"
       "Wildcard examples (these need protecting in the shell through quoting):\n"
       "         * all known programmers\n"},
      {"nothing at all", ""},
      {"written, never verified", "avrdude: 2100 bytes of flash written\n"},
      {"verified, never written", "avrdude: 2100 bytes of flash verified\n"},
      {"other counts",
       "avrdude: 2100 bytes of flash written\navrdude: 2 bytes of flash verified\n"},
      {"no bytes", "avrdude: 0 bytes of flash written\navrdude: 0 bytes of flash verified\n"},
      {"the EEPROM", "avrdude: 4 bytes of eeprom written\navrdude: 4 bytes of eeprom verified\n"},
  };
  for (const auto& c : unconfirmed) {
    BoardJob job = MakeJob(true, UploadTarget{"/dev/ttyACM0", "", ""});
    const std::vector<std::string> taken = Drive(job, [&](const JobStep& step) {
      StepReport report = AllGood(step);
      if (step.writesBoard) report.outcome = Exited(0, c.output);
      return report;
    });
    EXPECT_EQ(taken.back(), "avrdude -Uflash:w:/b/walk.hex:i") << c.what;
    ASSERT_TRUE(job.Failure().has_value()) << c.what;
    EXPECT_EQ(job.Failure()->kind, FailureKind::kUploadUnconfirmed) << c.what;
    // Only the start is compared, because avrdude's output, when there is any, is added after this
    // sentence.
    EXPECT_TRUE(job.Failure()->message.starts_with(
        "avrdude はフラッシュへの書き込みと照合を報告しないまま終わりました。ボードには書き込まれて"
        "いません。"))
        << c.what;
  }
  BoardJob listing = MakeJob(true, UploadTarget{"/dev/ttyACM0", "", ""});
  Drive(listing, [&](const JobStep& step) {
    StepReport report = AllGood(step);
    // The mixed line endings show that the trailing "\r\n" is dropped while the newline between
    // the lines is kept.
    if (step.writesBoard) report.outcome = Exited(0, "line 1\nline 2\r\n");
    return report;
  });
  EXPECT_EQ(
      listing.Failure()->message,
      "avrdude はフラッシュへの書き込みと照合を報告しないまま終わりました。ボードには書き込まれて"
      "いません。\nline 1\nline 2");
  // Only the upload step is held to it; the build's programs say nothing of the kind.
  BoardJob wrote = MakeJob(false, UploadTarget{"/dev/ttyACM0", "", ""});
  // The core is not cached, so its compile and archive steps, which print nothing, are shown to
  // pass as well.
  Drive(wrote, AllGood);
  EXPECT_FALSE(wrote.Failure().has_value());
}

TEST(BoardJob, CancellingEndsTheJob) {
  BoardJob job = MakeJob(false, std::nullopt);
  // One step is taken first so that the cancel comes mid-build, with steps still queued; the job
  // must count as finished all the same.
  job.Report(AllGood(*job.Current()));
  job.Cancel();
  EXPECT_TRUE(job.Finished());
  ASSERT_TRUE(job.Failure().has_value());
  EXPECT_EQ(job.Failure()->kind, FailureKind::kCancelled);
  EXPECT_EQ(job.Failure()->message, "中止しました。");
}

}  // namespace
}  // namespace kanbelogen
