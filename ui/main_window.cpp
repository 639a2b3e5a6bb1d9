/*
 * Runs the main window, in which motion scripts from a robot folder are edited, saved and
 * converted to Arduino sketch code. A dropped folder, the folder chooser and a command line path
 * all meet in TakeIn, which fills motions_ and the list and then loads one entry. Loading ends in
 * ShowLoaded and a successful save in Saved; these two keep the text box, origin_, the modified
 * flag and the title in step. Convert reads the motion box, hands the result to the preview and
 * sketch helpers and records what it converted, so that later edits or loads can mark the result
 * as stale.
 */
#include "ui/main_window.h"

#include <QAccessible>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "preview/preview_launcher.h"
#include "robot/file_path.h"
#include "robot/folder_intake.h"
#include "robot/motion_loading.h"
#include "robot/motion_saving.h"
#include "sketch/sketch_writer.h"
#include "ui/choice_list.h"
#include "ui/command_button.h"
#include "ui/drop_target_label.h"
#include "ui/file_chooser.h"
#include "ui/message_service.h"
#include "ui/motion_box.h"
#include "ui/robot_launcher.h"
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

// The window has a fixed size, so these places hold for its whole life and no layout object is
// needed.
constexpr TwipRect kResultBoxPlace{120, 120, 6435, 7035};
constexpr TwipRect kDropTargetPlace{7080, 120, 4935, 675};
// The caption reaches to 7080 + 1815 = 8895, but the list starts at 8820, so the two overlap by 75
// twips. CreateControls relies on creation order to put the list on top.
constexpr TwipRect kMotionListCaptionPlace{7080, 900, 1815, 195};
constexpr TwipRect kMotionListPlace{8820, 840, 3195, 300};
constexpr TwipRect kMotionBoxPlace{7080, 1200, 4935, 5955};
constexpr TwipRect kArrowLabelPlace{6600, 4080, 435, 435};
constexpr TwipRect kExitButtonPlace{60, 7260, 1215, 495};
constexpr TwipRect kCopyButtonPlace{2400, 7260, 2355, 495};
constexpr TwipRect kClearButtonPlace{5340, 7260, 1215, 495};
// Wired comes first and wireless second. kConvertKeys and the arrays in CreateControls and
// DescribeControls use the same order, so a change here must be made in those too, or a button
// gets the other mode's keys or text.
constexpr std::array<TwipRect, 2> kConvertButtonPlaces{
    {{7380, 7260, 2055, 495}, {9720, 7260, 2055, 495}}};

const QColor kDropTargetColor(192, 255, 192);

/// The keys of the window's commands.
const QKeySequence kOpenFolderKeys(Qt::CTRL | Qt::Key_O);
const QKeySequence kSaveKeys(Qt::CTRL | Qt::Key_S);
const QKeySequence kSaveAsKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
const std::array<QKeySequence, 2> kConvertKeys{QKeySequence(Qt::CTRL | Qt::Key_1),
                                               QKeySequence(Qt::CTRL | Qt::Key_2)};

// Integer division drops any fraction of a pixel, from the position and from the size separately.
void Place(QWidget& control, const TwipRect& twips) {
  control.setGeometry(twips.left / kTwipsPerPixel, twips.top / kTwipsPerPixel,
                      twips.width / kTwipsPerPixel, twips.height / kTwipsPerPixel);
}

// The text is read as UTF-8 because the button texts are Japanese, while object names are plain
// ASCII. The parent owns the button and deletes it.
QPushButton* NewButton(QWidget* parent, const char* name, const char* text, const TwipRect& at) {
  auto* button = new CommandButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  Place(*button, at);
  return button;
}

// Box must be a widget that can be built from its parent alone, as TextBox and MotionBox are here.
// The parent owns it.
template <typename Box>
Box* NewTextBox(QWidget* parent, const char* name, const TwipRect& at) {
  auto* box = new Box(parent);
  box->setObjectName(QString::fromLatin1(name));
  Place(*box, at);
  return box;
}

