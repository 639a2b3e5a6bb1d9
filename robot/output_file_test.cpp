/*
 * Runs WriteOutputFile against a real folder on the disk and then against the fake file system.
 * The fixture fills a new folder for each test with an input, an old output and special entries
 * such as links, a FIFO and a socket. The disk tests compare what the user is told and then look
 * at the folder itself, because a temporary file left behind shows up only as an extra name.
 * Failures that a disk does not give on demand are injected at a step of the replacement, brought
 * about by a folder's mode or a file-size limit, or set up on the fake.
 */
#include "robot/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "robot/disk_file_for_test.h"
#include "robot/fake_file_system.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

const std::string kInput = "; motion\r\n0+90\r\nE\r\n";
const std::string kChart = "<svg/>";

// Joins the start of the message and the reason as WriteOutputFile does, so a test names the error
// it expects and not a finished sentence.
std::string Failed(const FileError& error) {
  return std::string(kOutputFailedMessage) + ReasonText(error);
}

// What the user is told: the failure's message, or nothing once the file is written.
std::string Told(const Result<void, OutputFailure>& written) {
  return written ? std::string() : written.failure().message;
}

// A folder holding the input a command reads and one of each thing an output path may name.
class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "kanbelogen-out-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in place, so it needs a writable buffer, and
    // pattern holds the real folder afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    Spit(root_ / "walk.msf", kInput);
    // Reads the input through the file system as a command would, because the refusals rest on the
    // identity that comes with the bytes.
    const FileBytes read = RealFileSystem().ReadFile(At("walk.msf"), 1000);
    ASSERT_TRUE(read.identity.has_value());
    inputs_ = {*read.identity};
    Spit(root_ / "old.svg", "old chart");
    // Mode 0640 differs from the 0644 that new files commonly get, so a replacement that lost the
    // old mode would be noticed.
    fs::permissions(root_ / "old.svg",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_directory(root_ / "folder");
    ASSERT_EQ(mkfifo(At("pipe").c_str(), 0644), 0);
    MakeSocket(root_ / "socket");
    fs::create_symlink(root_ / "old.svg", root_ / "link.svg");
    // The file this link names is not created here; a write through the link has to create it.
    fs::create_symlink(root_ / "made-by-link.svg", root_ / "dangling.svg");
    // Two links that name each other: following either one ends in ELOOP.
    fs::create_symlink(root_ / "loop2.svg", root_ / "loop1.svg");
    fs::create_symlink(root_ / "loop1.svg", root_ / "loop2.svg");
    // The second name brings the link count of walk.msf to 2, the number UnchangedInput expects.
    fs::create_hard_link(root_ / "walk.msf", root_ / "hard-link.msf");
    fs::create_symlink(root_ / "walk.msf", root_ / "link-to-input.msf");
  }
  void TearDown() override {
    // The overload that takes an error code reports a failed removal there instead of throwing out
    // of the teardown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string At(const std::string& name) const { return (root_ / name).string(); }
  static void MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array. The strict comparison leaves room for the terminating null that
    // strcpy adds.
    ASSERT_LT(path.string().size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, path.c_str());
    // Binding creates the socket's entry in the folder, and the entry stays after the descriptor
    // is closed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
  }

  fs::path root_;
  std::vector<FileIdentity> inputs_;
};

// One hostile output target: what the user is told, and what the file system holds afterwards.
struct TargetCase {
  std::string name;     ///< under the test's folder, or an absolute path
  std::string message;  ///< "" when the write succeeds
  std::function<void(const fs::path& root, const std::string& name)> after;
};

// The link count shows what the content alone cannot: a rename over walk.msf, even with the same
// bytes, would separate it from hard-link.msf and bring the count from 2 down to 1.
void UnchangedInput(const fs::path& root) {
  EXPECT_EQ(Slurp(root / "walk.msf"), kInput);
  EXPECT_EQ(fs::hard_link_count(root / "walk.msf"), 2u);
}

