/*
 * Runs PrepareUpload mostly on the real file system, inside a scratch folder that TMPDIR points
 * to, and checks which folders exist during and after a job. With HOME and XDG_CACHE_HOME gone,
 * the core cache lands in that temporary folder too, so its entries show everything a call left.
 * No test starts a tool: where a job is run through, its steps get reports written by hand. The
 * fixture needs arduino-core-avr installed.
 */
#include "system/upload_preparation.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "conversion/conversion.h"
#include "robot/fake_file_system.h"
#include "robot/file_system.h"
#include "system/scratch_folder_for_test.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// Passes both motion checks with a default calibration; the refusal test makes the same text fail
// by changing only the calibration.
const char kWave[] = ";Wave\r\nS10\r\n0+20,1+30\r\nW500\r\n1-100,3+5\r\n";

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty, so
// comparing it with a text that is not empty fails.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A user with neither HOME nor XDG_CACHE_HOME, whose temporary folder is the test's own.
class UploadPreparationTest : public testing::Test {
 protected:
  // The folder must exist before a test prepares anything, since TMPDIR already names it. A failed
  // ASSERT here keeps the test body from running, so core_ and uno_ are filled whenever one does.
  void SetUp() override {
    fs::create_directories(Temporary());
    auto core = ReadInstalledCore(kDebianArduinoAvrFolder);
    ASSERT_TRUE(core.has_value()) << "arduino-core-avr is not installed";
    core_ = *core;
    uno_ = *FindBoard(ReadBoardCatalog(core_.boardsText, core_.platformText), "uno");
    wave_ = ConvertMotion(kWave, RobotCalibration{});
  }

  fs::path Temporary() const { return scratch_ / "tmp"; }
  // The cache's place for a user without a home, kept apart by effective user id: for id 1000,
  // tmp/kanbelogen-cache-1000/arduino-core.
  fs::path OwnCache() const {
    return Temporary() / ("kanbelogen-cache-" + std::to_string(geteuid())) / "arduino-core";
  }
  // Sorted because directory_iterator gives entries in no fixed order.
  std::vector<std::string> TemporaryEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Temporary())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  UploadRequest Request() const { return UploadRequest{uno_, "/dev/ttyACM0", false}; }

  // Declared before the three environment members: TMPDIR's value is made from it, and members are
  // destroyed in reverse, so the folder outlives them.
  ScratchFolder scratch_{"upload-preparation"};
  ScopedEnvironment temporary_{"TMPDIR", (scratch_ / "tmp").c_str()};
  ScopedEnvironment home_{"HOME", nullptr};
  ScopedEnvironment cacheHome_{"XDG_CACHE_HOME", nullptr};
  InstalledCore core_;
  BoardDefinition uno_;
  ConversionResult wave_;
};

TEST_F(UploadPreparationTest, WritesTheSketchInABuildFolderOfItsOwnAndRemovesItAfterwards) {
  // Both names are kept outside the block, because the checks after it need them once prepared's
  // destructor has run.
  std::string buildFolder;
  std::string workFolder;
  {
    auto prepared = PrepareUpload(RealFileSystem(), core_, wave_, "the sketch", Request());
    ASSERT_TRUE(prepared) << prepared.failure().message;
    buildFolder = prepared->BuildFolder();
    EXPECT_EQ(fs::path(buildFolder).parent_path(), Temporary());
    EXPECT_TRUE(fs::path(buildFolder).filename().string().starts_with("kanbelogen-upload-"));
    EXPECT_EQ(ReadText(fs::path(buildFolder) / "sketch.ino"), "the sketch");
    // The core is built in the user's own cache, which the job made for this user alone.
    BoardJob job = prepared->TakeJob();
    ASSERT_EQ(job.Current()->kind, JobStep::Kind::kCreateFolder);
    workFolder = job.Current()->folder;
    EXPECT_EQ(fs::path(workFolder).parent_path(), OwnCache());
    // The build folder's own ending also marks the work folder: kanbelogen-upload-AbC123 goes with
    // a name ending in .partial-AbC123.
    EXPECT_TRUE(workFolder.ends_with(".partial-" + buildFolder.substr(buildFolder.rfind('-') + 1)))
        << workFolder;
    // As a job stopped half way leaves it.
    fs::create_directories(workFolder);
    // The file makes the folder non-empty, so its removal has to take the contents as well. The
    // job has been taken by now, which shows that prepared still removes the work folder.
    std::ofstream(fs::path(workFolder) / "wiring.c.o") << "x";
  }
  EXPECT_FALSE(fs::exists(buildFolder));
  EXPECT_FALSE(fs::exists(workFolder));
  // Only the partial build goes; the cache folder around it stays for later jobs.
  EXPECT_TRUE(fs::is_directory(OwnCache()));
}