/// text followed by the keys that run the same command, as menus show them: "…（Ctrl+1）".
QString WithKeys(const char* text, const QKeySequence& keys) {
  return QString::fromUtf8(text) + QStringLiteral("（") + keys.toString(QKeySequence::NativeText) +
         QStringLiteral("）");
}

void Describe(QWidget& control, const QString& name, const QString& description) {
  control.setAccessibleName(name);
  control.setAccessibleDescription(description);
}

/// The position of the entry for path in motions; -1 when there is none.
int PositionOf(const std::vector<MotionEntry>& motions, const std::string& path) {
  // An empty path matches nothing, so a caller without a wish can pass an empty string and get -1.
  const auto entry = std::find_if(motions.begin(), motions.end(), [&](const MotionEntry& m) {
    return !path.empty() && SamePath(m.path, path);
  });
  return entry == motions.end() ? -1 : static_cast<int>(entry - motions.begin());
}

}  // namespace

// The name is empty for a motion that has no file yet, and the question then speaks of the script
// in general.
std::string SaveQuestion(const std::string& fileName) {
  if (fileName.empty()) return "モーションスクリプトの変更を保存しますか？";
  return "「" + fileName + "」の変更を保存しますか？";
}

std::string SavedTitle(const std::string& fileName) {
  return std::string(kWindowTitle) + " - 「" + fileName + "」を保存しました";
}

MainWindow::MainWindow(MessageService& messages, QWidget* parent)
    : MainWindow(messages, RealFileSystem(), parent) {}

MainWindow::MainWindow(MessageService& messages, FileSystem& fileSystem, QWidget* parent)
    : MainWindow(messages, fileSystem, ScreenFileChooser(), parent) {}

