#include "ui/board_job_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "arduino/uno_board_for_test.h"
#include "system/stand_in_toolchain_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// Plans a build for the Uno with a core of a single source file, which keeps the list of programs
// run short. The cache and the sketch lie in the given folder, and only with upload does the job
// get a target port.
BoardJob MakeJob(const fs::path& folder, bool upload) {
  const CoreInstallation core{"/core", {{"/core/cores/arduino/a.c", 1, 1}}, ""};
  CoreBuild coreBuild =
      PlanCoreBuild(UnoForTest(), core, "stand-in", (folder / "cache").string(), "1");
  SketchBuild sketch = PlanSketchBuild(UnoForTest(), core, (folder / "walk.ino").string(),
                                       folder.string(), coreBuild.archive, SketchWarnings::kStrict);
  std::optional<UploadTarget> target;
  if (upload) target = UploadTarget{"/dev/ttyACM0", "", ""};
  return BoardJob(UnoForTest(), std::move(coreBuild), false, std::move(sketch), target, false);
}

struct Finished {
  // Needed beside failure, which is empty both before the end and after a success.
  bool done = false;
  std::optional<ToolFailure> failure;
};

/// Records in finished how the runner's job ends.
void WatchFinish(BoardJobRunner& runner, Finished& finished) {
  QObject::connect(&runner, &BoardJobRunner::finished,
                   [&finished](const std::optional<ToolFailure>& f) {
                     // The lambda holds a reference, so finished must still exist whenever the
                     // runner emits its signal.
                     finished = {true, f};
                   });
}

TEST(BoardJobRunner, TakesEveryStepInTurnAndTellsItsProgress) {
  StandInToolchain tools;
  BoardJobRunner runner;
  std::vector<std::pair<int, int>> steps;
  std::vector<QString> texts;
  Finished finished;
  QObject::connect(&runner, &BoardJobRunner::progress, [&](int step, int count, const QString& t) {
    steps.push_back({step, count});
    texts.push_back(t);
  });
  WatchFinish(runner, finished);
  runner.Start(MakeJob(tools.Folder(), true));
  // Start only queues the first step, so the job is running here but nothing has been executed
  // yet.
  EXPECT_TRUE(runner.Running());
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.done; }, 10000));
  // The message is read only when the expectation fails, and then failure holds a value.
  EXPECT_FALSE(finished.failure) << finished.failure->message;
  EXPECT_FALSE(runner.Running());
  // Seven programs in this order, and the two folder steps, make up the nine steps counted below.
  EXPECT_EQ(tools.Ran(), (std::vector<std::string>{"avr-gcc", "avr-gcc-ar", "avr-g++", "avr-gcc",
                                                   "avr-size", "avr-objcopy", "avrdude"}));
  ASSERT_EQ(steps.size(), 9u);  // with the two folder steps of the core
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i], std::make_pair(static_cast<int>(i) + 1, 9)) << i;
  }
  EXPECT_EQ(texts.front(), QStringLiteral("Arduino コアを準備しています"));
  EXPECT_EQ(texts.back(), QStringLiteral("ボードに書き込んでいます（/dev/ttyACM0）"));
  EXPECT_TRUE(fs::exists(tools.Folder() / "cache"));
}

TEST(BoardJobRunner, KeepsTheEventLoopRunningAndCancelsALongUpload) {
  StandInToolchain tools;
  // The sleep is far longer than the waits in this test, so only the cancel can end the job in
  // time.
  tools.Add("avrdude", "sleep 30");
  BoardJobRunner runner;
  Finished finished;
  QString lastText;
  QObject::connect(&runner, &BoardJobRunner::progress,
                   [&](int, int, const QString& text) { lastText = text; });
  WatchFinish(runner, finished);
  int ticks = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
  heartbeat.start(10);
  runner.Start(MakeJob(tools.Folder(), true));
  // The runner emits this text and starts avrdude in the same call, so once the wait returns the
  // upload is under way and Cancel meets a running program.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return lastText.startsWith("ボードに書き込んでいます"); }, 10000));
  const int ticksBefore = ticks;
  QTest::qWait(300);
  // A 10 ms timer can fire about 30 times in 300 ms. Asking for more than 3 leaves room for a slow
  // machine, while a blocked event loop would give none.
  EXPECT_GT(ticks - ticksBefore, 3) << "the window stopped answering while avrdude ran";
  EXPECT_FALSE(finished.done);

  QElapsedTimer clock;
  clock.start();
  runner.Cancel();
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.done; }, 5000));
  // Shows that cancelling kills avrdude instead of waiting out its 30 seconds.
  EXPECT_LT(clock.elapsed(), 5000);
  ASSERT_TRUE(finished.failure.has_value());
  EXPECT_EQ(finished.failure->kind, FailureKind::kCancelled);
  EXPECT_EQ(finished.failure->message, "中止しました。");
  EXPECT_FALSE(runner.Running());
}

