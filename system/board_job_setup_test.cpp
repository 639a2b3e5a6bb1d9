/*
 * Makes jobs against Debian's installed Arduino AVR core and checks which programs they call, with
 * which arguments, and why some are refused. The fixture gives each test its own scratch folder
 * and a freshly read core and board catalog. Calls walks a job to its end with made-up reports
 * instead of running its steps, so paths such as /b/s.ino need not exist. Without the Debian
 * package SetUp fails.
 */
#include "system/board_job_setup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

class BoardJobSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder_ = fs::temp_directory_path() /
              ("board-job-setup-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left a folder under the same name, since process ids are
    // reused.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Points cache lookups through this variable into the scratch folder, away from the user's own
    // cache.
    setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
    auto core = ReadInstalledCore(kDebianArduinoAvrFolder);
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests can rely on
    // core_ and catalog_ being filled.
    ASSERT_TRUE(core.has_value()) << "arduino-core-avr is not installed";
    core_ = *core;
    catalog_ = ReadBoardCatalog(core_.boardsText, core_.platformText);
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    fs::remove_all(folder_);
  }

  /// The programs the job runs when every step succeeds.
  static std::vector<ProgramCall> Calls(BoardJob& job) {
    std::vector<ProgramCall> calls;
    // Current returns null once the job is over, and each Report moves it on, so a step left
    // without a report would keep this loop on the same step. Steps that run no program, such as
    // creating a folder, are reported but neither carried out nor recorded.
    while (const JobStep* step = job.Current()) {
      StepReport report;
      if (step->kind == JobStep::Kind::kRunProgram) {
        calls.push_back(step->call);
        // The size step is the one that gets output: a section line with 100 bytes of .text at
        // address 0. The end of the name is compared because the program may carry the compiler's
        // folder in front.
        if (step->call.program.ends_with("avr-size")) report.outcome.output = ".text 100 0\n";
      }
      job.Report(report);
    }
    return calls;
  }

  /// The cache folder the tests give the jobs.
  std::string Cache() const { return (folder_ / "cache").string(); }

  fs::path folder_;
  InstalledCore core_;
  BoardCatalog catalog_;
};

TEST_F(BoardJobSetupTest, ACoreOfTheIdeBuildsAndUploadsWithTheToolsInstalledWithIt) {
  // Debian's core laid out as the IDE keeps one, beside the IDE's avr-gcc and avrdude.
  const fs::path packages = folder_ / "Arduino15" / "packages" / "arduino";
  const fs::path coreFolder = packages / "hardware" / "avr" / "1.8.6";
  // Only the parent is made, because creating the link fails when something already stands at
  // coreFolder.
  fs::create_directories(coreFolder.parent_path());
  fs::create_directory_symlink(kDebianArduinoAvrFolder, coreFolder);
  const fs::path compiler = packages / "tools" / "avr-gcc" / "7.3.0-atmel3.6.1-arduino7" / "bin";
  const fs::path avrdude = packages / "tools" / "avrdude" / "6.3.0-arduino17";
  fs::create_directories(compiler);
  fs::create_directories(avrdude / "bin");
  fs::create_directories(avrdude / "etc");
  // Calls never starts these programs, so one byte of content in each is enough.
  for (const fs::path& program : {compiler / "avr-gcc", compiler / "avr-g++",
                                  avrdude / "bin" / "avrdude", avrdude / "etc" / "avrdude.conf"}) {
    std::ofstream(program) << "x";
  }
  auto core = ReadInstalledCore(coreFolder.string());
  ASSERT_TRUE(core.has_value());
  auto job = MakeBoardJob(*core, *FindBoard(catalog_, "uno"), "/b/s.ino", "/b", Cache(), "7",
                          std::string("/dev/ttyACM0"), false);
  ASSERT_TRUE(job) << job.failure().message;
  const std::vector<ProgramCall> calls = Calls(*job);
  // This must be an ASSERT: the lines below use back(), which needs at least one call. More than
  // 20 calls also shows that the core's sources are compiled, as the sketch alone takes four and
  // the upload one.
  ASSERT_GT(calls.size(), 20u);
  // Stops before the last call, which is avrdude's and comes from another folder.
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    EXPECT_EQ(fs::path(calls[i].program).parent_path(), compiler) << calls[i].program;
  }
  EXPECT_EQ(calls.back().program, (avrdude / "bin" / "avrdude").string());
  EXPECT_EQ(calls.back().arguments.front(), "-C" + (avrdude / "etc" / "avrdude.conf").string());
}