MainWindow::MainWindow(MessageService& messages, FileSystem& fileSystem, FileChooser& files,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages),
      fileSystem_(fileSystem),
      files_(files) {
  // The order of the steps below matters: shortcuts, descriptions, context menus and the tab order
  // all need the controls, and the preview can share the robot's connection only once robot_
  // exists. The context menus may be set up before robot_ is created, because their handler reads
  // it when a menu is opened.
  setObjectName(QStringLiteral("mainWindow"));
  setWindowIcon(WindowIcon());
  setFixedSize(kClientWidth, kClientHeight);
  setFont(GothicFont(9));
  setAcceptDrops(false);
  CreateControls();
  CreateShortcuts();
  DescribeControls();
  preview_ = new PreviewLauncher(this);
  sketch_ = new SketchCommands(this, messages_, fileSystem_);
  // The helpers get functions instead of values, so they see the folder and the marked motions as
  // they are at the time of use.
  sketch_->FollowRobotFolder([this] { return robotFolder_; });
  sketch_->FollowMarkedMotions([this] { return MarkedMotionsOfTheList(); });
  AddContextMenu(*resultBox_);
  AddContextMenu(*motionBox_);
  preview_->FollowMotionBox(*motionBox_, [this] { return MotionText(); });
  // The robot window follows the motion box's cursor and takes the robot folder in again after
  // a trim is saved, as a drop of it does.
  robot_ = new RobotLauncher(
      this, *motionBox_,
      RobotWindowHost{[this] { return calibration_; }, [this] { return robotFolder_; },
                      [this] {
                        // The shown motion is asked for again by its path. TakeIn receives a
                        // reference to origin_.path itself, so if the user saves under a new name
                        // at its question, the new file is the one looked for.
                        if (!robotFolder_.empty()) TakeIn({robotFolder_}, origin_.path);
                      }},
      fileSystem_, messages_);
  preview_->ShareRobotConnection(robot_->connection());
  SetTabOrder();
  ShowTitle();
  // Qt emits this when the flag changes, not at each keystroke. The first edit after a save
  // therefore removes the "saved" text from the title, while the change back to unmodified leaves
  // savedFileName_ alone.
  connect(motionBox_->document(), &QTextDocument::modificationChanged, this, [this](bool edited) {
    if (edited) savedFileName_.clear();
    ShowTitle();
  });
  connect(motionBox_, &QPlainTextEdit::textChanged, this, &MainWindow::ShowWhetherResultIsStale);
  connect(resultBox_, &QPlainTextEdit::textChanged, this, &MainWindow::ShowWhetherResultIsStale);
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
  // The result box has to exist before the stale mark further down, which is its child and is
  // placed by its measurements.
  resultBox_ = NewTextBox<TextBox>(this, "resultBox", kResultBoxPlace);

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
  connect(dropTarget_, &DropTargetLabel::ChooserAsked, this, &MainWindow::OpenFolder);

  motionListCaption_ = new QLabel(QStringLiteral("msfファイルの選択："), this);
  motionListCaption_->setObjectName(QStringLiteral("motionListCaption"));
  motionListCaption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Place(*motionListCaption_, kMotionListCaptionPlace);

  // Created after its caption so that it lies above the end of the caption it overlaps.
  motionList_ = new ChoiceList(this);
  motionList_->setObjectName(QStringLiteral("motionList"));
  Place(*motionList_, kMotionListPlace);
  connect(motionList_, &ChoiceList::Chosen, this, &MainWindow::LoadChosenMotion);
  motionListCaption_->setBuddy(motionList_);

  motionBox_ = NewTextBox<MotionBox>(this, "motionBox", kMotionBoxPlace);

  // In the result box's top right corner, over its text, where it is seen at once.
  staleResultMark_ = new QLabel(QString::fromUtf8(kStaleResultMark), resultBox_);
  staleResultMark_->setObjectName(QStringLiteral("staleResultMark"));
  staleResultMark_->setToolTip(QString::fromUtf8(kStaleResultExplanation));
  staleResultMark_->setAccessibleName(QString::fromUtf8(kStaleResultMark));
  staleResultMark_->setAccessibleDescription(QString::fromUtf8(kStaleResultExplanation));
  staleResultMark_->setAutoFillBackground(true);
  QPalette markPalette = staleResultMark_->palette();
  markPalette.setColor(QPalette::Window, QColor(255, 236, 160));
  markPalette.setColor(QPalette::WindowText, Qt::black);
  staleResultMark_->setPalette(markPalette);
  staleResultMark_->setMargin(2);
  // The size must be settled, after the text and margin are set, before the mark's width is used
  // to place it.
  staleResultMark_->adjustSize();
  // Room is left for the scroll bar whether or not it is showing, so the mark never covers it.
  // With a box 400 wide, a frame of 1, a scroll bar of 15 and a mark of 80, the mark would start
  // at 400 - 1 - 15 - 80 = 304.
  const int frame = resultBox_->frameWidth();
  const int scrollBar = resultBox_->verticalScrollBar()->sizeHint().width();
  staleResultMark_->move(resultBox_->width() - frame - scrollBar - staleResultMark_->width(),
                         frame);
  // Without an explicit hide, the mark would appear together with the window.
  staleResultMark_->hide();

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
    // Copied for the lambda, which runs long after the loop has ended.
    const ConversionMode mode = convertModes[at];
    connect(convertButtons_[at], &QPushButton::clicked, this, [this, mode] { Convert(mode); });
  }
}

void MainWindow::CreateShortcuts() {
  // Each shortcut belongs to the window and works whichever of its controls has the focus.
  const auto add = [this](const QKeySequence& keys, auto command) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, command);
  };
  add(kOpenFolderKeys, [this] { OpenFolder(); });
  add(kSaveKeys, [this] { Save(); });
  add(kSaveAsKeys, [this] { SaveAs(); });
  add(kConvertKeys[0], [this] { Convert(ConversionMode::kWired); });
  add(kConvertKeys[1], [this] { Convert(ConversionMode::kWireless); });
}

