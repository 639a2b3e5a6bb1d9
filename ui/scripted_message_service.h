#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/message_service.h"

namespace kanbelogen {

/// A message seam for tests: records every box the window shows and answers it from a script,
/// without opening a dialog.
class ScriptedMessageService : public MessageService {
 public:
  /// One box as the window asked for it.
  struct Shown {
    bool notice = false;  ///< true for a self-closing notice
    std::string text;
    std::string title;
    MessageButtons buttons = MessageButtons::kOk;
    int seconds = 0;                   ///< the notice's time
    std::vector<std::string> choices;  ///< a question's answers, in order
    std::string details;               ///< what its 詳細 shows; empty for none
  };

  /// The answers of the next boxes, in order (true is OK); a box without a scripted answer is
  /// answered OK.
  void Answer(std::vector<bool> answers) { answers_.assign(answers.begin(), answers.end()); }

  /// Runs while each box is open, after it is recorded: the window's state as the user sees it.
  void WhileOpen(std::function<void(const Shown&)> action) { whileOpen_ = std::move(action); }

  /// The answers of the next questions (Ask), as positions in their answers, in order; a
  /// question without a scripted answer is answered with its last answer (Cancel).
  void AnswerQuestions(std::vector<int> answers) {
    questionAnswers_.assign(answers.begin(), answers.end());
  }

  const std::vector<Shown>& shown() const { return shown_; }

  bool ShowMessage(QWidget*, const std::string& text, MessageButtons buttons,
                   const std::string& title) override {
    shown_.push_back({false, text, title, buttons, 0, {}, {}});
    if (whileOpen_) whileOpen_(shown_.back());
    if (answers_.empty()) return true;
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  void ShowMessageWithDetails(QWidget*, const std::string& text, const std::string& title,
                              const std::string& details) override {
    shown_.push_back({false, text, title, MessageButtons::kOk, 0, {}, details});
    if (whileOpen_) whileOpen_(shown_.back());
    if (!answers_.empty()) answers_.pop_front();
  }

  void ShowNotice(QWidget*, const std::string& text, int seconds,
                  const std::string& title) override {
    shown_.push_back({true, text, title, MessageButtons::kOk, seconds, {}, {}});
    if (whileOpen_) whileOpen_(shown_.back());
  }

  int Ask(QWidget*, const std::string& text, const std::string& title,
          const std::vector<std::string>& answers) override {
    shown_.push_back({false, text, title, MessageButtons::kOk, 0, answers, {}});
    if (whileOpen_) whileOpen_(shown_.back());
    if (questionAnswers_.empty()) return static_cast<int>(answers.size()) - 1;
    const int answer = questionAnswers_.front();
    questionAnswers_.pop_front();
    return answer;
  }

 private:
  std::deque<bool> answers_;
  std::deque<int> questionAnswers_;
  std::function<void(const Shown&)> whileOpen_;
  std::vector<Shown> shown_;
};

}  // namespace kanbelogen