// The cases share one folder and run in order, so files written by earlier cases are still there
// for later ones. The names are therefore compared before and after each case and not with a fixed
// list.
TEST_F(OutputFileTest, HostileTargetsAndTheFileSystemAfterEach) {
  const TargetCase cases[] = {
      {"/dev/full", std::string(kOutputIsNoFileMessage),
       [](const fs::path&, const std::string& name) { EXPECT_TRUE(fs::is_character_file(name)); }},
      {"/dev/null", std::string(kOutputIsNoFileMessage),
       [](const fs::path&, const std::string& name) { EXPECT_TRUE(fs::is_character_file(name)); }},
      {"pipe", std::string(kOutputIsNoFileMessage),
       [](const fs::path& root, const std::string& name) {
         EXPECT_TRUE(fs::is_fifo(root / name));
       }},
      {"socket", std::string(kOutputIsNoFileMessage),
       [](const fs::path& root, const std::string& name) {
         EXPECT_TRUE(fs::is_socket(root / name));
       }},
      {"folder", std::string(kOutputIsFolderMessage),
       [](const fs::path& root, const std::string& name) {
         EXPECT_TRUE(fs::is_directory(root / name));
         EXPECT_TRUE(fs::is_empty(root / name));
       }},
      {"folder/", std::string(kOutputIsFolderMessage),
       [](const fs::path& root, const std::string&) {
         EXPECT_TRUE(fs::is_empty(root / "folder"));
       }},
      {"walk.msf", std::string(kOutputIsInputMessage),
       [](const fs::path& root, const std::string&) { UnchangedInput(root); }},
      {"hard-link.msf", std::string(kOutputIsInputMessage),
       [](const fs::path& root, const std::string&) { UnchangedInput(root); }},
      {"link-to-input.msf", std::string(kOutputIsInputMessage),
       [](const fs::path& root, const std::string& name) {
         UnchangedInput(root);
         EXPECT_TRUE(fs::is_symlink(root / name));
       }},
      {"folder/../walk.msf", std::string(kOutputIsInputMessage),
       [](const fs::path& root, const std::string&) { UnchangedInput(root); }},
      {"loop1.svg", Failed(FileErrorFromErrno(ELOOP)),
       [](const fs::path& root, const std::string& name) {
         // is_symlink looks at the entry itself and does not follow it, so the loop causes no
         // error here.
         EXPECT_TRUE(fs::is_symlink(root / name));
       }},
      {"nofolder/chart.svg", Failed(PathNotFoundError()),
       [](const fs::path& root, const std::string&) {
         EXPECT_FALSE(fs::exists(root / "nofolder"));
       }},
      {"old.svg", "",
       [](const fs::path& root, const std::string& name) {
         EXPECT_EQ(Slurp(root / name), kChart);
         // The rename puts a new file under the old name, so the mode from SetUp is there only if
         // the replacement carried it over.
         EXPECT_EQ(fs::status(root / name).permissions(),
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
       }},
      {"link.svg", "",
       [](const fs::path& root, const std::string& name) {
         // Renaming onto the link's own name would turn it into a regular file and leave old.svg
         // alone, so both the link and the file behind it are checked.
         EXPECT_TRUE(fs::is_symlink(root / name));
         EXPECT_EQ(Slurp(root / "old.svg"), kChart);
       }},
      {"dangling.svg", "",
       [](const fs::path& root, const std::string& name) {
         EXPECT_TRUE(fs::is_symlink(root / name));
         EXPECT_EQ(Slurp(root / "made-by-link.svg"), kChart);
       }},
      {"新しい グラフ.svg", "",
       [](const fs::path& root, const std::string& name) {
         EXPECT_EQ(Slurp(root / name), kChart);
       }},
  };
  for (const TargetCase& c : cases) {
    const std::string path = c.name.starts_with("/") ? c.name : At(c.name);
    const auto before = NamesIn(root_);
    // symlink_status does not follow links, so dangling.svg counts as an existing name although
    // its target is missing. That sends it to its own branch below, where the added name is the
    // target's and not its own.
    const bool newName = !fs::exists(fs::symlink_status(path));
    EXPECT_EQ(Told(WriteOutputFile(RealFileSystem(), path, kChart, inputs_)), c.message) << c.name;
    c.after(root_, c.name);
    // Repeated for each case, so a successful write to another name must leave the input alone
    // too.
    UnchangedInput(root_);
    // Nothing but a new file where the write created one; no temporary file stays.
    std::vector<std::string> added;
    for (const std::string& name : NamesIn(root_)) {
      if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
    }
    if (c.message.empty() && newName) {
      EXPECT_EQ(added.size(), 1u) << c.name;
    } else if (c.name == "dangling.svg") {
      EXPECT_EQ(added, std::vector<std::string>{"made-by-link.svg"});
    } else {
      // Reached by the refusals and by writes over an existing file: neither may add a name to the
      // folder.
      EXPECT_TRUE(added.empty()) << c.name << ": " << (added.empty() ? "" : added[0]);
    }
  }
}

// The standard input read from a redirected file counts as an input like any file.
TEST_F(OutputFileTest, AnInputKnownOnlyByItsIdentityIsRefused) {
  const std::optional<PathStatus> status = RealFileSystem().Status(At("walk.msf"));
  ASSERT_TRUE(status.has_value());
  // The list holds this one identity and the path is the file's other name, so a comparison of
  // names would find nothing to refuse.
  const auto refused =
      WriteOutputFile(RealFileSystem(), At("hard-link.msf"), kChart, {status->identity});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure(),
            (Failure<OutputFailure>{OutputFailure::kInput, std::string(kOutputIsInputMessage)}));
  // The same path is accepted once no inputs are given: the refusal came from the list and not
  // from the file having two names.
  EXPECT_TRUE(WriteOutputFile(RealFileSystem(), At("hard-link.msf"), kChart).ok());
  EXPECT_EQ(Slurp(root_ / "hard-link.msf"), kChart);
  EXPECT_EQ(Slurp(root_ / "walk.msf"), kInput);  // the rename split the names
}

