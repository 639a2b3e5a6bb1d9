/*
 * Runs the folder steps through TakeQuickStep on real folders and looks at both the report and
 * what is left on disk. The program, port wait and touch steps are not exercised here.
 */
#include "system/job_steps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// Gives each test its own root folder, named after the process id and the test so that tests
// running at once do not meet. It is also cleared beforehand, since a process id can come round
// again.
class JobStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("job-steps-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  static JobStep Step(JobStep::Kind kind, const fs::path& folder, const fs::path& target = {}) {
    JobStep step;
    step.kind = kind;
    step.folder = folder.string();
    step.target = target.string();
    return step;
  }

  fs::path root_;
};

TEST_F(JobStepsTest, CreatesAnEmptyWorkFolderEvenWhereAnOldOneWasLeft) {
  const fs::path work = root_ / "cache" / "key.partial-1";
  fs::create_directories(work);
  // The old file makes the difference: creating the folder alone would succeed and leave it there.
  std::ofstream(work / "stale.o") << "old";
  const StepReport report = TakeQuickStep(Step(JobStep::Kind::kCreateFolder, work));
  EXPECT_TRUE(report.succeeded) << report.error;
  EXPECT_TRUE(fs::is_directory(work));
  EXPECT_TRUE(fs::is_empty(work));
}

TEST_F(JobStepsTest, PublishesTheWorkFolderOrKeepsOneAnotherBuildPublishedFirst) {
  const fs::path work = root_ / "key.partial-1";
  const fs::path cached = root_ / "key";
  fs::create_directories(work);
  std::ofstream(work / "libcore.a") << "mine";
  // No target exists yet, so the rename succeeds and the work folder itself becomes the cached
  // one.
  EXPECT_TRUE(TakeQuickStep(Step(JobStep::Kind::kPublishFolder, work, cached)).succeeded);
  EXPECT_FALSE(fs::exists(work));
  EXPECT_TRUE(fs::exists(cached / "libcore.a"));

  const fs::path late = root_ / "key.partial-2";
  fs::create_directories(late);
  std::ofstream(late / "libcore.a") << "theirs";
  std::ofstream(late / "extra.o") << "x";
  // Now the target holds files and the rename fails. Because libcore.a is there, the step still
  // succeeds and drops the late folder.
  EXPECT_TRUE(TakeQuickStep(Step(JobStep::Kind::kPublishFolder, late, cached)).succeeded);
  EXPECT_FALSE(fs::exists(late));
  std::ifstream kept(cached / "libcore.a");
  std::string text;
  kept >> text;
  // The text tells whose library was kept: "theirs" would mean that the late build had replaced
  // the first.
  EXPECT_EQ(text, "mine");
}

TEST_F(JobStepsTest, AFolderStepThatFailsSaysWhy) {
  // A regular file cannot contain a folder, so creating one beneath it fails whatever the user's
  // rights.
  const fs::path blocker = root_ / "file";
  std::ofstream(blocker) << "x";
  const StepReport report = TakeQuickStep(Step(JobStep::Kind::kCreateFolder, blocker / "sub"));
  EXPECT_FALSE(report.succeeded);
  EXPECT_FALSE(report.error.empty());

  // The source is missing and the target has no libcore.a, so the failed rename is reported
  // instead of being taken for a lost race.
  const StepReport publish =
      TakeQuickStep(Step(JobStep::Kind::kPublishFolder, root_ / "missing", root_ / "target"));
  EXPECT_FALSE(publish.succeeded);
  EXPECT_FALSE(publish.error.empty());
}

}  // namespace
}  // namespace kanbelogen
