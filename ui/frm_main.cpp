/*
 * Builds the converter window in code and takes a motion script from a robot folder to the sketch
 * text. A dropped folder yields the calibration and the listed motion files; choosing an entry
 * loads its text into txtMotion, and a conversion button turns that text into txtResult.
 * calibration_ and motions_ carry the outcome of a drop to the later choices and conversions. The
 * script is read from the text box at each conversion, so whatever the user typed or changed there
 * counts.
 */
#include "ui/frm_main.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <vector>

#include "preview/preview_launcher.h"
#include "robot/folder_intake.h"
#include "robot/motion_loading.h"
#include "ui/choice_list.h"
#include "ui/drop_target_label.h"
#include "ui/message_service.h"
#include "ui/shown_text.h"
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

constexpr TwipRect kTxtResult{120, 120, 6435, 7035};
constexpr TwipRect kLblIniFile{7080, 120, 4935, 675};
// Ends at 7080 + 1815 = 8895 twips, 75 twips (5 pixels) beyond the left edge of kCombo1.
constexpr TwipRect kLabel2{7080, 900, 1815, 195};
constexpr TwipRect kCombo1{8820, 840, 3195, 300};
constexpr TwipRect kTxtMotion{7080, 1200, 4935, 5955};
constexpr TwipRect kLabel1{6600, 4080, 435, 435};
constexpr TwipRect kCmdEnd{60, 7260, 1215, 495};
constexpr TwipRect kCmdClipBoard{2400, 7260, 2355, 495};
constexpr TwipRect kCmdClear{5340, 7260, 1215, 495};
constexpr std::array<TwipRect, 2> kCmdChange{{{7380, 7260, 2055, 495}, {9720, 7260, 2055, 495}}};

const QColor kDropTargetColor(192, 255, 192);

// The division drops any remainder, so coordinates should be multiples of 15. Those above are:
// kLblIniFile becomes left 472, top 8, width 329 and height 45 pixels.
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

frmMain::frmMain(MessageService& messages, QWidget* parent)
    : frmMain(messages, RealFileSystem(), parent) {}

// CustomizeWindowHint turns off the default title bar buttons; the hints after it bring back the
// title and the close button only.
frmMain::frmMain(MessageService& messages, FileSystem& fileSystem, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages),
      fileSystem_(fileSystem) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  setWindowIcon(WindowIcon());
  setFixedSize(kClientWidth, kClientHeight);
  setFont(GothicFont(9));
  setAcceptDrops(false);
  // Must come before the steps below: the preview's menus, the tab order and Form_Load all use the
  // controls created here.
  CreateControls();
  mPreview = new PreviewLauncher(this);
  mPreview->AddToContextMenuOf(*txtResult);
  mPreview->AddToContextMenuOf(*txtMotion);
  SetTabOrder();
  Form_Load();
}

// The controls are created with the window as their parent, so QWidget deletes them and they need
// no deletion here.
frmMain::~frmMain() = default;

