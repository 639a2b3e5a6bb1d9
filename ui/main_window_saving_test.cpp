// Saving a motion from the window on real files, with what other programs and users do to them
// between the load and the save: a file changed, a symbolic link swapped in, hard links, another
// owner, extended attributes, a read-only file, and a name that is not UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/calibration.h"
#include "robot/code_page.h"
#include "robot/disk_file_for_test.h"
#include "robot/file_system.h"
#include "ui/choice_list.h"
#include "ui/main_window.h"
#include "ui/motion_box.h"
#include "ui/robot_folder_for_test.h"
#include "ui/scripted_file_chooser.h"
#include "ui/scripted_message_service.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

struct stat StatusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status;
}

// count numbered pose lines, CR LF after each, starting at first.
std::string Lines(int first, int count) {
  std::string text;
  for (int line = first; line < first + count; ++line) {
    text += std::to_string(line % 20) + "+" + std::to_string(line % 90) + "\r\n";
  }
  return text;
}

// A robot folder of its own on the disk, and the window that edits its motions.
class MainWindowSavingTest : public testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "kanbelogen-saving-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directory(root_ / "robot");
    Spit(root_ / "robot" / "robot.ini", CalibrationIni(EveryChannelAt("90")));
    window_ = std::make_unique<MainWindow>(messages_, RealFileSystem(), chooser_);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    std::error_code ignored;
    fs::permissions(root_ / "robot", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  fs::path Robot(const std::string& name) const { return root_ / "robot" / name; }

  /// Opens the motion file as the command line opens it, and types text at the end of it.
  void OpenAndEdit(const fs::path& path, const QString& typed) {
    window_->OpenPath(path.string());
    ASSERT_EQ(window_->MotionFile(), path.string());
    auto* box = window_->findChild<MotionBox*>(QStringLiteral("motionBox"));
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, typed);
    ASSERT_TRUE(window_->MotionEdited());
  }

  void PressSave() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }

  fs::path root_;
  ScriptedMessageService messages_;
  ScriptedFileChooser chooser_;
  std::unique_ptr<MainWindow> window_;
};

// Another program grew the file from 100 to 400 lines after it was loaded. Ctrl+S asks; loading
// it again and saving keeps every line the other program wrote.
TEST_F(MainWindowSavingTest, AFileAnotherProgramChangedIsNotMergedWithTheEdits) {
  Spit(Robot("walk.msf"), Lines(0, 100));
  OpenAndEdit(Robot("walk.msf"), QStringLiteral("S5"));
  const std::string theirs = Lines(0, 100) + Lines(100, 300);
  Spit(Robot("walk.msf"), theirs);

  messages_.AnswerQuestions({1});  // 読み込み直す
  PressSave();
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "「walk.msf」は他のプログラムで変更されています。");
  EXPECT_TRUE(Slurp(Robot("walk.msf")) == theirs);
  EXPECT_TRUE(window_->MotionText() == Lines(0, 256));

  auto* box = window_->findChild<MotionBox*>(QStringLiteral("motionBox"));
  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, QStringLiteral("E"));
  PressSave();
  EXPECT_EQ(messages_.shown().size(), 1u);
  EXPECT_TRUE(Slurp(Robot("walk.msf")) == Lines(0, 256) + "E\r\n" + Lines(256, 144));
}

// The motion file replaced by a symbolic link to a private file elsewhere: the save refuses, and
// neither the link nor the file it names is touched. A file that was a link when it was loaded
// is written through it as before.
TEST_F(MainWindowSavingTest, ALinkSwappedInAfterTheLoadIsRefused) {
  Spit(Robot("walk.msf"), Lines(0, 3));
  Spit(root_ / "secret", "private\n");
  fs::permissions(root_ / "secret", fs::perms::owner_read | fs::perms::owner_write);
  OpenAndEdit(Robot("walk.msf"), QStringLiteral("S5"));
  fs::remove(Robot("walk.msf"));
  fs::create_symlink(root_ / "secret", Robot("walk.msf"));

  PressSave();
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text,
            "「walk.msf」は読み込んだときと別のファイルを指しているため、保存しませんでした。");
  EXPECT_EQ(messages_.shown()[0].title, "エラー");
  EXPECT_EQ(Slurp(root_ / "secret"), "private\n");
  EXPECT_TRUE(fs::is_symlink(Robot("walk.msf")));
  EXPECT_TRUE(window_->MotionEdited());

  fs::create_directory(root_ / "shared");
  Spit(root_ / "shared" / "bow.msf", Lines(0, 2));
  fs::create_symlink(root_ / "shared" / "bow.msf", Robot("bow.msf"));
  messages_.AnswerQuestions({1});  // 破棄 at the question before the load
  OpenAndEdit(Robot("bow.msf"), QStringLiteral("S5"));
  PressSave();
  EXPECT_EQ(Slurp(root_ / "shared" / "bow.msf"), Lines(0, 2) + "S5\r\n");
  EXPECT_TRUE(fs::is_symlink(Robot("bow.msf")));
}