// Covers the path through OnProgramError: the start fails, the report says ENOENT, and the job
// turns that into a message naming the package.
TEST(BoardJobRunner, SaysWhichPackageAMissingToolComesFrom) {
  StandInToolchain tools;
  tools.Remove("avrdude");
  tools.OnlyStandIns();
  BoardJobRunner runner;
  Finished finished;
  WatchFinish(runner, finished);
  runner.Start(MakeJob(tools.Folder(), true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.done; }, 10000));
  ASSERT_TRUE(finished.failure.has_value());
  EXPECT_EQ(finished.failure->kind, FailureKind::kToolMissing);
  EXPECT_EQ(finished.failure->message,
            "avrdude が見つかりません。Debian のパッケージ avrdude を入れてください"
            "（sudo apt-get install avrdude）。");
}

TEST(BoardJobRunner, TellsWhatTheToolSaidWhenItFails) {
  StandInToolchain tools;
  // The words go to standard error, and reach the report because the runner merges both channels.
  tools.Add("avrdude", "echo 'avrdude error: programmer is not responding' >&2; exit 1");
  BoardJobRunner runner;
  Finished finished;
  WatchFinish(runner, finished);
  runner.Start(MakeJob(tools.Folder(), true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.done; }, 10000));
  ASSERT_TRUE(finished.failure.has_value());
  EXPECT_EQ(finished.failure->kind, FailureKind::kBoardNotAnswering);
}

// avrdude's bars come through the pipe a mark at a time; the runner tells them as they come.
TEST(BoardJobRunner, TellsHowFarAvrdudeHasComeAsItWrites) {
  StandInToolchain tools;
  tools.AddAvrdudeDrawingItsBars();
  BoardJobRunner runner;
  Finished finished;
  WatchFinish(runner, finished);
  std::vector<int> percents;
  QStringList texts;
  QObject::connect(&runner, &BoardJobRunner::uploadProgress, [&](int percent, const QString& text) {
    percents.push_back(percent);
    texts << text;
  });
  runner.Start(MakeJob(tools.Folder(), true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.done; }, 20000));
  EXPECT_FALSE(finished.failure) << finished.failure->message;
  // The runner drops a text equal to the one before, so four entries mean that the bars were seen
  // at different stages.
  ASSERT_GE(percents.size(), 4u) << "the bars came in one piece";
  // The percent covers the whole upload, so it must not fall back when verifying begins.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
  // A value strictly between 0 and 50 shows that progress was told midway, not just at the start
  // and the end.
  EXPECT_TRUE(std::any_of(percents.begin(), percents.end(), [](int p) { return p > 0 && p < 50; }));
  EXPECT_TRUE(texts.front().startsWith(QStringLiteral("書き込み "))) << texts.front().toStdString();
  EXPECT_EQ(texts.back(), QStringLiteral("照合 100%"));
  // Read after the job has ended, when the runner must still hold avrdude's output.
  EXPECT_NE(runner.UploadOutput().find("2100 bytes of flash verified"), std::string::npos);
}

// A board that does not answer is told once the time a board takes to answer is over, not after
// avrdude's own minute; an avrdude that stops writing anything is ended.
TEST(BoardJobRunner, TheWatchdogEndsAnAvrdudeThatGetsNowhere) {
  const struct {
    const char* name;
    // A shell script: its printf turns "%%" into one percent sign, and the doubled backslashes
    // leave "\n" for printf to read.
    std::string avrdude;
    // Silence before a bar appears counts as a board that does not answer. Once writing has begun
    // it counts as a stalled tool, even after the flash was verified.
    FailureKind kind;
  } cases[] = {
      {"no board answers", "echo 'avrdude: trying to sync'; sleep 30",
       FailureKind::kBoardNotAnswering},
      {"it hangs while writing", "printf 'Writing | ####'; sleep 30", FailureKind::kToolStalled},
      {"it hangs after writing",
       "printf 'Writing | # | 100%% 0.1s\\n\\navrdude: 2100 bytes of flash written\\n'; "
       "printf 'Reading | # | 100%% 0.1s\\n\\navrdude: 2100 bytes of flash verified\\n'; "
       "sleep 30",
       FailureKind::kToolStalled},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    StandInToolchain tools;
    tools.Add("avrdude", testCase.avrdude);
    // The short limits of 500 and 800 ms let the watchdog act long before the scripts' 30 seconds
    // of sleep are over.
    BoardJobRunner runner(
        nullptr, std::chrono::seconds(10), std::chrono::milliseconds(250),
        UploadWatchdog{std::chrono::milliseconds(500), std::chrono::milliseconds(800)});
    Finished finished;
    WatchFinish(runner, finished);
    runner.Start(MakeJob(tools.Folder(), true));
    // A failed assertion leaves the whole test, so the remaining cases are then not run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.done; }, 10000)) << "never ended";
    ASSERT_TRUE(finished.failure.has_value());
    EXPECT_EQ(finished.failure->kind, testCase.kind) << finished.failure->message;
    EXPECT_FALSE(runner.Running());
  }
}

}  // namespace
}  // namespace kanbelogen
