#include "ui/main_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <string>
#include <vector>

#include "preview/preview_launcher.h"
#include "robot/folder_intake.h"
#include "robot/motion_loading.h"
#include "ui/choice_list.h"
#include "ui/drop_target_label.h"
#include "ui/message_service.h"
#include "ui/shown_text.h"
#include "ui/sketch_commands.h"
#include "ui/text_box.h"
#include "ui/window_font.h"
#include "ui/window_icon.h"

namespace kanbelogen {
namespace {

/// A control's place in the client area, in twips.
struct TwipRect {
  int left;
  int top;
  int width;
  int height;
};

constexpr TwipRect kResultBoxPlace{120, 120, 6435, 7035};
constexpr TwipRect kDropTargetPlace{7080, 120, 4935, 675};
constexpr TwipRect kMotionListCaptionPlace{7080, 900, 1815, 195};
constexpr TwipRect kMotionListPlace{8820, 840, 3195, 300};
constexpr TwipRect kMotionBoxPlace{7080, 1200, 4935, 5955};
constexpr TwipRect kArrowLabelPlace{6600, 4080, 435, 435};
constexpr TwipRect kExitButtonPlace{60, 7260, 1215, 495};
constexpr TwipRect kCopyButtonPlace{2400, 7260, 2355, 495};
constexpr TwipRect kClearButtonPlace{5340, 7260, 1215, 495};
constexpr std::array<TwipRect, 2> kConvertButtonPlaces{
    {{7380, 7260, 2055, 495}, {9720, 7260, 2055, 495}}};

const QColor kDropTargetColor(192, 255, 192);

void Place(QWidget& control, const TwipRect& twips) {
  control.setGeometry(twips.left / kTwipsPerPixel, twips.top / kTwipsPerPixel,
                      twips.width / kTwipsPerPixel, twips.height / kTwipsPerPixel);
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* text, const TwipRect& at) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  Place(*button, at);
  return button;
}

QPlainTextEdit* NewTextBox(QWidget* parent, const char* name, const TwipRect& at) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  SetUpTextBox(*box);
  Place(*box, at);
  return box;
}

}  // namespace

MainWindow::MainWindow(MessageService& messages, QWidget* parent)
    : MainWindow(messages, RealFileSystem(), parent) {}

MainWindow::MainWindow(MessageService& messages, FileSystem& fileSystem, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages),
      fileSystem_(fileSystem) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  setWindowIcon(WindowIcon());
  setFixedSize(kClientWidth, kClientHeight);
  setFont(GothicFont(9));
  setAcceptDrops(false);
  CreateControls();
  preview_ = new PreviewLauncher(this);
  sketch_ = new SketchCommands(this, messages_, fileSystem_);
  AddContextMenu(*resultBox_);
  AddContextMenu(*motionBox_);
  preview_->FollowMotionBox(*motionBox_, [this] { return MotionText(); });
  SetTabOrder();
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
  resultBox_ = NewTextBox(this, "resultBox", kResultBoxPlace);

  dropTarget_ = new DropTargetLabel(this);
  dropTarget_->setObjectName(QStringLiteral("dropTarget"));
  QPalette dropPalette = dropTarget_->palette();
  dropPalette.setColor(QPalette::Window, kDropTargetColor);
  dropPalette.setColor(QPalette::WindowText, Qt::black);
  dropTarget_->setPalette(dropPalette);
  dropTarget_->setAutoFillBackground(true);
  dropTarget_->setText(ToShownText(kDropPrompt));
  Place(*dropTarget_, kDropTargetPlace);
  connect(dropTarget_, &DropTargetLabel::PathsDropped, this, &MainWindow::TakeInDroppedFolder);

  motionListCaption_ = new QLabel(QStringLiteral("msfファイルの選択："), this);
  motionListCaption_->setObjectName(QStringLiteral("motionListCaption"));
  motionListCaption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(*motionListCaption_, kMotionListCaptionPlace);

  // Created after its caption so that it lies above the end of the caption it overlaps.
  motionList_ = new ChoiceList(this);
  motionList_->setObjectName(QStringLiteral("motionList"));
  Place(*motionList_, kMotionListPlace);
  connect(motionList_, &ChoiceList::Chosen, this, &MainWindow::LoadChosenMotion);

  motionBox_ = NewTextBox(this, "motionBox", kMotionBoxPlace);

  arrowLabel_ = new QLabel(QStringLiteral("←"), this);
  arrowLabel_->setObjectName(QStringLiteral("arrowLabel"));
  arrowLabel_->setFont(GothicFont(18, true));
  arrowLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(*arrowLabel_, kArrowLabelPlace);

  exitButton_ = NewButton(this, "exitButton", "終了", kExitButtonPlace);
  connect(exitButton_, &QPushButton::clicked, this, &MainWindow::Exit);
  copyButton_ = NewButton(this, "copyButton", "クリップボードにコピー", kCopyButtonPlace);
  connect(copyButton_, &QPushButton::clicked, this, &MainWindow::CopyResult);
  clearButton_ = NewButton(this, "clearButton", "消去", kClearButtonPlace);
  connect(clearButton_, &QPushButton::clicked, this, &MainWindow::ClearResult);
  const std::array<const char*, 2> convertNames{"wiredConvertButton", "wirelessConvertButton"};
  const std::array<const char*, 2> convertTexts{"有線モードで変換", "無線モードで変換"};
  const std::array<ConversionMode, 2> convertModes{ConversionMode::kWired,
                                                   ConversionMode::kWireless};
  for (std::size_t at = 0; at < 2; ++at) {
    convertButtons_[at] =
        NewButton(this, convertNames[at], convertTexts[at], kConvertButtonPlaces[at]);
    const ConversionMode mode = convertModes[at];
    connect(convertButtons_[at], &QPushButton::clicked, this, [this, mode] { Convert(mode); });
  }
}

