/*
 * Opens real QMessageBox dialogs through QtMessageService and checks both what they show and what
 * the calls return. A service call blocks in the box's own event loop, so each test first creates
 * a BoxWatcher, whose timer keeps firing inside that loop, finds the open box, copies its look
 * into a SeenBox and then answers it. Once the call has returned, the test compares that copy,
 * because the box itself is gone by then. The two parameterised suites run one question against
 * several ways of closing the box.
 */
#include "ui/message_service.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace kanbelogen {
namespace {

/// What a box looked like while it was open.
struct SeenBox {
  QString text;
  QString title;
  // Information and AutoText are starting values that differ from the NoIcon and PlainText the
  // tests expect, so a box that was never recorded cannot pass for a correct one.
  QMessageBox::Icon icon = QMessageBox::Information;
  Qt::TextFormat format = Qt::AutoText;
  QStringList buttons;
  QString defaultButton;
  QString details;
};

/// Waits for the next modal message box, records it and then runs answer on it.
class BoxWatcher {
 public:
  // Must be constructed before the call that opens the box, since that call does not return until
  // the box is closed. The connection captures this and ends with timer_, a member, so it cannot
  // outlive the watcher.
  explicit BoxWatcher(std::function<void(QMessageBox&)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }

  bool seen() const { return seen_; }
  const SeenBox& box() const { return box_; }

 private:
  void Look() {
    // Null while no modal widget is open, and also when the modal widget is not a message box. In
    // both cases the timer goes on and looks again 5 ms later.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || seen_) return;
    // Set before the answer runs, so one watcher records and answers a single box.
    seen_ = true;
    timer_.stop();
    // Copied before answering: the answer closes the box, which is a local of the service method
    // and is destroyed when that method returns.
    box_.text = box->text();
    box_.title = box->windowTitle();
    box_.icon = box->icon();
    box_.format = box->textFormat();
    for (QAbstractButton* button : box->buttons()) box_.buttons.append(button->text());
    if (box->defaultButton() != nullptr) box_.defaultButton = box->defaultButton()->text();
    box_.details = box->detailedText();
    // An empty answer leaves the box open after recording it, so something else has to close it,
    // such as the notice's own timer.
    if (answer_) answer_(*box);
  }

  std::function<void(QMessageBox&)> answer_;
  QTimer timer_;
  bool seen_ = false;
  SeenBox box_;
};

// The box must have the button which: button() gives null for a standard button that was not
// added, and the click would then go through a null pointer.
void Press(QMessageBox& box, QMessageBox::StandardButton which) {
  box.button(which)->click();
}

TEST(QtMessageService, AnOkBoxShowsItsTextAsWrittenWithoutIcon) {
  QtMessageService service;
  BoxWatcher watcher([](QMessageBox& box) { Press(box, QMessageBox::Ok); });
  const bool answer = service.ShowMessage(nullptr, "不適切な文字列を検出2行目 \r\n<b>0+20,5</b>",
                                          MessageButtons::kOk, "エラー");
  ASSERT_TRUE(watcher.seen());
  EXPECT_TRUE(answer);
  // CR LF in the message arrives as a single line feed, while the space before it and the tags
  // stay as they were passed.
  EXPECT_EQ(watcher.box().text, QStringLiteral("不適切な文字列を検出2行目 \n<b>0+20,5</b>"));
  EXPECT_EQ(watcher.box().format, Qt::PlainText);
  EXPECT_EQ(watcher.box().title, QStringLiteral("エラー"));
  EXPECT_EQ(watcher.box().icon, QMessageBox::NoIcon);
  EXPECT_EQ(watcher.box().buttons.size(), 1);
}

TEST(QtMessageService, ABoxWithoutTitleShowsTheApplicationTitle) {
  QtMessageService service;
  BoxWatcher watcher([](QMessageBox& box) { Press(box, QMessageBox::Ok); });
  service.ShowMessage(nullptr, "下記のエラーが発生しました。", MessageButtons::kOk, "");
  ASSERT_TRUE(watcher.seen());
  EXPECT_EQ(watcher.box().title, "Kanbelogen");
}

TEST(QtMessageService, AFailureBoxKeepsTheProgramsLastLinesUnderItsDetails) {
  QtMessageService service;
  BoxWatcher watcher([](QMessageBox& box) { Press(box, QMessageBox::Ok); });
  service.ShowMessageWithDetails(nullptr, "ボードが応答しません。", "エラー",
                                 "avrdude error: programmer is not responding\r\n"
                                 "avrdude done.  Thank you.");
  ASSERT_TRUE(watcher.seen());
  EXPECT_EQ(watcher.box().text, QStringLiteral("ボードが応答しません。"));
  EXPECT_EQ(watcher.box().title, QStringLiteral("エラー"));
  EXPECT_EQ(watcher.box().icon, QMessageBox::NoIcon);
  EXPECT_EQ(
      watcher.box().details,
      QStringLiteral("avrdude error: programmer is not responding\navrdude done.  Thank you."));
  // Looks for OK among the buttons instead of counting them, because Qt adds a button of its own
  // when a box has detailed text.
  EXPECT_TRUE(watcher.box().buttons.contains(QStringLiteral("OK")));
}

// One way to close the OK/Cancel box and the result ShowMessage must give for it. The name becomes
// part of the test's name, so it must be unique in its suite and made of letters and digits.
struct AnswerCase {
  const char* name;
  std::function<void(QMessageBox&)> answer;
  bool expected;
};

// GoogleTest finds this overload by the argument's type and prints the name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const AnswerCase& answer, std::ostream* out) {
  *out << answer.name;
}

class QtMessageServiceAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(QtMessageServiceAnswers, AnOkCancelBoxTellsWhetherTheAnswerWasOk) {
  QtMessageService service;
  BoxWatcher watcher(GetParam().answer);
  const bool answer =
      service.ShowMessage(nullptr, "変換コードは保存されません。本当に終了してもよろしいですか。",
                          MessageButtons::kOkCancel, "ソフトウェアの終了");
  ASSERT_TRUE(watcher.seen());
  EXPECT_EQ(answer, GetParam().expected);
  EXPECT_EQ(watcher.box().buttons.size(), 2);
  EXPECT_TRUE(watcher.box().buttons.contains(QStringLiteral("キャンセル")));
  EXPECT_EQ(watcher.box().icon, QMessageBox::NoIcon);
  // OK is checked as the default indirectly: of the two buttons the default is not Cancel, and the
  // next check rules out that there is none. The label of OK itself is not compared.
  EXPECT_NE(watcher.box().defaultButton, QStringLiteral("キャンセル"));
  EXPECT_FALSE(watcher.box().defaultButton.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QtMessageServiceAnswers,
    testing::Values(AnswerCase{"Ok", [](QMessageBox& box) { Press(box, QMessageBox::Ok); }, true},
                    AnswerCase{"Cancel", [](QMessageBox& box) { Press(box, QMessageBox::Cancel); },
                               false},
                    AnswerCase{"Dismissed", [](QMessageBox& box) { box.reject(); }, false},
                    AnswerCase{"Escape",
                               [](QMessageBox& box) {
                                 QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                 // Sent straight to the box, so the outcome does not depend on
                                 // which widget has the keyboard focus. sendEvent handles the
                                 // event before it returns, so a local event is enough.
                                 QApplication::sendEvent(&box, &escape);
                               },
                               false}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(QtMessageService, TheNoticeClosesItselfAfterTheTimeTheSeamGives) {
  int askedSeconds = 0;
  // Stands in for real time: the notice asks for 1 second, gets 50 ms and the test need not wait
  // longer.
  QtMessageService service([&](int seconds) {
    askedSeconds = seconds;
    return std::chrono::milliseconds(50);
  });
  BoxWatcher watcher(nullptr);  // nobody answers
  QElapsedTimer clock;
  clock.start();
  service.ShowNotice(nullptr, "変換データをクリップボードにコピーしました。", 1,
                     "インフォメーション");
  // The clock starts before the box opens, so about 50 ms must have passed; 45 leaves a little
  // room for timer rounding.
  EXPECT_GE(clock.elapsed(), 45);
  ASSERT_TRUE(watcher.seen());
  EXPECT_EQ(askedSeconds, 1);
  EXPECT_EQ(watcher.box().text, QStringLiteral("変換データをクリップボードにコピーしました。"));
  EXPECT_EQ(watcher.box().title, QStringLiteral("インフォメーション"));
  EXPECT_EQ(watcher.box().icon, QMessageBox::NoIcon);
  EXPECT_EQ(watcher.box().buttons.size(), 1);
  // No modal box may be left open once the notice has returned.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtMessageService, TheNoticeClosesAtOnceWhenTheUserClosesItFirst) {
  // The notice would stay open for 60 seconds by itself. Returning in under 30 therefore shows
  // that the click closed it, with ample room for a slow machine.
  QtMessageService service([](int) { return std::chrono::milliseconds(60'000); });
  BoxWatcher watcher([](QMessageBox& box) { Press(box, QMessageBox::Ok); });
  QElapsedTimer clock;
  clock.start();
  service.ShowNotice(nullptr, "変換データをクリップボードにコピーしました。", 1,
                     "インフォメーション");
  ASSERT_TRUE(watcher.seen());
  EXPECT_LT(clock.elapsed(), 30'000);
}

// Finds a button by its exact label, for buttons added with a role, which have no standard button
// to ask for. Gives null when no label matches, and the cases below use the result unchecked, so
// their labels must equal the answers passed to Ask.
QAbstractButton* ButtonNamed(QMessageBox& box, const char* text) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == QString::fromUtf8(text)) return button;
  }
  return nullptr;
}

struct QuestionCase {
  const char* name;
  std::function<void(QMessageBox&)> answer;
  int expected;
};

void PrintTo(const QuestionCase& question, std::ostream* out) {
  *out << question.name;
}

class QtMessageServiceQuestions : public testing::TestWithParam<QuestionCase> {};

TEST_P(QtMessageServiceQuestions, AQuestionGivesThePositionOfItsAnswerAndCancelForEscape) {
  QtMessageService service;
  BoxWatcher watcher(GetParam().answer);
  const int answer = service.Ask(nullptr, "「bow.msf」の変更を保存しますか？", "変更の保存",
                                 {"保存", "破棄", "キャンセル"});
  ASSERT_TRUE(watcher.seen());
  EXPECT_EQ(answer, GetParam().expected);
  EXPECT_EQ(watcher.box().text, QStringLiteral("「bow.msf」の変更を保存しますか？"));
  EXPECT_EQ(watcher.box().title, QStringLiteral("変更の保存"));
  EXPECT_EQ(watcher.box().icon, QMessageBox::NoIcon);
  EXPECT_EQ(watcher.box().defaultButton, QStringLiteral("保存"));
  // Both lists are sorted because a box may arrange its buttons by role and platform, not in the
  // order they were added.
  QStringList sorted = watcher.box().buttons;
  sorted.sort();
  QStringList expected{"保存", "破棄", "キャンセル"};
  expected.sort();
  EXPECT_EQ(sorted, expected);
}

// With three answers the positions are 0, 1 and 2. Enter gives the default, 0, and Escape the
// last, 2. For a box dismissed without a clicked button, Ask falls back to the number of answers
// less one, 3 - 1 = 2.
INSTANTIATE_TEST_SUITE_P(
    Answers, QtMessageServiceQuestions,
    testing::Values(
        QuestionCase{"Save", [](QMessageBox& box) { ButtonNamed(box, "保存")->click(); }, 0},
        QuestionCase{"Discard", [](QMessageBox& box) { ButtonNamed(box, "破棄")->click(); }, 1},
        QuestionCase{"Cancel", [](QMessageBox& box) { ButtonNamed(box, "キャンセル")->click(); },
                     2},
        QuestionCase{"Enter",
                     [](QMessageBox& box) {
                       QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                       QApplication::sendEvent(&box, &enter);
                     },
                     0},
        QuestionCase{"Escape",
                     [](QMessageBox& box) {
                       QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                       QApplication::sendEvent(&box, &escape);
                     },
                     2},
        QuestionCase{"Dismissed", [](QMessageBox& box) { box.reject(); }, 2}),
    [](const testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kanbelogen
