// What the user sees in the window when hostile input reaches it: a message quoting a 10 MB line,
// and robot folders on the real disk that hold no robot's files (FIFOs, UTF-16 and NUL bytes,
// huge files, vanished files, 40,000 files, Japanese and shell metacharacters in names). Each
// case states the box shown, if any, and what the controls hold afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "robot/motion_loading.h"
#include "ui/choice_list.h"
#include "ui/main_window.h"
#include "ui/message_service.h"
#include "ui/scripted_message_service.h"

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

// --- A message quoting a 10 MB line -------------------------------------------------------------

/// What the next modal QMessageBox showed before this closed it with OK.
struct SeenBox {
  QString text;
  QString title;
};

/// Closes the next box that opens with OK, after noting what it showed.
void CloseNextBox(SeenBox& seen) {
  QTimer::singleShot(0, [&seen] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      seen = {box->text(), box->windowTitle()};
      box->button(QMessageBox::Ok)->click();
      return;
    }
    ADD_FAILURE() << "no message box opened";
  });
}

// The malformed-line message for a pasted 10 MB line opens at once: the box shows the message's
// first line and the first 1,000 characters of the script line followed by "…", and answers OK.
TEST(HostileMessage, ABoxQuotingA10MegabyteLineShowsItsStartOnly) {
  const std::string line(kTenMegabytes, '9');
  const std::string message = "不適切な文字列を検出0行目 \r\n" + line;
  QtMessageService service;
  SeenBox seen;
  CloseNextBox(seen);
  EXPECT_TRUE(service.ShowMessage(nullptr, message, MessageButtons::kOk, "エラー"));
  EXPECT_EQ(seen.title, QString::fromUtf8("エラー"));
  EXPECT_EQ(seen.text, QString::fromUtf8("不適切な文字列を検出0行目 \n") +
                           QString(1000, QChar('9')) + QChar(0x2026));
}

// Short lines, Japanese included, are shown whole.
TEST(HostileMessage, ABoxShowsLinesOfUpTo1000CharactersWhole) {
  const std::string line = std::string(997, 'x') + "ロボ";
  QtMessageService service;
  SeenBox seen;
  CloseNextBox(seen);
  service.ShowMessage(nullptr, "一行目\r\n" + line, MessageButtons::kOk, "");
  EXPECT_EQ(seen.title, QString::fromUtf8("Kanbelogen"));
  EXPECT_EQ(seen.text, QString::fromUtf8("一行目\n") + QString::fromStdString(line));
}

// --- Robot folders dropped onto the window ------------------------------------------------------

std::string CalibrationIni() {
  std::string ini = "[HomePosition]\r\n";
  for (int channel = 0; channel < 20; ++channel) {
    ini += "M" + std::to_string(channel) + "=90\r\n";
  }
  ini += "[Direction]\r\n";
  for (int channel = 0; channel < 20; ++channel) ini += "M" + std::to_string(channel) + "=+\r\n";
  return ini;
}

class HostileDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kanbelogen-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    window_.SetMotionText("typed\r\n");
    window_.SetResultText("result\r\n");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  void Drop(const std::string& path) {
    window_.TakeInDroppedFolder(QStringList{QString::fromStdString(path)});
  }

  std::vector<std::string> ListEntries() const {
    const auto* combo = window_.findChild<QComboBox*>(QStringLiteral("motionList"));
    std::vector<std::string> entries;
    for (int k = 0; k < combo->count(); ++k) entries.push_back(combo->itemText(k).toStdString());
    return entries;
  }

  fs::path root_;
  ScriptedMessageService messages_;
  MainWindow window_{messages_};
};

// A FIFO named like a motion file, dropped instead of a folder: the user sees
// "有効なフォルダを指定してください。" titled "エラー" (the drop never waits on the FIFO), the list
// is empty and both text boxes keep their text.
TEST_F(HostileDrop, AFifoDroppedShowsTheFolderMessageAndChangesNoText) {
  ASSERT_EQ(::mkfifo(Path("x.msf").c_str(), 0600), 0);
  Drop(Path("x.msf"));
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text, "有効なフォルダを指定してください。");
  EXPECT_EQ(messages_.shown()[0].title, "エラー");
  EXPECT_TRUE(ListEntries().empty());
  EXPECT_EQ(window_.MotionText(), "typed\r\n");
  EXPECT_EQ(window_.ResultText(), "result\r\n");
}