void MainWindow::SetTabOrder() {
  const std::array<QWidget*, 8> order{motionList_,        copyButton_,        clearButton_,
                                      convertButtons_[0], convertButtons_[1], resultBox_,
                                      motionBox_,         exitButton_};
  for (std::size_t at = 0; at + 1 < order.size(); ++at) setTabOrder(order[at], order[at + 1]);
  motionList_->setFocus();
}

std::string MainWindow::MotionText() const {
  return ReadTextBox(*motionBox_);
}
std::string MainWindow::ResultText() const {
  return ReadTextBox(*resultBox_);
}
void MainWindow::SetMotionText(const std::string& text) {
  SetTextBox(*motionBox_, text);
}
void MainWindow::SetResultText(const std::string& text) {
  SetTextBox(*resultBox_, text);
}

void MainWindow::ShowMessage(const std::string& text, const std::string& title) {
  messages_.ShowMessage(this, text, MessageButtons::kOk, title);
}

void MainWindow::Convert(ConversionMode mode) {
  const std::string script = MotionText();
  const ConversionResult result = ConvertMotion(script, calibration_, mode);
  preview_->Remember(script, result, PreviewTitle(script, motionList_->currentText()));
  sketch_->Remember(script, calibration_, mode, result, motionList_->currentText());
  SetResultText(result.resultText);
  if (!result.failure) return;
  ShowMessage(result.failure->message, kErrorTitle);
  SelectMotionLine(result.failure->lineIndex);
}

void MainWindow::AddContextMenu(QPlainTextEdit& box) {
  box.setContextMenuPolicy(Qt::CustomContextMenu);
  QPlainTextEdit* target = &box;
  connect(target, &QWidget::customContextMenuRequested, this, [this, target](const QPoint& at) {
    const std::unique_ptr<QMenu> menu(target->createStandardContextMenu(at));
    sketch_->AddToMenu(*menu);
    preview_->AddToMenu(*menu);
    menu->exec(target->viewport()->mapToGlobal(at));
  });
}

void MainWindow::SelectMotionLine(int lineIndex) {
  const QTextBlock block = motionBox_->document()->findBlockByNumber(lineIndex);
  if (!block.isValid()) return;
  // The cursor stands at the start of the line so that the line's beginning scrolls into view.
  QTextCursor cursor(motionBox_->document());
  cursor.setPosition(block.position() + block.length() - 1);
  cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
  motionBox_->setTextCursor(cursor);
  motionBox_->ensureCursorVisible();
  motionBox_->setFocus();
}

void MainWindow::ClearResult() {
  SetResultText(std::string());
}

void MainWindow::CopyResult() {
  const std::string result = ResultText();
  if (result.empty()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(QString::fromStdString(result));
  messages_.ShowNotice(this, kCopiedNotice, kCopiedNoticeSeconds, kCopiedNoticeTitle);
}

void MainWindow::Exit() {
  if (!ResultText().empty() &&
      !messages_.ShowMessage(this, kExitQuestion, MessageButtons::kOkCancel, kExitQuestionTitle)) {
    return;
  }
  close();
}

void MainWindow::TakeInDroppedFolder(const QStringList& paths) {
  raise();
  activateWindow();
  std::vector<std::string> droppedPaths;
  droppedPaths.reserve(static_cast<std::size_t>(paths.size()));
  for (const QString& path : paths) droppedPaths.push_back(path.toStdString());
  FolderIntake intake = TakeInRobotFolder(droppedPaths, calibration_, fileSystem_);
  calibration_ = std::move(intake.calibration);
  motions_ = std::move(intake.motions);
  if (intake.listKept) return;
  motionList_->Clear();
  for (const MotionEntry& motion : motions_) motionList_->Append(motion.name);
  if (intake.failure) {
    ShowMessage(intake.failure->message, kErrorTitle);
    return;
  }
  // Selecting loads the first motion file; an empty list selects nothing.
  motionList_->Select(0);
}

void MainWindow::LoadChosenMotion(int position) {
  const MotionFileText loaded = ReadListedMotion(motions_, position, fileSystem_);
  SetMotionText(loaded.text);
  if (loaded.error) ShowMessage(LoadFailureMessage(*loaded.error), std::string(kApplicationTitle));
}

}  // namespace kanbelogen