TEST_F(BoardJobSetupTest, BuildsTheCoreIntoTheCacheFolderAndUploadsWithThePlatformsConfig) {
  auto job = MakeBoardJob(core_, *FindBoard(catalog_, "uno"), "/b/s.ino", "/b", Cache(), "7",
                          std::string("/dev/ttyACM0"), false);
  ASSERT_TRUE(job) << job.failure().message;
  // The first step has to be looked at before Calls, which uses the job up. The core is built in a
  // folder marked .partial- plus the unique suffix, here 7.
  ASSERT_EQ(job->Current()->kind, JobStep::Kind::kCreateFolder);
  EXPECT_TRUE(job->Current()->folder.starts_with(Cache() + "/atmega328p-"))
      << job->Current()->folder;
  EXPECT_TRUE(job->Current()->folder.ends_with(".partial-7")) << job->Current()->folder;
  const std::vector<ProgramCall> calls = Calls(*job);
  ASSERT_GT(calls.size(), 20u);
  // The bare program name and /etc/avrdude.conf show the fallback to the platform's own
  // configuration, as no avrdude was found with this core.
  EXPECT_EQ(calls.back(),
            (ProgramCall{"avrdude",
                         {"-C/etc/avrdude.conf", "-patmega328p", "-carduino", "-P/dev/ttyACM0",
                          "-b115200", "-D", "-Uflash:w:/b/s.hex:i"}}));
}

TEST_F(BoardJobSetupTest, TakesACachedCoreAndBuildsOnlyWithoutAPort) {
  const BoardDefinition mega = *FindBoard(catalog_, "mega");
  // Plans the same core build to learn where MakeBoardJob will look for the archive. The suffix is
  // 1 here and 7 in the job, so the test also shows that the cached path does not depend on it.
  const CoreBuild core =
      PlanCoreBuild(mega, ListCoreSources(core_.folder, mega), CompilerIdentity(), Cache(), "1");
  fs::create_directories(core.cachedFolder);
  // MakeBoardJob asks only whether the archive exists, so its content does not matter.
  std::ofstream(core.archive) << "!<arch>\n";
  auto job = MakeBoardJob(core_, mega, "/b/s.ino", "/b", Cache(), "7", std::nullopt, true);
  ASSERT_TRUE(job) << job.failure().message;
  const std::vector<ProgramCall> calls = Calls(*job);
  // Just the sketch's own compile, link, size and hex calls remain: the cached core needs no
  // compiling, and without a port there is no upload.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].program, "avr-g++");
  EXPECT_NE(std::find(calls[1].arguments.begin(), calls[1].arguments.end(), core.archive),
            calls[1].arguments.end());
  EXPECT_EQ(calls[3].program, "avr-objcopy");
}

TEST_F(BoardJobSetupTest, SaysWhyNoJobCanBeMade) {
  const auto gemma = MakeBoardJob(core_, *FindBoard(catalog_, "gemma"), "/b/s.ino", "/b", Cache(),
                                  "7", std::string("/dev/ttyACM0"), false);
  ASSERT_FALSE(gemma);
  EXPECT_EQ(gemma.failure(),
            (ToolFailure{FailureKind::kCannotUpload,
                         "Arduino Gemma にはシリアルポートから書き込めません（書き込み装置が要り"
                         "ます）。"}));
  // A real board with one value changed, so the slash in the protocol is what gets it refused.
  BoardDefinition listing = *FindBoard(catalog_, "uno");
  listing.uploadProtocol = "arduino/x";
  const auto unsafe = MakeBoardJob(core_, listing, "/b/s.ino", "/b", Cache(), "7",
                                   std::string("/dev/ttyACM0"), false);
  ASSERT_FALSE(unsafe);
  EXPECT_EQ(unsafe.failure().kind, FailureKind::kUnsafeValue);
  InstalledCore empty = core_;
  // The scratch folder holds no cores/arduino, while the copied texts and tools stay valid. No
  // port is given, so the upload check is skipped and the missing sources decide.
  empty.folder = folder_.string();
  const auto missing = MakeBoardJob(empty, *FindBoard(catalog_, "uno"), "/b/s.ino", "/b", Cache(),
                                    "7", std::nullopt, false);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.failure(),
            (ToolFailure{FailureKind::kCoreMissing,
                         "Arduino AVR コアが見つかりません（" + folder_.string() +
                             "/cores/arduino）。Debian のパッケージ arduino-core-avr を入れてくだ"
                             "さい（sudo apt-get install arduino-core-avr）。"}));
}

}  // namespace
}  // namespace kanbelogen