// Japanese and shell metacharacters in names: the motion list shows the names exactly, the first
// motion file loads, no box opens and the result stays.
TEST_F(HostileDrop, JapaneseAndShellMetacharacterNamesShowExactly) {
  const std::string folder = "ロボット $(touch pwned) `id` ; & | 'q' \"dq\"";
  fs::create_directory(Path(folder));
  Write(folder + "/設定.ini", CalibrationIni());
  Write(folder + "/お辞儀 & $PATH.msf", "0+1\r\n");
  Write(folder + "/歩く; ls |.msf", "0+2\r\n");
  Drop(Path(folder));
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_EQ(ListEntries(), (std::vector<std::string>{"お辞儀 & $PATH.msf", "歩く; ls |.msf"}));
  EXPECT_EQ(window_.MotionText(), "0+1\r\n");
  EXPECT_EQ(window_.ResultText(), "result\r\n");
  EXPECT_FALSE(fs::exists(Path(folder + "/pwned")));
}

// A UTF-16 motion file with NUL bytes: it reads as Shift-JIS, and the motion box shows its NULs and
// line halves as they are, without a box; converting it ignores those lines.
TEST_F(HostileDrop, AUtf16MotionFileShowsAsShiftJisWithItsNuls) {
  Write("robot.ini", CalibrationIni());
  Write("wave.msf", std::string_view("\xFF\xFE"
                                     "0\0+\0"
                                     "1\0\r\0\n\0",
                                     12));
  Drop(root_.string());
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_EQ(window_.MotionText(), std::string("\xEF\xBF\xBD\xEF\xBF\xBD"
                                              "0\0+\0"
                                              "1\0\r\n\0\r\n\0\r\n",
                                              20));
  window_.Convert(ConversionMode::kWired);
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_EQ(window_.ResultText(), "");
}

// A 10 MB single-line motion file: the user sees the load failure with its plain description,
// titled "Kanbelogen", and an empty motion box.
TEST_F(HostileDrop, A10MegabyteMotionFileShowsTheTooLargeFailure) {
  Write("robot.ini", CalibrationIni());
  Write("big.msf", std::string(kTenMegabytes, '0'));
  Drop(root_.string());
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].text,
            "下記のエラーが発生しました。\r\n" + MotionFileTooLargeError().message);
  EXPECT_EQ(messages_.shown()[0].title, "Kanbelogen");
  EXPECT_EQ(ListEntries(), std::vector<std::string>{"big.msf"});
  EXPECT_EQ(window_.MotionText(), "");
}

// A motion file deleted after the listing: choosing it empties the motion box without a box.
TEST_F(HostileDrop, AMotionFileDeletedAfterTheListingEmptiesTheBox) {
  Write("robot.ini", CalibrationIni());
  Write("a.msf", "0+1\r\n");
  Write("b.msf", "0+2\r\n");
  Drop(root_.string());
  ASSERT_EQ(window_.MotionText(), "0+1\r\n");
  fs::remove(Path("b.msf"));
  window_.findChild<ChoiceList*>(QStringLiteral("motionList"))->Select(1);
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_EQ(window_.MotionText(), "");
  EXPECT_EQ(ListEntries(), (std::vector<std::string>{"a.msf", "b.msf"}));
}

// A folder of 40,000 motion files: the motion list lists every one in name order and the first
// loads.
TEST_F(HostileDrop, AFolderOf40000FilesFillsTheList) {
  Write("robot.ini", CalibrationIni());
  for (int file = 0; file < 40000; ++file) {
    std::ofstream(Path("m" + std::to_string(100000 + file) + ".msf")) << "0+1";
  }
  Drop(root_.string());
  EXPECT_TRUE(messages_.shown().empty());
  const std::vector<std::string> entries = ListEntries();
  ASSERT_EQ(entries.size(), 40000u);
  EXPECT_EQ(entries.front(), "m100000.msf");
  EXPECT_EQ(entries.back(), "m139999.msf");
  EXPECT_EQ(window_.MotionText(), "0+1\r\n");
}

}  // namespace
}  // namespace kanbelogen
