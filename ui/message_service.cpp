#include "ui/message_service.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "ui/shown_text.h"

namespace kanbelogen {
namespace {

constexpr char kCancelText[] = "キャンセル";

/// A box without icon whose text is shown as written, never as markup: a script line quoted in
/// a message may hold "<" and "&".
void SetUpBox(QMessageBox& box, const std::string& text, const std::string& title) {
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(WithLongLinesCut(ToShownText(text)));
  box.setWindowTitle(ToShownText(title.empty() ? std::string(kApplicationTitle) : title));
}

/// One OK button, the default, which Escape presses too.
void OkButtonOnly(QMessageBox& box) {
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
}

std::chrono::milliseconds RealTime(int seconds) {
  return std::chrono::seconds(seconds);
}

}  // namespace

QtMessageService::QtMessageService(NoticeTime noticeTime)
    : noticeTime_(noticeTime ? std::move(noticeTime) : NoticeTime(RealTime)) {}

bool QtMessageService::ShowMessage(QWidget* parent, const std::string& text, MessageButtons buttons,
                                   const std::string& title) {
  QMessageBox box(parent);
  SetUpBox(box, text, title);
  if (buttons == MessageButtons::kOkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.button(QMessageBox::Cancel)->setText(QString::fromUtf8(kCancelText));
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
  }
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}

void QtMessageService::ShowMessageWithDetails(QWidget* parent, const std::string& text,
                                              const std::string& title,
                                              const std::string& details) {
  QMessageBox box(parent);
  SetUpBox(box, text, title);
  OkButtonOnly(box);
  // Qt's own button, 「詳細を表示...」 in Japanese, opens the details below the text.
  box.setDetailedText(ToShownText(details));
  box.exec();
}

void QtMessageService::ShowNotice(QWidget* parent, const std::string& text, int seconds,
                                  const std::string& title) {
  QMessageBox box(parent);
  SetUpBox(box, text, title);
  OkButtonOnly(box);
  // The timer belongs to the box: a box the user closed first takes its timer with it.
  QTimer::singleShot(noticeTime_(seconds), &box, [&box] { box.done(QMessageBox::Ok); });
  box.exec();
}

}  // namespace kanbelogen

namespace kanbelogen {

int QtMessageService::Ask(QWidget* parent, const std::string& text, const std::string& title,
                          const std::vector<std::string>& answers) {
  QMessageBox box(parent);
  SetUpBox(box, text, title);
  std::vector<QAbstractButton*> buttons;
  for (std::size_t at = 0; at < answers.size(); ++at) {
    const bool last = at + 1 == answers.size();
    QPushButton* button = box.addButton(QString::fromStdString(answers[at]),
                                        last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    buttons.push_back(button);
    if (at == 0) box.setDefaultButton(button);
    if (last) box.setEscapeButton(button);
  }
  box.exec();
  const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
  if (chosen == buttons.end()) return static_cast<int>(answers.size()) - 1;
  return static_cast<int>(chosen - buttons.begin());
}

}  // namespace kanbelogen
