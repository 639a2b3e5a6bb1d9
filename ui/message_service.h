#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kanbelogen {

/// The title a message box shows when it is given none.
inline constexpr std::string_view kApplicationTitle = "Kanbelogen";

/// The buttons of a message box.
enum class MessageButtons {
  kOk,        ///< one OK button
  kOkCancel,  ///< OK and Cancel, OK as the default
};

/// Every modal box of the window goes through this seam, so that tests answer them.
class MessageService {
 public:
  virtual ~MessageService() = default;

  /// Shows a modal box over parent with text (UTF-8, lines separated by CR LF), the buttons and
  /// title, no icon; an empty title shows kApplicationTitle. Returns once the box is closed:
  /// true when the answer was OK, false for Cancel or a box dismissed otherwise.
  virtual bool ShowMessage(QWidget* parent, const std::string& text, MessageButtons buttons,
                           const std::string& title) = 0;

  /// Shows a modal box over parent with text, title and one OK button, no icon, as ShowMessage
  /// does, whose 詳細 button shows details (UTF-8, lines separated by CR LF), such as the last
  /// lines a program wrote. Returns once the box is closed.
  virtual void ShowMessageWithDetails(QWidget* parent, const std::string& text,
                                      const std::string& title, const std::string& details) = 0;

  /// Shows a modal notice over parent with text, title and one OK button, no icon, that closes
  /// itself after seconds unless the user closes it first. Returns once it is closed.
  virtual void ShowNotice(QWidget* parent, const std::string& text, int seconds,
                          const std::string& title) = 0;

  /// Asks a modal question over parent with text and title, no icon, and one button for each of
  /// answers (UTF-8), in that order; the first is the default and the last (Cancel) the answer
  /// of Escape and of a box closed otherwise. Returns the position of the answer.
  virtual int Ask(QWidget* parent, const std::string& text, const std::string& title,
                  const std::vector<std::string>& answers) = 0;
};

/// The message boxes on the screen, as QMessageBox.
class QtMessageService : public MessageService {
 public:
  /// How long a notice of the given seconds stays open.
  using NoticeTime = std::function<std::chrono::milliseconds(int seconds)>;

  /// A notice stays open for its seconds in real time, or for what noticeTime says.
  explicit QtMessageService(NoticeTime noticeTime = {});

  bool ShowMessage(QWidget* parent, const std::string& text, MessageButtons buttons,
                   const std::string& title) override;
  void ShowMessageWithDetails(QWidget* parent, const std::string& text, const std::string& title,
                              const std::string& details) override;
  void ShowNotice(QWidget* parent, const std::string& text, int seconds,
                  const std::string& title) override;
  int Ask(QWidget* parent, const std::string& text, const std::string& title,
          const std::vector<std::string>& answers) override;

 private:
  NoticeTime noticeTime_;
};

}  // namespace kanbelogen