// A file with a second name (a hard link) stays one file: both names show the save, and it keeps
// its mode.
TEST_F(MainWindowSavingTest, AHardLinkedFileStaysOneFileUnderBothNames) {
  Spit(Robot("walk.msf"), Lines(0, 3));
  fs::permissions(Robot("walk.msf"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_hard_link(Robot("walk.msf"), root_ / "backup.msf");
  const ino_t inode = StatusOf(Robot("walk.msf")).st_ino;
  OpenAndEdit(Robot("walk.msf"), QStringLiteral("S5"));
  PressSave();
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_EQ(Slurp(root_ / "backup.msf"), Lines(0, 3) + "S5\r\n");
  const struct stat after = StatusOf(Robot("walk.msf"));
  EXPECT_EQ(after.st_ino, inode);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

struct NamesCase {
  const char* name;
  bool hardLinked;
};

class MainWindowSavingKeeps : public MainWindowSavingTest,
                              public testing::WithParamInterface<NamesCase> {
 public:
  void LinkIfAsked() {
    if (GetParam().hardLinked) fs::create_hard_link(Robot("walk.msf"), root_ / "backup.msf");
  }
  void ExpectSaved() {
    EXPECT_TRUE(messages_.shown().empty());
    EXPECT_EQ(Slurp(Robot("walk.msf")), Lines(0, 3) + "S5\r\n");
    if (GetParam().hardLinked) {
      EXPECT_EQ(Slurp(root_ / "backup.msf"), Lines(0, 3) + "S5\r\n");
    }
  }
};

// Written in place (a hard-linked file) or replaced by a new file, the saved file keeps its owner
// and group.
TEST_P(MainWindowSavingKeeps, TheOwnerAndGroupOfAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another owner";
  Spit(Robot("walk.msf"), Lines(0, 3));
  ASSERT_EQ(::chown(Robot("walk.msf").c_str(), 4321, 8765), 0);
  LinkIfAsked();
  OpenAndEdit(Robot("walk.msf"), QStringLiteral("S5"));
  PressSave();
  ExpectSaved();
  const struct stat after = StatusOf(Robot("walk.msf"));
  EXPECT_EQ(after.st_uid, 4321u);
  EXPECT_EQ(after.st_gid, 8765u);
}

TEST_P(MainWindowSavingKeeps, AnExtendedAttribute) {
  Spit(Robot("walk.msf"), Lines(0, 3));
  const std::string note = "右腕";
  if (::setxattr(Robot("walk.msf").c_str(), "user.kanbelogen.note", note.data(), note.size(), 0) !=
      0) {
    GTEST_SKIP() << "the test folder's file system holds no extended attributes";
  }
  LinkIfAsked();
  OpenAndEdit(Robot("walk.msf"), QStringLiteral("S5"));
  PressSave();
  ExpectSaved();
  char value[64];
  const ssize_t size =
      ::getxattr(Robot("walk.msf").c_str(), "user.kanbelogen.note", value, sizeof value);
  ASSERT_GE(size, 0);
  EXPECT_EQ(std::string(value, static_cast<std::size_t>(size)), note);
}

INSTANTIATE_TEST_SUITE_P(Names, MainWindowSavingKeeps,
                         testing::Values(NamesCase{"HardLinked", true},
                                         NamesCase{"OneName", false}),
                         [](const testing::TestParamInfo<NamesCase>& info) {
                           return std::string(info.param.name);
                         });

// A file the user made read-only (0444) is not replaced, even by the superuser; the window says
// so and saves under another name when asked.
TEST_F(MainWindowSavingTest, AReadOnlyFileIsNotReplaced) {
  Spit(Robot("walk.msf"), Lines(0, 3));
  fs::permissions(Robot("walk.msf"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ino_t inode = StatusOf(Robot("walk.msf")).st_ino;
  OpenAndEdit(Robot("walk.msf"), QStringLiteral("S5"));
  messages_.AnswerQuestions({0});  // 名前を付けて保存…
  chooser_.Answer({Robot("walk2.msf").string()});
  PressSave();
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text,
            "「walk.msf」は読み取り専用のため、上書きできません。\r\n名前を付けて保存しますか？");
  EXPECT_EQ(Slurp(Robot("walk.msf")), Lines(0, 3));
  const struct stat after = StatusOf(Robot("walk.msf"));
  EXPECT_EQ(after.st_ino, inode);
  EXPECT_EQ(after.st_mode & 07777, 0444u);
  EXPECT_EQ(Slurp(Robot("walk2.msf")), Lines(0, 3) + "S5\r\n");
  EXPECT_EQ(window_->MotionFile(), Robot("walk2.msf").string());
}

// A name of Shift-JIS bytes, as Japanese archives hold them: opened from the command line and
// from the list, shown in Japanese, and saved back under the very same bytes.
TEST_F(MainWindowSavingTest, AShiftJisNameOpensAndSavesUnderItsOwnBytes) {
  const std::string name = "\x82\xA8\x82\xB6\x82\xAC.msf";  // おじぎ.msf
  ASSERT_FALSE(IsValidUtf8(name));
  Spit(Robot(name), Lines(0, 3));
  const std::vector<std::string> names = NamesIn(root_ / "robot");

  OpenAndEdit(Robot(name), QStringLiteral("S5"));
  auto* list = window_->findChild<ChoiceList*>(QStringLiteral("motionList"));
  EXPECT_EQ(list->currentText(), QStringLiteral("おじぎ.msf"));
  PressSave();
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_EQ(Slurp(Robot(name)), Lines(0, 3) + "S5\r\n");
  EXPECT_EQ(NamesIn(root_ / "robot"), names);
  EXPECT_EQ(window_->windowHandle()->title(),
            QStringLiteral("Kanbelo Arduino Converter - 「おじぎ.msf」を保存しました"));

  Spit(Robot("aaa.msf"), Lines(0, 1));
  window_->TakeInDroppedFolder({QString::fromStdString((root_ / "robot").string())});
  ASSERT_EQ(list->Count(), 2);
  list->Select(1);
  EXPECT_EQ(window_->MotionFile(), Robot(name).string());
  EXPECT_EQ(window_->MotionText(), Lines(0, 3) + "S5\r\n");
}

}  // namespace
}  // namespace kanbelogen
