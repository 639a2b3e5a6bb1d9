/*
 * Asks for a folder or a save path through QFileDialog and turns the answer into an absolute path
 * or std::nullopt. Both methods take their starting place from StartIn and pass the answer through
 * Chosen. ScreenFileChooser hands the same instance to every caller.
 */
#include "ui/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace kanbelogen {
namespace {

/// The filter of the save dialog: motion files first, then every file.
constexpr char kMotionFileFilter[] = "モーションスクリプト (*.msf);;すべてのファイル (*)";

QString StartIn(const std::string& path) {
  return path.empty() ? QDir::homePath() : QString::fromStdString(path);
}

std::optional<std::string> Chosen(const QString& path) {
  // getExistingDirectory reports a cancel as an empty path, which must not reach absoluteFilePath.
  if (path.isEmpty()) return std::nullopt;
  return QFileInfo(path).absoluteFilePath().toStdString();
}

}  // namespace

std::optional<std::string> QtFileChooser::ChooseFolder(QWidget* parent, const std::string& title,
                                                       const std::string& startFolder) {
  return Chosen(QFileDialog::getExistingDirectory(parent, QString::fromStdString(title),
                                                  StartIn(startFolder), QFileDialog::ShowDirsOnly));
}

std::optional<std::string> QtFileChooser::ChooseMotionFileToSave(QWidget* parent,
                                                                 const std::string& title,
                                                                 const std::string& startPath) {
  QFileDialog dialog(parent, QString::fromStdString(title), StartIn(startPath),
                     QString::fromUtf8(kMotionFileFilter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Completes a typed "walk" to "walk.msf"; a name that already has an extension keeps it.
  dialog.setDefaultSuffix(QStringLiteral("msf"));
  // An empty startPath becomes the home folder here, which is no file, so nothing is preselected.
  if (QFileInfo(StartIn(startPath)).isFile()) dialog.selectFile(StartIn(startPath));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Chosen(dialog.selectedFiles().constFirst());
}

FileChooser& ScreenFileChooser() {
  // Built on the first call and kept until the program exits, so callers may hold the reference.
  static QtFileChooser chooser;
  return chooser;
}

}  // namespace kanbelogen
