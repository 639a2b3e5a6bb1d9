/*
 * Runs the chooser against real QFileDialogs and checks the title shown and the path returned.
 * Each test first arms AnswerNextDialog and only then calls the chooser, since that call blocks
 * until its dialog closes. The answer therefore runs from a timer inside the dialog's own event
 * loop.
 */
#include "ui/file_chooser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <string>

namespace kanbelogen {
namespace {

/// Answers the next file dialog with answer once it is open, after noting its title.
void AnswerNextDialog(QString& title, std::function<void(QFileDialog&)> answer) {
  // Polls every 5 ms, because the dialog does not exist yet when the timer starts. title is held
  // by reference and must outlive the dialog; the tests pass the fixture's member.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, &title, answer] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    // Stopped before answering, so that one call answers one dialog. deleteLater leaves the timer
    // alive while its own lambda, which holds answer, is still running.
    timer->stop();
    timer->deleteLater();
    title = dialog->windowTitle();
    answer(*dialog);
  });
  timer->start();
}

class QtFileChooserTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // A Japanese name shows that paths survive the conversion between QString and UTF-8 in both
    // directions.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("ロボット")));
  }
  std::string Path(const QString& name) const {
    return QDir(folder.path()).absoluteFilePath(name).toStdString();
  }

  QTemporaryDir folder;
  QtFileChooser chooser;
  QString title;
};

TEST_F(QtFileChooserTest, AFolderChosenComesBackAbsolute) {
  AnswerNextDialog(title, [&](QFileDialog& dialog) {
    dialog.selectFile(QString::fromStdString(Path(QStringLiteral("ロボット"))));
    // The cast is needed because accept is protected in QFileDialog but public in QDialog; the
    // virtual call still reaches the override.
    static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, as the button runs it
  });
  const auto chosen = chooser.ChooseFolder(nullptr, "フォルダを開く", folder.path().toStdString());
  EXPECT_EQ(title, QStringLiteral("フォルダを開く"));
  EXPECT_EQ(chosen, Path(QStringLiteral("ロボット")));
}

TEST_F(QtFileChooserTest, ASaveNameWithoutExtensionGetsMsfInTheStartFolder) {
  AnswerNextDialog(title, [](QFileDialog& dialog) {
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog.nameFilters().first().contains(QStringLiteral("*.msf")));
    dialog.selectFile(QStringLiteral("歩く"));
    static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, as the button runs it
  });
  const auto chosen =
      chooser.ChooseMotionFileToSave(nullptr, "名前を付けて保存", folder.path().toStdString());
  EXPECT_EQ(title, QStringLiteral("名前を付けて保存"));
  EXPECT_EQ(chosen, Path(QStringLiteral("歩く.msf")));
}

TEST_F(QtFileChooserTest, CancelGivesNothing) {
  AnswerNextDialog(title, [](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(chooser.ChooseMotionFileToSave(nullptr, "名前を付けて保存", ""), std::nullopt);
  // The first timer ended with its dialog, so the second dialog needs an answer of its own.
  AnswerNextDialog(title, [](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(chooser.ChooseFolder(nullptr, "フォルダを開く", ""), std::nullopt);
}

}  // namespace
}  // namespace kanbelogen