// A libcore.a that another user put where this user's cache would be is never linked: the core
// is built in the job's own folder and not kept.
TEST_F(UploadPreparationTest, APlantedCoreCacheIsNotUsed) {
  const fs::path cache = OwnCache();
  // Planned for the same board and core, so that the planted file lies at the path where this plan
  // keeps its archive.
  const CoreBuild planned = PlanCoreBuild(uno_, ListCoreSources(core_.folder, uno_),
                                          CompilerIdentity(), cache.string(), "x");
  fs::create_directories(planned.cachedFolder);
  std::ofstream(planned.archive) << "!<arch>\nplanted\n";
  // Made by another user, or open to every user: shown both ways where the test may.
  fs::permissions(cache.parent_path(), fs::perms::all);
  // Giving a folder to another owner needs root; for other users the open permissions alone must
  // make the cache unfit.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(cache.parent_path().c_str(), 65534, 65534), 0);
  }

  auto prepared = PrepareUpload(RealFileSystem(), core_, wave_, "the sketch", Request());
  ASSERT_TRUE(prepared) << prepared.failure().message;
  const std::string build = prepared->BuildFolder();
  const BoardJob& job = prepared->Job();
  EXPECT_TRUE(job.Core().archive.starts_with(build + "/")) << job.Core().archive;
  ASSERT_EQ(job.Current()->kind, JobStep::Kind::kCreateFolder) << "the core is built anew";
  EXPECT_TRUE(job.Current()->folder.starts_with(build + "/")) << job.Current()->folder;
  BoardJob running = prepared->TakeJob();
  // Walks the job to its end without running a program: Current() gives null once no step is left.
  // The step is read in full before Report, which moves the job on.
  while (const JobStep* step = running.Current()) {
    if (step->kind == JobStep::Kind::kRunProgram) {
      for (const std::string& argument : step->call.arguments) {
        EXPECT_EQ(argument.find(cache.parent_path().string()), std::string::npos) << argument;
      }
    }
    StepReport report;
    if (step->call.program == "avr-size") report.outcome.output = ".text 100 0\n";
    // The write step needs avrdude's own report of bytes written and verified, as a default report
    // would not count as an upload.
    if (step->writesBoard) {
      report.outcome.output =
          "avrdude: 100 bytes of flash written\navrdude: 100 bytes of flash verified\n";
    }
    running.Report(report);
  }
  EXPECT_FALSE(running.Failure().has_value());
  // The planted file is neither linked nor replaced by the job.
  EXPECT_EQ(ReadText(planned.archive), "!<arch>\nplanted\n");
}