void frmMain::CreateControls() {
  txtResult = NewTextBox(this, "txtResult", kTxtResult);

  lblIniFile = new DropTargetLabel(this);
  lblIniFile->setObjectName(QStringLiteral("lblIniFile"));
  QPalette dropPalette = lblIniFile->palette();
  dropPalette.setColor(QPalette::Window, kDropTargetColor);
  dropPalette.setColor(QPalette::WindowText, Qt::black);
  lblIniFile->setPalette(dropPalette);
  // Without this the label would not fill its area with the palette's Window colour, and the green
  // would not show.
  lblIniFile->setAutoFillBackground(true);
  Place(*lblIniFile, kLblIniFile);
  connect(lblIniFile, &DropTargetLabel::PathsDropped, this, &frmMain::lblIniFile_OLEDragDrop);

  Label2 = new QLabel(QStringLiteral("msfファイルの選択："), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(*Label2, kLabel2);

  // Created after Label2 so that it lies above the end of the caption it overlaps.
  Combo1 = new ChoiceList(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Place(*Combo1, kCombo1);
  connect(Combo1, &ChoiceList::Chosen, this, &frmMain::Combo1_Click);

  txtMotion = NewTextBox(this, "txtMotion", kTxtMotion);

  Label1 = new QLabel(QStringLiteral("←"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(GothicFont(18, true));
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(*Label1, kLabel1);

  cmdEND = NewButton(this, "cmdEND", "終了", kCmdEnd);
  connect(cmdEND, &QPushButton::clicked, this, &frmMain::cmdEND_Click);
  cmdClipBoard = NewButton(this, "cmdClipBoard", "クリップボードにコピー", kCmdClipBoard);
  connect(cmdClipBoard, &QPushButton::clicked, this, &frmMain::cmdClipBoard_Click);
  cmdClear = NewButton(this, "cmdClear", "消去", kCmdClear);
  connect(cmdClear, &QPushButton::clicked, this, &frmMain::cmdClear_Click);
  const std::array<const char*, 2> changeNames{"cmdChange_0", "cmdChange_1"};
  const std::array<const char*, 2> changeTexts{"有線モードで変換", "無線モードで変換"};
  const std::array<ConversionMode, 2> changeModes{ConversionMode::kWired,
                                                  ConversionMode::kWireless};
  // The names, texts, modes and places are parallel arrays: index 0 is the wired button and index
  // 1 the wireless one, so a reordering must touch them all.
  for (std::size_t at = 0; at < 2; ++at) {
    cmdChange[at] = NewButton(this, changeNames[at], changeTexts[at], kCmdChange[at]);
    // Captured by value, as the click comes long after this loop variable is gone.
    const ConversionMode mode = changeModes[at];
    connect(cmdChange[at], &QPushButton::clicked, this, [this, mode] { cmdChange_Click(mode); });
  }
}

void frmMain::SetTabOrder() {
  const std::array<QWidget*, 8> order{Combo1,       cmdClipBoard, cmdClear,  cmdChange[0],
                                      cmdChange[1], txtResult,    txtMotion, cmdEND};
  // Links each control to the next, so the 8 controls take 7 calls; the bound at + 1 keeps
  // order[at + 1] inside the array.
  for (std::size_t at = 0; at + 1 < order.size(); ++at) setTabOrder(order[at], order[at + 1]);
  Combo1->setFocus();
}

void frmMain::Form_Load() {
  lblIniFile->setText(ToShownText(kDropPrompt));
}

std::string frmMain::MotionText() const {
  return ReadTextBox(*txtMotion);
}
std::string frmMain::ResultText() const {
  return ReadTextBox(*txtResult);
}
void frmMain::SetMotionText(const std::string& text) {
  SetTextBox(*txtMotion, text);
}
void frmMain::SetResultText(const std::string& text) {
  SetTextBox(*txtResult, text);
}

void frmMain::ShowMessage(const std::string& text, const std::string& title) {
  messages_.ShowMessage(this, text, MessageButtons::kOk, title);
}

// Reads the script once, so that the conversion and the preview title work on the same text. The
// result text is set before the failure is looked at, so a malformed line also replaces what
// txtResult held. The line is selected only after the message box has closed, and the focus then
// ends in txtMotion.
void frmMain::cmdChange_Click(ConversionMode mode) {
  const std::string script = MotionText();
  const ConversionResult result = ConvertMotion(script, calibration_, mode);
  mPreview->Remember(result, PreviewTitle(script, Combo1->currentText()));
  SetResultText(result.resultText);
  if (!result.failure) return;
  ShowMessage(result.failure->message, kErrorTitle);
  SelectMotionLine(result.failure->lineIndex);
}

void frmMain::SelectMotionLine(int lineIndex) {
  // Blocks are numbered from 0, as lineIndex must be; a number outside the document gives an
  // invalid block, and the selection and focus stay as they are.
  const QTextBlock block = txtMotion->document()->findBlockByNumber(lineIndex);
  if (!block.isValid()) return;
  // The cursor stands at the start of the line so that the line's beginning scrolls into view.
  QTextCursor cursor(txtMotion->document());
  // A block's length counts its separator, hence the - 1. A line "0+1" at position 10 has length
  // 4, so the anchor goes to 13, the end of its text, and the cursor then moves back to 10.
  cursor.setPosition(block.position() + block.length() - 1);
  cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
  txtMotion->setTextCursor(cursor);
  txtMotion->ensureCursorVisible();
  txtMotion->setFocus();
}

void frmMain::cmdClear_Click() {
  SetResultText(std::string());
}

void frmMain::cmdClipBoard_Click() {
  const std::string result = ResultText();
  // Returns before the clear, so an empty result leaves the clipboard's earlier content alone.
  if (result.empty()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(QString::fromStdString(result));
  messages_.ShowNotice(this, kCopiedNotice, kCopiedNoticeSeconds, kCopiedNoticeTitle);
}

void frmMain::cmdEND_Click() {
  // The empty check comes first, so the question appears only when there is a result to lose; a
  // false answer keeps the window open.
  if (!ResultText().empty() &&
      !messages_.ShowMessage(this, kExitQuestion, MessageButtons::kOkCancel, kExitQuestionTitle)) {
    return;
  }
  close();
}

void frmMain::lblIniFile_OLEDragDrop(const QStringList& paths) {
  raise();
  activateWindow();
  std::vector<std::string> droppedPaths;
  droppedPaths.reserve(static_cast<std::size_t>(paths.size()));
  for (const QString& path : paths) droppedPaths.push_back(path.toStdString());
  FolderIntake intake = TakeInRobotFolder(droppedPaths, calibration_, fileSystem_);
  // Both members are taken over before the checks below, so they are replaced even when the list
  // is kept or the intake failed.
  calibration_ = std::move(intake.calibration);
  motions_ = std::move(intake.motions);
  if (intake.listKept) return;
  Combo1->Clear();
  // Appended in the order of motions_, because Combo1_Click uses the chosen position to look up
  // the entry there. Sorting or filtering only one of the two would load the wrong file.
  for (const MotionEntry& motion : motions_) Combo1->Append(motion.name);
  // Returns before Select, so a failed drop does not go on to load a motion file.
  if (intake.failure) {
    ShowMessage(intake.failure->message, kErrorTitle);
    return;
  }
  // Selecting loads the first motion file; an empty list selects nothing.
  Combo1->Select(0);
}

void frmMain::Combo1_Click(int position) {
  const MotionFileText loaded = ReadListedMotion(motions_, position, fileSystem_);
  // The text is replaced before any box opens, so behind a load error txtMotion already shows
  // loaded.text and not the previous script. txtResult is not touched.
  SetMotionText(loaded.text);
  if (loaded.error) ShowMessage(LoadFailureMessage(*loaded.error), std::string(kApplicationTitle));
}

}  // namespace kanbelogen