void MainWindow::DescribeControls() {
  Describe(*resultBox_, QStringLiteral("変換結果"),
           QStringLiteral("変換したArduinoスケッチのコード。編集できます"));
  Describe(*dropTarget_, QStringLiteral("フォルダのドロップ先"),
           WithKeys("モーションスクリプトファイルの入っているフォルダをここにドロップします。"
                    "Enterキーでフォルダを選べます",
                    kOpenFolderKeys));
  dropTarget_->setToolTip(
      WithKeys("フォルダをドロップするか、Enterキーでフォルダを選びます", kOpenFolderKeys));
  Describe(*motionListCaption_, QStringLiteral("msfファイルの選択"), QString());
  Describe(*motionList_, QStringLiteral("msfファイルの選択"),
           QStringLiteral("フォルダのモーションスクリプトファイル。選ぶとモーションスクリプトの欄に"
                          "読み込みます。チェックを付けたモーションは一つのスケッチにまとめて保存、"
                          "書き込みできます"));
  motionList_->setToolTip(
      QStringLiteral("チェックを付けたモーションは、スケッチとして保存・ボードに書き込むときに\n"
                     "一つのスケッチ（モーションライブラリ）にまとめます"));
  Describe(*motionBox_, QStringLiteral("モーションスクリプト"),
           WithKeys("変換するモーションスクリプト。編集して保存できます", kSaveKeys));
  Describe(*arrowLabel_, QStringLiteral("モーションスクリプトから変換結果へ"),
           QStringLiteral("右のモーションスクリプトを変換した結果が左に出ます"));
  Describe(*exitButton_, QStringLiteral("終了"), QStringLiteral("ソフトウェアを終了します"));
  Describe(*copyButton_, QStringLiteral("クリップボードにコピー"),
           QStringLiteral("変換結果をクリップボードにコピーします"));
  Describe(*clearButton_, QStringLiteral("消去"), QStringLiteral("変換結果を消去します"));
  const std::array<const char*, 2> convertTexts{"有線モードで変換", "無線モードで変換"};
  const std::array<const char*, 2> convertDescriptions{"有線モードで変換します",
                                                       "無線モードで変換します"};
  for (std::size_t at = 0; at < 2; ++at) {
    const QString described = WithKeys(convertDescriptions[at], kConvertKeys[at]);
    Describe(*convertButtons_[at], QString::fromUtf8(convertTexts[at]), described);
    convertButtons_[at]->setToolTip(described);
  }
}

void MainWindow::SetTabOrder() {
  // The drop target comes last, so Shift+Tab reaches it at once from the list.
  const std::array<QWidget*, 9> order{motionList_,        copyButton_,        clearButton_,
                                      convertButtons_[0], convertButtons_[1], resultBox_,
                                      motionBox_,         exitButton_,        dropTarget_};
  // Links neighbours in pairs, so nine controls need eight calls; the condition stops before
  // order[at + 1] would run past the end.
  for (std::size_t at = 0; at + 1 < order.size(); ++at) setTabOrder(order[at], order[at + 1]);
  motionList_->setFocus();
}

void MainWindow::showEvent(QShowEvent* event) {
  // The window is used from the keyboard as much as with the mouse: the focus frame shows from
  // the start, not only after the first Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
  QWidget::showEvent(event);
}

// The title bar's close button and Exit both end up here. Ignoring the event keeps the window open
// with its text untouched.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (MayReplaceMotion()) {
    event->accept();
  } else {
    event->ignore();
  }
}

std::string MainWindow::MotionText() const {
  return ReadTextBox(*motionBox_);
}
std::string MainWindow::ResultText() const {
  return ReadTextBox(*resultBox_);
}
// Counts as a load with a fresh origin: the text is no longer tied to the file shown before, and
// an earlier conversion result becomes stale even if the text is the same.
void MainWindow::SetMotionText(const std::string& text) {
  ShowLoaded(LoadedMotion{text, MotionOrigin(), std::nullopt});
}
void MainWindow::SetResultText(const std::string& text) {
  // Cleared before the text changes, because the box's textChanged signal runs
  // ShowWhetherResultIsStale, which would otherwise judge the new text by the old conversion.
  // Convert sets it again afterwards.
  converted_ = false;
  SetTextBox(*resultBox_, text);
}

