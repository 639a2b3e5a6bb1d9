/*
 * Lets the user pose and trim a robot from a motion text box. The text is the source of the poses:
 * Converted turns it into frames, the pose at the cursor's line is shown in the pose editor and
 * sent when following is on, and a moved slider is written back into the text before its result is
 * sent. On the trim tab the home pose goes out instead, built from values not yet saved. The line
 * whose pose was sent is marked in the box, and halted_ silences a drag that was in progress when
 * sending was stopped.
 */
#include "ui/robot_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <utility>

#include "conversion/pose_line_edit.h"
#include "player/robot_connection.h"
#include "preview/serial_port_list.h"
#include "robot/calibration_trim.h"
#include "robot/channel_names.h"
#include "robot/folder_intake.h"
#include "settings/remembered_choices.h"
#include "ui/board_answer_view.h"
#include "ui/channel_slider.h"
#include "ui/message_service.h"
#include "ui/pose_editor.h"
#include "ui/text_box.h"
#include "ui/trim_editor.h"

namespace kanbelogen {
namespace {

/// The remembered choices of the robot window, for each robot folder.
const QString kChoicesGroup = QStringLiteral("robot");
const QString kPortKey = QStringLiteral("port");
const QString kBaudKey = QStringLiteral("baud");
const QString kModeKey = QStringLiteral("mode");
const QString kWiredText = QStringLiteral("有線");
const QString kWirelessText = QStringLiteral("無線");

// These must match the order of the addTab calls in CreateControls.
constexpr int kPoseTab = 0;
constexpr int kTrimTab = 1;

/// The background of the motion box's line whose pose is on the robot.
const QColor kMarkColor(204, 232, 255);

std::array<double, kChannelCount> HomesOf(const RobotCalibration& calibration) {
  std::array<double, kChannelCount> homes{};
  for (int channel = 0; channel < kChannelCount; ++channel) {
    homes[channel] = HomePositionOf(calibration, channel);
  }
  return homes;
}

QString ModeText(ConversionMode mode) {
  return mode == ConversionMode::kWireless ? kWirelessText : kWiredText;
}

std::string LineText(const QTextBlock& block) {
  return block.text().toStdString();
}

/// Replaces the text of block, as one edit or as a part of the edit before it.
void ReplaceLine(const QTextBlock& block, const std::string& text, bool joinPrevious) {
  // The cursor starts at the beginning of the block, so moving it to the end with the anchor kept
  // selects the line's text without its line break. Inserting then replaces just that text, and
  // the number of lines stays the same.
  QTextCursor cursor(block);
  if (joinPrevious) {
    cursor.joinPreviousEditBlock();
  } else {
    cursor.beginEditBlock();
  }
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(QString::fromStdString(text));
  cursor.endEditBlock();
}

}  // namespace

RobotWindow::RobotWindow(RobotConnection& connection, QPlainTextEdit& motionBox,
                         RobotWindowHost host, FileSystem& fileSystem, MessageService& messages,
                         RememberedChoices& choices, QWidget* parent)
    : QWidget(parent, Qt::Window),
      connection_(connection),
      motionBox_(&motionBox),
      host_(std::move(host)),
      fileSystem_(fileSystem),
      messages_(messages),
      choices_(choices) {
  setObjectName(QStringLiteral("robotWindow"));
  setWindowTitle(QStringLiteral("ロボット操作"));
  // The controls come first because the calls after it write to them. The signals are connected
  // last, so none of the slots connected here runs on a half-built window.
  CreateControls();
  FollowRobotFolder();
  ShowState();
  ShowHeldPose();
  cursorLine_ = CursorLine();
  connect(&connection_, &RobotConnection::StateChanged, this, &RobotWindow::OnStateChanged);
  connect(&connection_, &RobotConnection::Received, this, [this](const QByteArray& bytes) {
    // The view points into bytes and is valid only during this call.
    answers_->Take(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  });
  connect(&connection_, &RobotConnection::ConnectionFailed, this,
          [this](const QString& message) { ShowStatus(message); });
  connect(&motionBox, &QPlainTextEdit::cursorPositionChanged, this, &RobotWindow::OnCursorMoved);
  connect(&motionBox, &QPlainTextEdit::textChanged, this, &RobotWindow::OnTextChanged);
  resize(640, 720);
}

RobotWindow::~RobotWindow() {
  // The marking lives in the motion box, which can outlast this window, so it has to be taken away
  // here.
  Mark(std::nullopt);
}

void RobotWindow::CreateControls() {
  auto* portCaption = new QLabel(QStringLiteral("ポート："), this);
  ports_ = new SerialPortList(this);
  ports_->setObjectName(QStringLiteral("robotPortList"));
  ports_->setAccessibleName(QStringLiteral("ロボットのシリアルポート"));
  portCaption->setBuddy(ports_);
  auto* baudCaption = new QLabel(QStringLiteral("通信速度："), this);
  bauds_ = new BaudRateList(this);
  bauds_->setObjectName(QStringLiteral("robotBaudList"));
  baudCaption->setBuddy(bauds_);
  auto* modeCaption = new QLabel(QStringLiteral("モード："), this);
  modes_ = new QComboBox(this);
  modes_->setObjectName(QStringLiteral("robotModeList"));
  // The order matters: index 1 is read as wireless when connecting, remembering and restoring the
  // choice.
  modes_->addItems({kWiredText, kWirelessText});
  modeCaption->setBuddy(modes_);
  connect_ = new QPushButton(QStringLiteral("接続"), this);
  connect_->setObjectName(QStringLiteral("connectButton"));
  connect(connect_, &QPushButton::clicked, this, &RobotWindow::ConnectOrDisconnect);
  state_ = new QLabel(this);
  state_->setObjectName(QStringLiteral("connectionState"));
  state_->setAccessibleName(QStringLiteral("接続の状態"));
  follow_ = new QCheckBox(QStringLiteral("追従 (カーソルの行のポーズを送る)"), this);
  follow_->setObjectName(QStringLiteral("followCursorCheck"));
  // Ticked before the signal is connected. The connection may already be open when the window is
  // built, and SendHeldPose would then ask tabs_, which does not exist yet.
  follow_->setChecked(true);
  connect(follow_, &QCheckBox::toggled, this, [this](bool on) {
    // Ticking the box sends the current pose at once instead of waiting for the cursor to move.
    // Unticking it sends nothing and leaves the mark.
    if (on) SendHeldPose();
  });
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("robotStatus"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);

  poseEditor_ = new PoseEditor(this);
  trimEditor_ = new TrimEditor(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("robotTabs"));
  tabs_->addTab(poseEditor_, QStringLiteral("ポーズ"));
  tabs_->addTab(trimEditor_, QStringLiteral("トリム"));
  // Adding the first tab already changes the current index, so connecting after addTab keeps
  // OnTabChanged from running during construction.
  connect(tabs_, &QTabWidget::currentChanged, this, &RobotWindow::OnTabChanged);
  connect(poseEditor_, &PoseEditor::ChannelChosen, this, &RobotWindow::OnChannelChosen);
  connect(poseEditor_, &PoseEditor::DragEnded, this, &RobotWindow::OnDragEnded);
  connect(poseEditor_, &PoseEditor::InsertRequested, this, &RobotWindow::InsertPose);
  connect(trimEditor_, &TrimEditor::Edited, this, &RobotWindow::OnTrimEdited);
  connect(trimEditor_, &TrimEditor::DragEnded, this, &RobotWindow::OnDragEnded);
  connect(trimEditor_, &TrimEditor::SaveRequested, this, &RobotWindow::SaveTrim);
  connect(trimEditor_, &TrimEditor::CancelRequested, this, &RobotWindow::CancelTrim);

  auto* answersCaption = new QLabel(QStringLiteral("ボードの応答："), this);
  answers_ = new BoardAnswerView(this);
  answers_->setObjectName(QStringLiteral("boardAnswers"));
  answers_->setAccessibleName(QStringLiteral("ボードの応答"));
  // Room for six lines, the frame above and below, and 8 pixels more. With a line spacing of 15
  // and a frame of 1 this gives 90 + 2 + 8 = 100.
  answers_->setFixedHeight(answers_->fontMetrics().lineSpacing() * 6 + 2 * answers_->frameWidth() +
                           8);
  answersCaption->setBuddy(answers_);
  clearAnswers_ = new QPushButton(QStringLiteral("消去"), this);
  clearAnswers_->setObjectName(QStringLiteral("clearAnswersButton"));
  connect(clearAnswers_, &QPushButton::clicked, answers_, &BoardAnswerView::Clear);
  boardLine_ = new QLineEdit(this);
  boardLine_->setObjectName(QStringLiteral("boardLine"));
  boardLine_->setAccessibleName(QStringLiteral("ボードに送る行"));
  boardLine_->setPlaceholderText(QStringLiteral("ボードに送る行 (walk、2、list など)"));
  connect(boardLine_, &QLineEdit::returnPressed, this, &RobotWindow::SendBoardLine);
  sendLine_ = new QPushButton(QStringLiteral("送信"), this);
  sendLine_->setObjectName(QStringLiteral("sendLineButton"));
  connect(sendLine_, &QPushButton::clicked, this, &RobotWindow::SendBoardLine);

  auto* row = new QHBoxLayout;
  row->addWidget(portCaption);
  row->addWidget(ports_, 1);
  row->addWidget(baudCaption);
  row->addWidget(bauds_);
  row->addWidget(modeCaption);
  row->addWidget(modes_);
  row->addWidget(connect_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(state_);
  layout->addWidget(follow_);
  layout->addWidget(tabs_, 1);
  auto* answersRow = new QHBoxLayout;
  answersRow->addWidget(answersCaption);
  answersRow->addWidget(boardLine_, 1);
  answersRow->addWidget(sendLine_);
  answersRow->addWidget(clearAnswers_);
  layout->addLayout(answersRow);
  layout->addWidget(answers_);
  layout->addWidget(status_);
}

std::optional<int> RobotWindow::MarkedLine() const {
  if (!mark_) return std::nullopt;
  return mark_->blockNumber();
}

// --- The connection ----------------------------------------------------------------------------

void RobotWindow::ConnectOrDisconnect() {
  // A connection still being made counts as well, so a second click while connecting gives up the
  // attempt.
  if (connection_.state() != RobotConnection::State::kDisconnected) {
    connection_.Disconnect();
    ShowStatus(QStringLiteral("切断しました。"));
    return;
  }
  const QString port = ports_->Port();
  if (port.isEmpty()) {
    ShowStatus(QStringLiteral("ポートを選んでください。"));
    return;
  }
  const std::optional<uint32_t> baud = bauds_->Rate();
  if (!baud) {
    ShowStatus(QStringLiteral("通信速度には正の整数を入れてください。"));
    return;
  }
  // Remembered before the attempt, so the choices are kept even when the connection fails.
  RememberChoices();
  const ConversionMode mode =
      modes_->currentIndex() == 1 ? ConversionMode::kWireless : ConversionMode::kWired;
  // Cleared before connecting, so that a failure reported during the call is not wiped out.
  ShowStatus(QString());
  connection_.Connect(port.toStdString(), *baud, mode);
}

void RobotWindow::RememberChoices() {
  // The choices are stored under the robot's folder, so each robot gets its own. The mode is saved
  // as a fixed word rather than the label shown, and FollowRobotFolder compares with the same
  // word.
  choices_.Remember(kChoicesGroup, host_.robotFolder(),
                    {{kPortKey, ports_->Port()},
                     {kBaudKey, bauds_->currentText().trimmed()},
                     {kModeKey, modes_->currentIndex() == 1 ? QStringLiteral("wireless")
                                                            : QStringLiteral("wired")}});
}

void RobotWindow::OnStateChanged() {
  ShowState();
  // A new connection immediately gets the pose that belongs to the open tab. While it is still
  // connecting neither branch applies, and on disconnecting the mark goes because no line's pose
  // is being held by a live connection any more.
  if (connection_.IsConnected()) {
    ShowStatus(QStringLiteral("接続しました。"));
    if (Trimming()) {
      SendHomePose();
    } else {
      SendHeldPose();
    }
  } else if (connection_.state() == RobotConnection::State::kDisconnected) {
    Mark(std::nullopt);
    answers_->Flush();
  }
}

void RobotWindow::ShowState() {
  using State = RobotConnection::State;
  const State state = connection_.state();
  const QString port = QString::fromStdString(connection_.port());
  switch (state) {
    case State::kDisconnected:
      state_->setText(QStringLiteral("● 未接続 (接続するまでロボットには何も送りません)"));
      break;
    case State::kConnecting:
      state_->setText(QStringLiteral("● %1 に接続しています…").arg(port));
      break;
    case State::kConnected:
      state_->setText(QStringLiteral("● 接続中: %1、%2 bps、%3")
                          .arg(port)
                          .arg(connection_.baud())
                          .arg(ModeText(connection_.mode())));
      break;
  }
  // Only the WindowText role is changed, so the Text role still holds the ordinary colour to
  // return to after the green of a connection.
  QPalette palette = state_->palette();
  palette.setColor(QPalette::WindowText,
                   state == State::kConnected ? QColor(0, 128, 0) : palette.color(QPalette::Text));
  state_->setPalette(palette);
  const bool disconnected = state == State::kDisconnected;
  connect_->setText(disconnected ? QStringLiteral("接続") : QStringLiteral("切断"));
  // The three choices are locked from the start of connecting, so they keep showing what the
  // connection was opened with.
  ports_->setEnabled(disconnected);
  bauds_->setEnabled(disconnected);
  modes_->setEnabled(disconnected);
  boardLine_->setEnabled(state == State::kConnected);
  sendLine_->setEnabled(state == State::kConnected);
}

// Brings channel names, trim values and connection choices in line with the host's robot folder.
// It runs on each change of the text, so it returns early when folder and calibration are both the
// same. Without that, typing would list the folder again and ShowCalibration would replace trim
// values not yet saved.
void RobotWindow::FollowRobotFolder() {
  const std::string folder = host_.robotFolder();
  const RobotCalibration calibration = host_.calibration();
  if (folder_ == folder && followedCalibration_ == calibration) return;
  const bool otherFolder = folder_ != folder;
  folder_ = folder;
  followedCalibration_ = calibration;
  std::array<std::string, kChannelCount> names;
  // M0, M1 and so on serve as names when there is no folder or no INI file in it.
  for (int channel = 0; channel < kChannelCount; ++channel)
    names[channel] = "M" + std::to_string(channel);
  if (!folder.empty()) {
    const FolderListing listing = fileSystem_.ListFolder(folder);
    if (const auto ini = ChosenIniFile(FilesInIntakeOrder(listing.entries))) {
      names = ReadChannelNames(fileSystem_, ini->path);
    }
  }
  poseEditor_->SetNames(names);
  trimEditor_->SetNames(names);
  trimEditor_->ShowCalibration(calibration);
  // A new calibration in the same folder leaves the connection choices alone, and so does an open
  // connection, whose settings the lists are showing.
  if (otherFolder && connection_.state() == RobotConnection::State::kDisconnected) {
    ports_->ShowPort(choices_.Value(kChoicesGroup, folder, kPortKey));
    bauds_->ShowRate(choices_.Value(kChoicesGroup, folder, kBaudKey, QStringLiteral("115200")));
    modes_->setCurrentIndex(
        choices_.Value(kChoicesGroup, folder, kModeKey) == QStringLiteral("wireless") ? 1 : 0);
  }
}

// --- Following the motion box -------------------------------------------------------------------

const ConversionResult& RobotWindow::Converted() {
  // Returns the conversion of the current text, redone only when the document's revision or the
  // calibration differs from the last time. The reference is to a member that the next conversion
  // overwrites, so finish using it before changing the text. Once the box is gone the last result
  // remains.
  if (!motionBox_) return converted_;
  const int revision = motionBox_->document()->revision();
  const RobotCalibration calibration = host_.calibration();
  if (revision != convertedRevision_ || calibration != convertedCalibration_) {
    converted_ = ConvertMotion(ReadTextBox(*motionBox_), calibration);
    convertedRevision_ = revision;
    convertedCalibration_ = calibration;
  }
  return converted_;
}

int RobotWindow::CursorLine() const {
  return motionBox_ ? motionBox_->textCursor().blockNumber() : 0;
}

bool RobotWindow::Trimming() const {
  return tabs_->currentIndex() == kTrimTab;
}

void RobotWindow::OnCursorMoved() {
  const int line = CursorLine();
  // Moves within a line, such as from column 3 to 4, change no pose and must not send it again.
  if (line == cursorLine_) return;
  cursorLine_ = line;
  ShowHeldPose();
  SendHeldPose();
}

void RobotWindow::OnTextChanged() {
  // The folder is followed first, so the pose is shown with the right channel names. Nothing is
  // sent from here: typing updates the editor but does not move the robot by itself.
  FollowRobotFolder();
  ShowHeldPose();
}

void RobotWindow::ShowHeldPose() {
  if (!motionBox_) return;
  const ConversionResult& result = Converted();
  // A failure covers both a text that does not convert and a line with no pose, and its message is
  // shown in place of the sliders' values.
  const auto held = HeldPoseAtLine(result, CursorLine());
  if (!held) {
    poseEditor_->ShowNoPose(QString::fromStdString(held.failure().message));
    return;
  }
  // The held pose names its frame by number, which is the index into the servo frames of the same
  // conversion result.
  const std::size_t number = static_cast<std::size_t>(held->frames.servoNumber);
  poseEditor_->SetCaption(QStringLiteral("%1行目のポーズ行: %2")
                              .arg(held->poseLine)
                              .arg(QString::fromStdString(LineText(
                                  motionBox_->document()->findBlockByNumber(held->poseLine)))));
  poseEditor_->ShowPose(result.servoFrames[number].channelValues, HomesOf(host_.calibration()));
}

void RobotWindow::SendHeldPose() {
  // All conditions for following are checked here, so callers may call it at any time. On the trim
  // tab the robot holds the home pose, which a cursor move must not disturb.
  if (!follow_->isChecked() || !connection_.IsConnected() || Trimming()) return;
  const auto held = HeldPoseAtLine(Converted(), CursorLine());
  if (!held) {
    // Nothing was sent for this line, so an older mark would point to a pose the cursor has left.
    Mark(std::nullopt);
    ShowStatus(QString::fromStdString(held.failure().message));
    return;
  }
  connection_.SendLive(held->frames);
  Mark(held->poseLine);
  // The cursor's line and the line the pose is written on can differ, so the message names both.
  ShowStatus(QStringLiteral("%1行目のポーズ (%2行目のポーズ行) を送りました。")
                 .arg(CursorLine())
                 .arg(held->poseLine));
}

// Marks one line, or none for nullopt or a line that is not in the document. setExtraSelections
// replaces the whole list, so the former mark goes without being removed separately, and an empty
// list just clears it.
void RobotWindow::Mark(std::optional<int> line) {
  mark_.reset();
  if (!motionBox_) return;
  QList<QTextEdit::ExtraSelection> selections;
  const QTextBlock block = line ? motionBox_->document()->findBlockByNumber(*line) : QTextBlock();
  if (block.isValid()) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(block);
    selection.format.setBackground(kMarkColor);
    // The cursor selects no text, so a background alone would show nothing. This property extends
    // it over the whole line.
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selections.append(selection);
    mark_ = selection.cursor;
  }
  motionBox_->setExtraSelections(selections);
}

// --- The pose editor ----------------------------------------------------------------------------

void RobotWindow::OnChannelChosen(int channel, int value, bool continuesDrag) {
  // After a stop, the rest of the drag changes neither the text nor the robot.
  if (halted_ || !motionBox_) return;
  const auto held = HeldPoseAtLine(Converted(), CursorLine());
  if (!held) return;
  const QTextBlock block = motionBox_->document()->findBlockByNumber(held->poseLine);
  const std::string line = LineText(block);
  const std::string edited =
      WithChannelValue(line, channel, value, HomePositionOf(host_.calibration(), channel));
  // Steps of one drag join the edit before them, so a single undo takes back the whole drag. An
  // unchanged line is not replaced, which avoids an empty undo step, but its pose is still sent
  // below.
  if (edited != line) ReplaceLine(block, edited, continuesDrag);
  // The follow box is not asked here: a pose chosen with a slider goes out even when following is
  // off.
  if (!connection_.IsConnected()) return;
  // The edit raised the document's revision, so this converts again. The pose found above still
  // has the old channel value.
  const auto sent = HeldPoseAtLine(Converted(), CursorLine());
  if (!sent) return;
  // The outputs stay as they were: only the servo row changed.
  LiveFrames frames = sent->frames;
  // With no digital row in the frames, only the servo part is sent.
  frames.digitalRow.reset();
  connection_.SendLive(frames);
  Mark(sent->poseLine);
}

void RobotWindow::OnDragEnded() {
  // Ordinary drags need nothing at their end, because each step was already written and sent.
  if (!halted_) return;
  halted_ = false;
  // The slider shows the value of the line again, where the stopped drag left it.
  ShowHeldPose();
}

void RobotWindow::InsertPose(bool withSpeed, int speed) {
  if (!motionBox_) return;
  const ConversionResult& result = Converted();
  // A text that fails to convert gets no new line. A missing pose in a valid text is different,
  // and is handled below by building a pose line from no channel values.
  if (result.failure) {
    ShowStatus(QString::fromStdString(result.failure->message));
    return;
  }
  const auto held = HeldPoseAtLine(result, CursorLine());
  const std::array<double, kChannelCount> homes = HomesOf(host_.calibration());
  std::string line;
  int after = CursorLine();
  if (held) {
    after = held->poseLine;
    const QTextBlock poseBlock = motionBox_->document()->findBlockByNumber(after);
    // Built completely before the edit begins, because the edit triggers OnTextChanged, which
    // converts again and overwrites what result refers to.
    line = PoseLineOf(
        result.servoFrames[static_cast<std::size_t>(held->frames.servoNumber)].channelValues, homes,
        LineText(poseBlock));
  } else {
    line = PoseLineOf({}, homes, "");
  }
  QTextCursor cursor(motionBox_->document()->findBlockByNumber(after));
  // The speed line and the pose line form one edit, so one undo removes both.
  cursor.beginEditBlock();
  cursor.movePosition(QTextCursor::EndOfBlock);
  if (withSpeed) {
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("S%1").arg(speed));
  }
  cursor.insertBlock();
  cursor.insertText(QString::fromStdString(line));
  cursor.endEditBlock();
  cursor.movePosition(QTextCursor::StartOfBlock);
  // This reaches OnCursorMoved, so the change of line shows the new pose and sends it when
  // following is on.
  motionBox_->setTextCursor(cursor);
  motionBox_->ensureCursorVisible();
}

// --- The trim -----------------------------------------------------------------------------------

void RobotWindow::OnTabChanged() {
  if (Trimming()) {
    // The robot is about to leave the pose of the marked line for the home pose.
    Mark(std::nullopt);
    SendHomePose();
  } else {
    SendHeldPose();
  }
}

void RobotWindow::SendHomePose() {
  // An edit made by a drag that was stopped still changes the trim value, but does not reach the
  // robot.
  if (!connection_.IsConnected() || !Trimming() || halted_) return;
  // Uses the editor's values rather than the host's, so a trim can be judged on the robot before
  // it is saved.
  connection_.SendLive(HomePoseFrames(trimEditor_->Calibration()));
  ShowStatus(QStringLiteral("ホームの姿勢を送りました。"));
}

void RobotWindow::OnTrimEdited() {
  SendHomePose();
}

void RobotWindow::SaveTrim() {
  if (!motionBox_) return;
  const std::string folder = host_.robotFolder();
  const RobotCalibration before = host_.calibration();
  // Compared with the calibration in use, so the file is given only the values that differ.
  const std::vector<IniKeyChange> changes = TrimChanges(before, trimEditor_->Calibration());
  if (folder.empty()) {
    ShowStatus(QStringLiteral("ロボットのフォルダを読み込んでからトリムを保存してください。"));
    return;
  }
  if (changes.empty()) {
    ShowStatus(QStringLiteral("変えた値はありません。"));
    return;
  }
  const auto ini = ChosenIniFile(FilesInIntakeOrder(fileSystem_.ListFolder(folder).entries));
  // A missing INI file is turned into the same kind of failure as a failed write, so both reach
  // the user through one message and the edited values stay in the editor.
  const auto saved =
      ini ? SaveTrimChanges(fileSystem_, ini->path, changes)
          : Result<void, TrimSaveProblem>(Failure<TrimSaveProblem>{
                TrimSaveProblem::kMissingFile,
                "iniファイルに書き込めませんでした。\r\n" + std::string(kNoIniFileMessage)});
  if (!saved) {
    messages_.ShowMessage(this, saved.failure().message, MessageButtons::kOk, "エラー");
    return;
  }
  // The folder is taken in again as a drop takes it, which loads the motion shown again; the
  // cursor stays on its line when the text is the same.
  const std::string text = ReadTextBox(*motionBox_);
  const int line = CursorLine();
  host_.takeInFolderAgain();
  if (ReadTextBox(*motionBox_) == text) {
    const QTextBlock block = motionBox_->document()->findBlockByNumber(line);
    if (block.isValid()) motionBox_->setTextCursor(QTextCursor(block));
  }
  // Done explicitly, because FollowRobotFolder runs only on a text change and skips a calibration
  // it has already followed. From here on, TrimChanges compares with the values just taken in.
  trimEditor_->ShowCalibration(host_.calibration());
  ShowStatus(QStringLiteral("iniファイルに %1 個の値を保存しました。").arg(changes.size()));
  SendHomePose();
}

void RobotWindow::CancelTrim() {
  const std::string folder = host_.robotFolder();
  RobotCalibration fileValues = host_.calibration();
  if (!folder.empty()) {
    // Reads the folder again to get the values in the file. Without a folder, or when reading
    // fails, the host's current calibration is used instead.
    const FolderIntake intake = TakeInRobotFolder({folder}, fileValues, fileSystem_);
    if (!intake.failure) fileValues = intake.calibration;
  }
  trimEditor_->ShowCalibration(fileValues);
  ShowStatus(QStringLiteral("iniファイルの値に戻しました。"));
  SendHomePose();
}

// --- Stopping -----------------------------------------------------------------------------------

void RobotWindow::StopSending() {
  connection_.StopSending();
  // A drag in progress sends nothing more until it ends.
  halted_ = false;
  for (ChannelSlider* slider : findChildren<ChannelSlider*>()) {
    if (slider->slider()->isSliderDown()) halted_ = true;
  }
  ShowStatus(QStringLiteral("送るのを止めました。"));
}

void RobotWindow::keyPressEvent(QKeyEvent* event) {
  // Escape together with a modifier is passed on like any other key.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    StopSending();
    return;
  }
  QWidget::keyPressEvent(event);
}

void RobotWindow::closeEvent(QCloseEvent* event) {
  // The connection is only borrowed and outlives this window, so it has to be ended here. Its
  // other users lose it as well.
  connection_.Disconnect();
  Mark(std::nullopt);
  QWidget::closeEvent(event);
}

void RobotWindow::SendBoardLine() {
  // The text stays in the box when it could not be sent, so the user can try again without
  // retyping it.
  if (!connection_.SendText(boardLine_->text().toStdString() + "\n")) return;
  boardLine_->clear();
}

void RobotWindow::ShowStatus(const QString& text) {
  status_->setText(text);
}

}  // namespace kanbelogen
