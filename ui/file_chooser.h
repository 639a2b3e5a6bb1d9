#pragma once

#include <optional>
#include <string>

class QWidget;

namespace kanbelogen {

/// The window's file dialogs go through this seam, so that tests answer them. Paths are UTF-8.
class FileChooser {
 public:
  virtual ~FileChooser() = default;

  /// Asks over parent for an existing folder, titled title, starting in startFolder (empty: the
  /// user's home). Returns its absolute path, or std::nullopt when the user cancels.
  virtual std::optional<std::string> ChooseFolder(QWidget* parent, const std::string& title,
                                                  const std::string& startFolder) = 0;

  /// Asks over parent for the name of a motion file to write, titled title, starting at startPath
  /// (a folder, or a file to propose); a name without an extension gets ".msf", and an existing
  /// file is replaced only after the user agrees. Returns its absolute path, or std::nullopt when
  /// the user cancels.
  virtual std::optional<std::string> ChooseMotionFileToSave(QWidget* parent,
                                                            const std::string& title,
                                                            const std::string& startPath) = 0;
};

/// The file dialogs on the screen, as QFileDialog.
class QtFileChooser : public FileChooser {
 public:
  std::optional<std::string> ChooseFolder(QWidget* parent, const std::string& title,
                                          const std::string& startFolder) override;
  std::optional<std::string> ChooseMotionFileToSave(QWidget* parent, const std::string& title,
                                                    const std::string& startPath) override;
};

/// The program's file dialogs on the screen.
FileChooser& ScreenFileChooser();

}  // namespace kanbelogen