TEST_F(UploadPreparationTest, RefusesWhatCannotBeUploadedAndLeavesNoFolder) {
  // A line that sets only D0 converts to no servo frame, which is what kNoPoses looks for.
  const ConversionResult lights = ConvertMotion("D0=1\r\n", RobotCalibration{});
  RobotCalibration fractional;
  // A home position that is not a whole number leads to a table value that does not fit a byte.
  fractional.home[0] = "12.5";
  const ConversionResult fraction = ConvertMotion(kWave, fractional);
  BoardDefinition gemma = uno_;
  gemma.name = "Arduino Gemma";
  gemma.uploadProtocol = "";
  BoardDefinition listing = uno_;
  listing.uploadProtocol = "arduino/x";
  const struct {
    const ConversionResult& motion;
    BoardDefinition board;
    FailureKind kind;
    std::string message;
  } cases[] = {
      {lights, uno_, FailureKind::kNoPoses, "ポーズ行がないため、書き込むスケッチを作れません。"},
      {fraction, uno_, FailureKind::kValueNotAByte,
       "0〜255 に収まらない値があるため、書き込めません。"},
      {wave_, gemma, FailureKind::kCannotUpload,
       "Arduino Gemma にはシリアルポートから書き込めません（書き込み装置が要ります）。"},
      {wave_, listing, FailureKind::kUnsafeValue,
       "boards.txt のボード uno（Arduino UNO）の upload.protocol の値「arduino/x」は avrdude に"
       "名前として渡せないため、書き込みません。"},
  };
  for (const auto& c : cases) {
    const auto prepared = PrepareUpload(RealFileSystem(), core_, c.motion, "sketch",
                                        UploadRequest{c.board, "/dev/ttyACM0", false});
    ASSERT_FALSE(prepared) << c.message;
    EXPECT_EQ(prepared.failure(), (ToolFailure{c.kind, c.message}));
    // Not even the cache folder is there, although the missing core below leaves one behind: these
    // refusals come before the cache is looked up.
    EXPECT_EQ(TemporaryEntries(), std::vector<std::string>{}) << c.message;
  }
  // A library is refused for any one of its motions, wherever it stands.
  for (const ConversionResult* refused : {&lights, &fraction}) {
    // The refused motion stands between two good ones, so checking only the first or the last
    // would let it through.
    const ConversionResult* const library[] = {&wave_, refused, &wave_};
    const auto prepared = PrepareUpload(RealFileSystem(), core_, library, "sketch", Request());
    ASSERT_FALSE(prepared);
    EXPECT_EQ(prepared.failure().kind,
              refused == &lights ? FailureKind::kNoPoses : FailureKind::kValueNotAByte);
    EXPECT_EQ(TemporaryEntries(), std::vector<std::string>{});
  }
  InstalledCore missing = core_;
  // An existing folder without a core in it, so the failure comes from making the job, after the
  // build folder was created.
  missing.folder = scratch_.path().string();
  const auto noCore = PrepareUpload(RealFileSystem(), missing, wave_, "sketch", Request());
  ASSERT_FALSE(noCore);
  EXPECT_EQ(noCore.failure().kind, FailureKind::kCoreMissing);
  // The build folder is gone again, while the cache folder, made earlier in the call, stays.
  EXPECT_EQ(TemporaryEntries(),
            std::vector<std::string>{"kanbelogen-cache-" + std::to_string(geteuid())});

  // TMPDIR now names a folder that does not exist, so no build folder can be made in it.
  setenv("TMPDIR", (scratch_ / "gone").c_str(), 1);
  const auto noFolder = PrepareUpload(RealFileSystem(), core_, wave_, "sketch", Request());
  ASSERT_FALSE(noFolder);
  EXPECT_EQ(noFolder.failure(),
            (ToolFailure{FailureKind::kFolderFailure, "ビルド用の一時フォルダを作れません。"}));
  // A sketch that cannot be written says why, and its folder goes.
  FakeFileSystem files;
  // The path can be set up ahead because the fake names its first temporary folder
  // kanbelogen-upload-1.
  files.FailReplacing("/tmp/kanbelogen-upload-1/sketch.ino", DiskFullError());
  // Put back even though files is a fake: the sweep of leftovers is not given files and still
  // takes its folder from TMPDIR.
  setenv("TMPDIR", Temporary().c_str(), 1);
  const auto noSketch = PrepareUpload(files, core_, wave_, "sketch", Request());
  ASSERT_FALSE(noSketch);
  EXPECT_EQ(noSketch.failure().kind, FailureKind::kFolderFailure);
  EXPECT_TRUE(noSketch.failure().message.starts_with("書き出せませんでした。"))
      << noSketch.failure().message;
  EXPECT_FALSE(files.IsFolder("/tmp/kanbelogen-upload-1"));
}

// What a job killed with kill -9 left is found by the next one, by its age and its owner.
TEST_F(UploadPreparationTest, TheNextUploadRemovesWhatAKilledOneLeft) {
  const fs::path killed = Temporary() / "kanbelogen-upload-killed";
  const fs::path young = Temporary() / "kanbelogen-upload-young";
  const fs::path partial = OwnCache() / "atmega328p-1.partial-killed";
  for (const fs::path& folder : {killed, young, partial}) {
    fs::create_directories(folder);
    std::ofstream(folder / "sketch.ino") << "x";
  }
  // The times are set only after the files are written, as adding a file would make its folder new
  // again. Two hours is old enough to be swept.
  for (const fs::path& folder : {killed, partial}) {
    fs::last_write_time(folder, std::chrono::file_clock::now() - std::chrono::hours(2));
  }
  const auto prepared = PrepareUpload(RealFileSystem(), core_, wave_, "sketch", Request());
  ASSERT_TRUE(prepared) << prepared.failure().message;
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_FALSE(fs::exists(partial));
  // A fresh folder may belong to a job that is still running, so it has to survive with its
  // sketch.
  EXPECT_TRUE(fs::exists(young / "sketch.ino"));
}

}  // namespace
}  // namespace kanbelogen