bool MainWindow::MotionEdited() const {
  return motionBox_->document()->isModified();
}

bool MainWindow::ResultIsStale() const {
  // Asks whether the mark itself was hidden, not whether it can be seen, so the answer is also
  // right while the window is not on the screen.
  return !staleResultMark_->isHidden();
}

void MainWindow::ShowTitle() {
  QString title = QString::fromStdString(savedFileName_.empty() ? std::string(kWindowTitle)
                                                                : SavedTitle(savedFileName_));
  // A file name may hold the placeholder of the modified mark itself; doubled, it shows as it is.
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  // The window's own placeholder is added after the doubling above; added before, it would be
  // doubled too and the modified mark would never show.
  setWindowTitle(title + QStringLiteral("[*]"));
  setWindowModified(MotionEdited());
}

// A result is stale when the script differs from the converted one or another load has happened
// since. Editing the script back to the converted text takes the mark away again, but loading does
// not: a conversion made at load 3 is stale at load 4 even with equal text. An empty result box is
// never marked.
void MainWindow::ShowWhetherResultIsStale() {
  // Runs at every keystroke: the texts are compared only while there is a conversion to mark.
  const bool stale = converted_ && !resultBox_->document()->isEmpty() &&
                     (loads_ != convertedLoad_ || MotionText() != convertedScript_);
  staleResultMark_->setVisible(stale);
}

void MainWindow::ShowMessage(const std::string& text, const std::string& title) {
  messages_.ShowMessage(this, text, MessageButtons::kOk, title);
}

// The script is read once, so the converter, the preview, the sketch commands and the stale check
// all work from the same text. A failed conversion is remembered and shown in the result box like
// any other before its message appears.
void MainWindow::Convert(ConversionMode mode) {
  const std::string script = MotionText();
  const ConversionResult result = ConvertMotion(script, calibration_);
  preview_->Remember(script, result, mode, PreviewTitle(script, motionList_->currentText()));
  sketch_->Remember(script, calibration_, mode, result, motionList_->currentText());
  SetResultText(WriteResultText(result, mode));
  // Must follow SetResultText, which clears this flag. The check that ran while the box was being
  // filled saw no conversion, so it is repeated below once the script and load count are recorded.
  converted_ = true;
  convertedScript_ = script;
  convertedLoad_ = loads_;
  ShowWhetherResultIsStale();
  if (!result.failure) return;
  ShowMessage(result.failure->message, kErrorTitle);
  SelectMotionLine(result.failure->lineIndex);
}

void MainWindow::AddContextMenu(QPlainTextEdit& box) {
  box.setContextMenuPolicy(Qt::CustomContextMenu);
  QPlainTextEdit* target = &box;
  connect(target, &QWidget::customContextMenuRequested, this, [this, target](const QPoint& at) {
    // The caller owns the standard menu, and exec returns only after it closes, so the pointer can
    // delete it at the end of the handler. A new menu is built each time, which lets the helpers
    // add entries that fit the moment.
    const std::unique_ptr<QMenu> menu(target->createStandardContextMenu(at));
    sketch_->AddToMenu(*menu);
    robot_->AddToMenu(*menu);
    preview_->AddToMenu(*menu);
    menu->exec(target->viewport()->mapToGlobal(at));
  });
}