// A folder that refuses new files (the superuser ignores modes, so it is simulated at the step
// that creates the temporary file) and a full disk (at the write of the content, and at the
// flush) leave the old file and no temporary file.
TEST_F(OutputFileTest, AFolderThatRefusesFilesOrAFullDiskLeavesTheOldFile) {
  const struct {
    ReplaceStep step;
    FileError error;
  } cases[] = {
      {ReplaceStep::kCreateTemporary, PermissionDeniedError()},
      {ReplaceStep::kWriteContent, DiskFullError()},
      {ReplaceStep::kFlushToDisk, DiskFullError()},
  };
  for (const auto& c : cases) {
    // The hook fails the one step of this case and lets the others pass. It refers to c, which
    // outlives files because both belong to the same turn of the loop.
    auto files = MakeRealFileSystem([&c](ReplaceStep step) -> FileResult<void> {
      if (step == c.step) return c.error;
      return {};
    });
    const auto before = NamesIn(root_);
    EXPECT_EQ(Told(WriteOutputFile(*files, At("old.svg"), std::string(100000, 'x'), inputs_)),
              Failed(c.error));
    EXPECT_EQ(Slurp(root_ / "old.svg"), "old chart");
    EXPECT_EQ(NamesIn(root_), before);
    // The same failure with no old file: the new name must not appear, not even with part of the
    // content.
    EXPECT_EQ(Told(WriteOutputFile(*files, At("new.svg"), kChart, inputs_)), Failed(c.error));
    EXPECT_FALSE(fs::exists(root_ / "new.svg"));
  }
}

TEST_F(OutputFileTest, AReadOnlyFolderLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes any folder; see the simulated case";
  // Read and execute permission still let old.svg be looked up and read, but without write
  // permission no temporary file can be created beside it.
  fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string message =
      Told(WriteOutputFile(RealFileSystem(), At("old.svg"), kChart, inputs_));
  // Write permission comes back before the checks, as TearDown cannot empty the folder without it.
  fs::permissions(root_, fs::perms::owner_all);
  EXPECT_EQ(message, Failed(PermissionDeniedError()));
  EXPECT_EQ(Slurp(root_ / "old.svg"), "old chart");
}

// A real write that the system stops half way: a file-size limit makes write() fail with EFBIG,
// as a full disk makes it fail with ENOSPC, without privileges or a file system of its own.
TEST_F(OutputFileTest, AWriteTheSystemStopsHalfWayLeavesTheOldFile) {
  const auto before = NamesIn(root_);
  // The statement runs in a child process, because a lowered hard limit cannot be raised again
  // without privileges and would hamper the tests that follow. SIGXFSZ has to be ignored: by
  // default it ends the process before write() can return EFBIG. The content of 100000 bytes is
  // far over the limit of 4096, so the write cannot complete. Exit code 3 stands for the expected
  // message and 4 for any other; _Exit leaves at once, without running destructors or exit
  // handlers.
  EXPECT_EXIT(
      {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message =
            Told(WriteOutputFile(RealFileSystem(), At("old.svg"), std::string(100000, 'x')));
        std::_Exit(message == Failed(FileErrorFromErrno(EFBIG)) ? 3 : 4);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(Slurp(root_ / "old.svg"), "old chart");
  EXPECT_EQ(NamesIn(root_), before);
}

TEST(OutputFileOnTheFake, RefusesWhatIsNoFileAndReportsTheReplacementsFailure) {
  FakeFileSystem files;
  files.AddFile("/robot/walk.msf", kInput);
  files.AddFolder("/robot/charts");
  files.AddOther("/robot/pipe");
  files.AddFile("/robot/locked.svg", "old");
  // locked.svg is a regular file and no input, so it passes the target check and the failure comes
  // from the replacement itself, as kNotWritten.
  files.FailReplacing("/robot/locked.svg", PermissionDeniedError());
  const std::vector<FileIdentity> inputs = {*files.ReadFile("/robot/walk.msf", 100).identity};
  const struct {
    const char* path;
    OutputFailure kind;
    std::string message;
  } refusals[] = {
      {"/robot/walk.msf", OutputFailure::kInput, std::string(kOutputIsInputMessage)},
      {"/robot/charts", OutputFailure::kFolder, std::string(kOutputIsFolderMessage)},
      {"/robot/pipe", OutputFailure::kNotAFile, std::string(kOutputIsNoFileMessage)},
      {"/robot/locked.svg", OutputFailure::kNotWritten, Failed(PermissionDeniedError())},
  };
  for (const auto& c : refusals) {
    const auto written = WriteOutputFile(files, c.path, kChart, inputs);
    ASSERT_FALSE(written.ok()) << c.path;
    // Compares the kind together with the message, whereas the table of disk targets compares
    // messages only.
    EXPECT_EQ(written.failure(), (Failure<OutputFailure>{c.kind, c.message})) << c.path;
  }
  EXPECT_EQ(files.FileContent("/robot/locked.svg"), "old");
  // The folder was refused as a target, yet a new name inside it is accepted.
  EXPECT_TRUE(WriteOutputFile(files, "/robot/charts/walk.svg", kChart, inputs).ok());
  EXPECT_EQ(files.FileContent("/robot/charts/walk.svg"), kChart);
  EXPECT_EQ(files.FileContent("/robot/walk.msf"), kInput);
}

}  // namespace
}  // namespace kanbelogen
