#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/file_chooser.h"

namespace kanbelogen {

/// A file dialog seam for tests: records every dialog the window opens and answers it from a
/// script, without opening a dialog.
class ScriptedFileChooser : public FileChooser {
 public:
  /// One dialog as the window asked for it.
  struct Asked {
    bool folder = false;  ///< true for the folder chooser, false for the save dialog
    std::string title;
    std::string start;
  };

  /// The answers of the next dialogs, in order (std::nullopt is Cancel); a dialog without a
  /// scripted answer is cancelled.
  void Answer(std::vector<std::optional<std::string>> answers) {
    answers_.assign(answers.begin(), answers.end());
  }

  const std::vector<Asked>& asked() const { return asked_; }

  std::optional<std::string> ChooseFolder(QWidget*, const std::string& title,
                                          const std::string& startFolder) override {
    asked_.push_back({true, title, startFolder});
    return Next();
  }

  std::optional<std::string> ChooseMotionFileToSave(QWidget*, const std::string& title,
                                                    const std::string& startPath) override {
    asked_.push_back({false, title, startPath});
    return Next();
  }

 private:
  std::optional<std::string> Next() {
    if (answers_.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  std::deque<std::optional<std::string>> answers_;
  std::vector<Asked> asked_;
};

}  // namespace kanbelogen