// lineIndex counts from zero, as Qt's block numbers do. An index outside the text selects nothing
// and leaves the focus where it was.
void MainWindow::SelectMotionLine(int lineIndex) {
  const QTextBlock block = motionBox_->document()->findBlockByNumber(lineIndex);
  if (!block.isValid()) return;
  // The cursor stands at the start of the line so that the line's beginning scrolls into view.
  QTextCursor cursor(motionBox_->document());
  // A block's length includes its line separator, hence the - 1. For a line "abc" starting at
  // position 10 the length is 4: the anchor goes to 13 and the cursor back to 10.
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
  // With nothing to copy, the clipboard keeps what it holds and no notice appears.
  if (result.empty()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(QString::fromStdString(result));
  messages_.ShowNotice(this, kCopiedNotice, kCopiedNoticeSeconds, kCopiedNoticeTitle);
}

// Asks about leaving while there is a result, then leaves the question of unsaved script edits to
// closeEvent. Closing from the title bar skips this first question.
void MainWindow::Exit() {
  if (!ResultText().empty() &&
      !messages_.ShowMessage(this, kExitQuestion, MessageButtons::kOkCancel, kExitQuestionTitle)) {
    return;
  }
  close();
}

// Tells a save from a discard because TakeIn must update its list after a save. A save that fails
// or is given up counts as cancelled, so the edits are not lost; so does any answer other than the
// first two.
MainWindow::Replacing MainWindow::AskBeforeReplacing() {
  if (!MotionEdited()) return Replacing::kAllowed;
  const int answer = messages_.Ask(this, SaveQuestion(ShownFileName(origin_.path)),
                                   kSaveQuestionTitle, kSaveQuestionAnswers);
  if (answer == 0) return Save() ? Replacing::kSavedFirst : Replacing::kCancelled;
  return answer == 1 ? Replacing::kAllowed : Replacing::kCancelled;
}

bool MainWindow::MaySessionEnd() {
  if (!MayReplaceMotion()) return false;
  // Discarded edits are not asked about again when the session closes the window.
  motionBox_->document()->setModified(false);
  return true;
}

void MainWindow::TakeInDroppedFolder(const QStringList& paths) {
  std::vector<std::string> droppedPaths;
  droppedPaths.reserve(static_cast<std::size_t>(paths.size()));
  for (const QString& path : paths) droppedPaths.push_back(path.toStdString());
  TakeIn(droppedPaths, std::string());
}

void MainWindow::OpenPath(const std::string& path) {
  // The command line's bytes as they came: a name that is not UTF-8 still names its file.
  const std::string absolute = AbsolutePath(path);
  // A file opens its folder with that file chosen. Anything else, a missing path included, is
  // passed on as a folder, and the intake decides whether it can be used.
  if (fileSystem_.IsRegularFile(absolute)) {
    TakeIn({FolderOf(absolute)}, absolute, path);
  } else {
    TakeIn({absolute}, std::string(), path);
  }
}

void MainWindow::OpenFolder() {
  const std::optional<std::string> folder =
      files_.ChooseFolder(this, kOpenFolderTitle, robotFolder_);
  if (folder) TakeIn({*folder}, std::string());
}

// The folder is read into intake first and nothing is stored until the question is answered, so
// cancelling leaves the calibration, the list and the shown motion as they were. paths must hold
// at least one entry whenever the intake succeeds, since its first one becomes robotFolder_.
void MainWindow::TakeIn(const std::vector<std::string>& paths, const std::string& toChoose,
                        const std::string& opened) {
  raise();
  activateWindow();
  FolderIntake intake = TakeInRobotFolder(paths, calibration_, fileSystem_);
  // The question is asked only if a motion is about to replace the one in the box; a kept list, a
  // failure or a folder without motions does not touch the text.
  const bool loadsMotion = !intake.listKept && !intake.failure && !intake.motions.empty();
  const Replacing replacing = loadsMotion ? AskBeforeReplacing() : Replacing::kAllowed;
  if (replacing == Replacing::kCancelled) return;
  // The edits saved at the question may have gone into the folder itself.
  if (replacing == Replacing::kSavedFirst) {
    intake.motions =
        ListSavedMotion(std::move(intake.motions), paths.front(), origin_.path).motions;
  }
  // The calibration is taken over even when the list is kept or the intake failed, while
  // robotFolder_ is emptied in both of those cases.
  calibration_ = std::move(intake.calibration);
  motions_ = std::move(intake.motions);
  robotFolder_ = intake.listKept || intake.failure ? std::string() : paths.front();
  if (intake.listKept) return;
  motionList_->Clear();
  for (const MotionEntry& motion : motions_) motionList_->Append(motion.name);
  if (intake.failure) {
    // A path from the command line is named, as the command line names it.
    const std::string& message = intake.failure->message;
    ShowMessage(opened.empty() ? message : ShownName(opened) + ": " + message, kErrorTitle);
    return;
  }
  // Without motions the list is empty but the motion box keeps its text and its origin.
  if (motions_.empty()) return;
  // A path that is not found gives -1, which becomes 0, the first entry.
  ShowAndLoad(std::max(PositionOf(motions_, toChoose), 0));
}

void MainWindow::LoadChosenMotion(int position) {
  // The list can show entries that motions_ does not have, because TakeIn replaces motions_ but
  // leaves the list alone when listKept is set. The position is therefore checked before it is
  // used.
  const bool hasEntry = position >= 0 && static_cast<std::size_t>(position) < motions_.size();
  // The path is noted before the question, as a save there can rebuild motions_ and shift
  // positions. If entry 2 was chosen and a new file lands at 0, the path is found again at 3 and
  // that position is loaded.
  const std::string chosenPath = hasEntry ? motions_[position].path : std::string();
  if (!MayReplaceMotion()) {
    motionList_->Revert();
    return;
  }
  // Saving may have put a new file into the list before the chosen one.
  if (const int now = PositionOf(motions_, chosenPath); hasEntry && now >= 0) position = now;
  ShowAndLoad(position);
}

void MainWindow::ShowAndLoad(int position) {
  motionList_->ShowPosition(position);
  LoadMotionAt(position);
}

void MainWindow::LoadMotionAt(int position) {
  ShowLoaded(LoadListedMotion(motions_, position, fileSystem_));
}

void MainWindow::ShowLoaded(LoadedMotion loaded) {
  // Raised before the text is set, so that the stale check run by the box's textChanged signal
  // already knows this is another load.
  ++loads_;
  SetTextBox(*motionBox_, loaded.text);
  origin_ = std::move(loaded.origin);
  savedFileName_.clear();
  // Comes after the text is in the box, so that filling it does not count as an edit.
  motionBox_->document()->setModified(false);
  ShowTitle();
  ShowWhetherResultIsStale();
  // The message comes last, when text, origin and title already agree. A failed load still
  // replaces the text and origin with what it returned.
  if (loaded.failure) ShowMessage(loaded.failure->message, std::string(kApplicationTitle));
}

bool MainWindow::Save() {
  if (origin_.path.empty()) return SaveAs();
  return SaveTo(origin_.path);
}

bool MainWindow::SaveAs() {
  // The chooser starts at the motion's own file if it has one, otherwise at the robot folder,
  // which may be empty too.
  const std::string start = origin_.path.empty() ? robotFolder_ : origin_.path;
  const std::optional<std::string> target =
      files_.ChooseMotionFileToSave(this, kSaveAsTitle, start);
  return target && SaveTo(*target);
}

// Tries to save, asks about whatever stands in the way and tries again with the answer added to
// choices. For example, a script that needs another encoding and whose file has changed takes
// three passes: the first sets UTF-8, the second permits overwriting and the third writes. Returns
// true only once the file is saved, which AskBeforeReplacing relies on.
bool MainWindow::SaveTo(const std::string& target) {
  const std::string text = MotionText();
  MotionSaveChoices choices;
  // Each answer settles one question, so that the same question never comes twice.
  for (;;) {
    Result<MotionOrigin, MotionSaveFailure> saved =
        SaveMotion(fileSystem_, origin_, target, text, choices);
    if (saved) {
      Saved(std::move(saved).value());
      return true;
    }
    const Failure<MotionSaveFailure>& failure = saved.failure();
    switch (failure.kind) {
      case MotionSaveFailure::kUnencodable:
        // If an encoding was already agreed to and the text still cannot be encoded, the save ends
        // here without a second question.
        if (choices.encoding || messages_.Ask(this, failure.message, kEncodingQuestionTitle,
                                              kEncodingQuestionAnswers) != 0) {
          return false;
        }
        choices.encoding = TextEncoding::kUtf8;
        break;
      case MotionSaveFailure::kChangedOnDisk: {
        if (choices.overwriteChanges) return false;
        const int answer =
            messages_.Ask(this, failure.message, kChangedOnDiskTitle, kChangedOnDiskAnswers);
        // The second answer drops the edits and loads the file from disk. It still returns false,
        // because nothing was saved, so a load or close that was waiting on this save does not go
        // ahead.
        if (answer == 1) ShowLoaded(LoadMotionFile(fileSystem_, origin_.path));
        if (answer != 0) return false;
        choices.overwriteChanges = true;
        break;
      }
      case MotionSaveFailure::kReadOnly:
        // Goes through SaveAs to a newly chosen target, where SaveTo starts again with no choices
        // made.
        return messages_.Ask(this, failure.message, kReadOnlyTitle, kReadOnlyAnswers) == 0 &&
               SaveAs();
      default:
        ShowMessage(failure.message, kErrorTitle);
        return false;
    }
  }
}

// Gathers the marked motions in list order. The first file that cannot be read ends the work: the
// result then carries the failure along with the motions read before it.
MarkedMotions MainWindow::MarkedMotionsOfTheList() {
  MarkedMotions marked;
  marked.calibration = calibration_;
  for (int position : motionList_->MarkedPositions()) {
    // Passes over marks on entries the list shows but motions_ no longer has.
    if (position >= static_cast<int>(motions_.size())) continue;
    const MotionEntry& entry = motions_[position];
    // The motion the box shows goes in as the box holds it, edits and all.
    if (!origin_.path.empty() && SamePath(origin_.path, entry.path)) {
      marked.motions.push_back({entry.name, MotionText()});
      continue;
    }
    MotionFileText file = ReadListedMotion(motions_, position, fileSystem_);
    if (file.error) {
      marked.failure = entry.name + ": " + LoadFailureMessage(*file.error);
      return marked;
    }
    marked.motions.push_back({entry.name, std::move(file.text)});
  }
  return marked;
}

void MainWindow::Saved(MotionOrigin origin) {
  origin_ = std::move(origin);
  // Set before the modified flag is cleared, so the title shows the saved name. ShowTitle is
  // called directly as well, since saving an unedited script changes no flag and sends no signal.
  savedFileName_ = ShownFileName(origin_.path);
  motionBox_->document()->setModified(false);
  ShowTitle();
  ShowWhetherResultIsStale();
  SavedMotionListing listing = ListSavedMotion(motions_, robotFolder_, origin_.path);
  // A different count means the saved file has joined the list. Saving over a listed file leaves
  // the count as it was, and the list and its marks need no rebuilding.
  if (listing.motions.size() != motions_.size()) {
    // The marks stay with their files.
    std::vector<std::string> marked;
    // Marks are kept as paths, because positions shift when a file is inserted: with marks at 0
    // and 2 and a new file at 1, they must end up at 0 and 3. They have to be read before motions_
    // is replaced and the list is cleared.
    for (int position : motionList_->MarkedPositions()) marked.push_back(motions_[position].path);
    motions_ = std::move(listing.motions);
    motionList_->Clear();
    for (const MotionEntry& motion : motions_) motionList_->Append(motion.name);
    for (const std::string& path : marked) motionList_->SetMarked(PositionOf(motions_, path), true);
  }
  // The position refers to the updated list, so it can be shown only after the rebuilding above.
  motionList_->ShowPosition(listing.position);
}

}  // namespace kanbelogen
