/*
 * Builds a form from a SketchDialogSetup, keeps its fields in step with one another while they
 * change, and reads them back as SketchChoices. The constructor makes the widgets first, then
 * connects their signals, and last calls ChooseBoard, which fills the port lists. A change of
 * board runs on from ChooseBoard through ShowTableFigures to Validate, which puts the text of
 * Problem on a label and enables the accept button when that text is empty. Widgets that a purpose
 * does not need stay null, and Problem and Choices test those pointers to know which fields exist.
 * Choices counts on Problem having been empty, so the two must be changed together.
 */
#include "ui/sketch_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "arduino/board_serial_ports.h"
#include "arduino/upload_plan.h"
#include "preview/editable_choice.h"
#include "preview/serial_port_list.h"
#include "sketch/library_size.h"
#include "sketch/table_size.h"

namespace kanbelogen {
namespace {

/// The baud rates offered; any other positive number may be typed.
constexpr int kBaudRates[] = {9600, 19200, 38400, 57600, 115200};
// Used only when the setup carries no baud text; otherwise the text of the setup is shown as it
// is.
constexpr int kDefaultBaud = 115200;
/// Without a core the sketch may still name any serial object of the Arduino AVR core.
constexpr const char* kAnySerialPort[] = {"Serial", "Serial1", "Serial2", "Serial3"};

// The size is passed along, so the text need not end in a null and an empty string gives an empty
// QString.
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace

// The parameter setup is moved from in the initializer list, so the body must read setup_ alone.
SketchDialog::SketchDialog(SketchDialogSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)) {
  const bool save = setup_.purpose == SketchDialogPurpose::kSave;
  const bool bridge = setup_.purpose == SketchDialogPurpose::kBridge;
  setObjectName(QStringLiteral("sketchDialog"));
  setWindowTitle(save     ? QStringLiteral("スケッチとして保存")
                 : bridge ? QStringLiteral("ブリッジをボードに書き込む")
                          : QStringLiteral("ボードに書き込む"));
  auto* form = new QFormLayout;
  form_ = form;
  if (IsLibrary()) AddLibraryRows(*form);

  wired_ = new QRadioButton(QStringLiteral("有線"));
  wired_->setObjectName(QStringLiteral("modeWired"));
  wireless_ = new QRadioButton(QStringLiteral("無線"));
  wireless_->setObjectName(QStringLiteral("modeWireless"));
  (setup_.mode == ConversionMode::kWireless ? wireless_ : wired_)->setChecked(true);
  auto* modes = new QHBoxLayout;
  modes->addWidget(wired_);
  modes->addWidget(wireless_);
  modes->addStretch();
  form->addRow(QStringLiteral("モード"), modes);

  boardList_ = new QComboBox;
  boardList_->setObjectName(QStringLiteral("boardList"));
  for (const BoardDefinition& board : setup_.catalog.ChoosableBoards()) {
    // The id travels as item data, and Board() looks the board up by it. The label may therefore
    // change without breaking the lookup.
    boardList_->addItem(FromUtf8(board.name + "（" + board.id + "）"), FromUtf8(board.id));
  }
  // The placeholder carries no data and cannot be changed. Board() tests the catalog itself and
  // gives nullopt here, so the rest of the dialog works without a board.
  if (setup_.catalog.Empty()) {
    boardList_->addItem(QStringLiteral("（ボードの一覧がありません）"));
    boardList_->setEnabled(false);
  } else if (const auto chosen = FindBoard(setup_.catalog, setup_.boardId)) {
    // When FindBoard does not know the remembered id, this line is not reached and the first board
    // added stays current.
    boardList_->setCurrentIndex(boardList_->findData(FromUtf8(chosen->id)));
  }
  form->addRow(QStringLiteral("ボード"), boardList_);

  // Left empty here: its items depend on the board, and ChooseBoard fills them at the end of the
  // constructor.
  serialPortList_ = new QComboBox;
  serialPortList_->setObjectName(QStringLiteral("serialPortList"));
  form->addRow(QStringLiteral("シリアルポート"), serialPortList_);

  baudList_ = new QComboBox;
  baudList_->setObjectName(QStringLiteral("baudList"));
  baudList_->setEditable(true);
  for (int baud : kBaudRates) baudList_->addItem(QString::number(baud));
  ShowInEditableList(*baudList_,
                     setup_.baud.empty() ? QString::number(kDefaultBaud) : FromUtf8(setup_.baud));
  // The upper bound is the largest 32-bit int, so an accepted number fits the toInt in Problem. A
  // validator still lets unfinished text stand, such as an empty field, which is why Problem
  // checks the number again.
  baudList_->setValidator(new QIntValidator(1, 0x7FFFFFFF, baudList_));
  form->addRow(
      bridge ? QStringLiteral("コントローラーの通信速度 (bps)") : QStringLiteral("通信速度 (bps)"),
      baudList_);

  flashTables_ = new QCheckBox(QStringLiteral("テーブルをフラッシュに置く"));
  flashTables_->setObjectName(QStringLiteral("flashTables"));
  tableFigures_ = new QLabel;
  tableFigures_->setObjectName(QStringLiteral("tableFigures"));
  auto* tables = new QVBoxLayout;
  tables->addWidget(flashTables_);
  tables->addWidget(tableFigures_);
  form->addRow(QStringLiteral("テーブル"), tables);

  prefixEdit_ = new QLineEdit(FromUtf8(setup_.prefix));
  prefixEdit_->setObjectName(QStringLiteral("prefixEdit"));
  prefixEdit_->setPlaceholderText(QStringLiteral("なし"));
  form->addRow(QStringLiteral("配列名の接頭辞"), prefixEdit_);

  // Either nameEdit_ and folderEdit_ are made or portList_ is, never both sets. The null pointers
  // left over tell Problem and Choices which fields to skip.
  if (save) {
    nameEdit_ = new QLineEdit(FromUtf8(setup_.name));
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    form->addRow(QStringLiteral("スケッチ名"), nameEdit_);
    folderEdit_ = new QLineEdit(FromUtf8(setup_.folder));
    folderEdit_->setObjectName(QStringLiteral("folderEdit"));
    auto* browse = new QPushButton(QStringLiteral("参照…"));
    browse->setObjectName(QStringLiteral("folderButton"));
    connect(browse, &QPushButton::clicked, this, [this] {
      const QString folder = QFileDialog::getExistingDirectory(
          this, QStringLiteral("保存先のフォルダ"), folderEdit_->text());
      // A cancelled folder dialog returns an empty string, and the folder already entered is then
      // kept. Setting a new one emits textChanged, which runs Validate.
      if (!folder.isEmpty()) folderEdit_->setText(folder);
    });
    auto* where = new QHBoxLayout;
    where->addWidget(folderEdit_);
    where->addWidget(browse);
    form->addRow(QStringLiteral("保存先"), where);
  } else {
    portList_ = new QComboBox;
    portList_->setObjectName(QStringLiteral("portList"));
    portList_->setEditable(true);
    std::vector<PortEntry> entries;
    for (const PluggedPort& port : setup_.ports) {
      entries.push_back({FromUtf8(port.info.port), port.board ? FromUtf8(port.board->name) : ""});
    }
    FillPortEntries(*portList_, entries);
    // The remembered port wins, then the first port with a known board. With no port remembered
    // and two found, the first without a board and the second with one, the second is shown.
    const auto known = std::find_if(setup_.ports.begin(), setup_.ports.end(),
                                    [](const PluggedPort& port) { return port.board.has_value(); });
    if (!setup_.port.empty()) {
      ShowPortEntry(*portList_, FromUtf8(setup_.port));
    } else if (known != setup_.ports.end()) {
      ShowPortEntry(*portList_, FromUtf8(known->info.port));
    } else if (setup_.ports.empty()) {
      // With nothing found, a device path is filled in as a starting point that can be edited, and
      // the field is not empty when Problem looks at it.
      portList_->setCurrentText(QStringLiteral("/dev/ttyACM0"));
    }
    form->addRow(QStringLiteral("ボードのポート"), portList_);
  }
  if (bridge) {
    // The bridge passes bytes on as they come: it has no motion, tables or serial port to choose.
    form->setRowVisible(modes, false);
    // A hidden row keeps its widgets, so ChooseBoard, Problem and Choices can go on using them
    // without null tests.
    form->setRowVisible(serialPortList_, false);
    form->setRowVisible(tables, false);
    form->setRowVisible(prefixEdit_, false);
  }

  problemLabel_ = new QLabel;
  problemLabel_->setObjectName(QStringLiteral("problemLabel"));
  problemLabel_->setWordWrap(true);
  problemLabel_->setStyleSheet(QStringLiteral("color: #b00020"));
  warningLabel_ = new QLabel;
  warningLabel_->setObjectName(QStringLiteral("warningLabel"));
  warningLabel_->setWordWrap(true);
  warningLabel_->setStyleSheet(QStringLiteral("color: #8a4b00"));
  warningLabel_->setText(
      QStringLiteral("ボードが持てない値があります:\n") +
      FromUtf8(setup_.warning).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The label is filled even when there is no warning, since its heading is part of the text;
  // hiding it is what keeps the bare heading from showing.
  warningLabel_->setVisible(!setup_.warning.empty());

  auto* buttons = new QDialogButtonBox;
  acceptButton_ = buttons->addButton(save ? QStringLiteral("保存") : QStringLiteral("書き込む"),
                                     QDialogButtonBox::AcceptRole);
  acceptButton_->setObjectName(QStringLiteral("acceptButton"));
  QPushButton* cancel =
      buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  if (!setup_.coreMissing.empty()) {
    auto* note = new QLabel(FromUtf8(setup_.coreMissing));
    note->setObjectName(QStringLiteral("coreMissingNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  // Widgets made without a parent become children of the dialog once their layout joins the
  // dialog's own, and are deleted with it.
  layout->addLayout(form);
  layout->addWidget(warningLabel_);
  layout->addWidget(problemLabel_);
  layout->addWidget(buttons);

  // Signals are connected only now that all widgets exist. Adding the first board already changes
  // the current index, and an earlier connection would have run ChooseBoard while flashTables_ and
  // others were still null.
  connect(boardList_, &QComboBox::currentIndexChanged, this, &SketchDialog::ChooseBoard);
  // One button of the pair is enough: wired_ toggles both when it is chosen and when wireless_
  // takes over.
  connect(wired_, &QRadioButton::toggled, this, &SketchDialog::ShowTableFigures);
  // It must be clicked, not toggled: setChecked emits toggled but not clicked, so the automatic
  // tick in ShowTableFigures does not count as the user's choice.
  connect(flashTables_, &QCheckBox::clicked, this, [this] { flashChosen_ = true; });
  for (QComboBox* box : {baudList_, serialPortList_}) {
    connect(box, &QComboBox::currentTextChanged, this, &SketchDialog::Validate);
  }
  if (portList_ != nullptr) {
    connect(portList_, &QComboBox::currentTextChanged, this, &SketchDialog::Validate);
  }
  for (QLineEdit* edit : {prefixEdit_, nameEdit_, folderEdit_}) {
    if (edit != nullptr) connect(edit, &QLineEdit::textChanged, this, &SketchDialog::Validate);
  }
  if (IsLibrary()) {
    // A switch toggles two buttons and so runs ShowChoiceSettings twice. That does no harm, as it
    // works everything out afresh from the current state.
    for (QRadioButton* way : {chooseSerial_, choosePins_, chooseSequence_}) {
      connect(way, &QRadioButton::toggled, this, &SketchDialog::ShowChoiceSettings);
    }
    // The robot's serial port is listened to here as well as above, because the shared port note
    // depends on both lists.
    for (QComboBox* box : {choosePortList_, serialPortList_}) {
      connect(box, &QComboBox::currentTextChanged, this, &SketchDialog::ShowChoiceSettings);
    }
    for (QLineEdit* edit : {pinsEdit_, sequenceEdit_}) {
      connect(edit, &QLineEdit::textChanged, this, &SketchDialog::Validate);
    }
  }
  // Must come before ChooseBoard: ShowTableFigures would otherwise replace the tick with its own
  // reckoning. flashChosen_ is set by hand since setChecked does not emit clicked.
  if (setup_.flash) {
    flashTables_->setChecked(true);
    flashChosen_ = true;
  }
  // Called directly to fill the port lists, show the table figures and validate for the first
  // time. The remembered ports are applied after it, because it clears both lists and selects
  // defaults.
  ChooseBoard();
  // The serial ports remembered, where the board first chosen has them.
  if (!setup_.serialPort.empty() && serialPortList_->findText(FromUtf8(setup_.serialPort)) >= 0) {
    serialPortList_->setCurrentText(FromUtf8(setup_.serialPort));
  }
  if (IsLibrary()) {
    if (!setup_.choosePort.empty() && choosePortList_->findText(FromUtf8(setup_.choosePort)) >= 0) {
      choosePortList_->setCurrentText(FromUtf8(setup_.choosePort));
    }
    ShowChoiceSettings();
  }
}

// Runs before the signals are connected and before a board is read, so choosePortList_ stays empty
// until ChooseBoard. The names are gathered in library order, the order the parsers and default
// texts are given.
void SketchDialog::AddLibraryRows(QFormLayout& form) {
  std::vector<std::string> names;
  for (const LibraryMotion& motion : setup_.library) names.push_back(motion.name);

  libraryList_ = new QListWidget;
  libraryList_->setObjectName(QStringLiteral("libraryMotions"));
  libraryList_->setSelectionMode(QAbstractItemView::NoSelection);
  for (std::size_t at = 0; at < setup_.library.size(); ++at) {
    const LibraryMotion& motion = setup_.library[at];
    // Numbers shown start at 1: the motion at index 0 is listed as 1, which gives the user the
    // motion numbers the tool tips speak of.
    libraryList_->addItem(
        FromUtf8(std::to_string(at + 1) + " " + motion.name + "（" + motion.fileName + "）"));
  }
  // Five rows show; more scroll.
  const int rows = std::min<int>(libraryList_->count(), 5);
  // Row height times rows, plus the frame above and below. With 8 motions, a row hint of 18 and a
  // frame of 1, that is 5 * 18 + 2 = 92 pixels. Row 0 exists because the constructor calls this
  // only for a library that is not empty.
  libraryList_->setFixedHeight(rows * libraryList_->sizeHintForRow(0) +
                               2 * libraryList_->frameWidth());
  form.addRow(QStringLiteral("モーション"), libraryList_);

  chooseSerial_ = new QRadioButton(QStringLiteral("シリアルで選ぶ"));
  chooseSerial_->setObjectName(QStringLiteral("chooseSerial"));
  choosePins_ = new QRadioButton(QStringLiteral("ボタンで選ぶ"));
  choosePins_->setObjectName(QStringLiteral("choosePins"));
  chooseSequence_ = new QRadioButton(QStringLiteral("順に再生する"));
  chooseSequence_->setObjectName(QStringLiteral("chooseSequence"));
  // Without a group of their own, these buttons would exclude one another together with the wired
  // and wireless ones, since all five end up under the same parent.
  auto* ways = new QButtonGroup(this);
  auto* wayRow = new QHBoxLayout;
  for (QRadioButton* way : {chooseSerial_, choosePins_, chooseSequence_}) {
    ways->addButton(way);
    wayRow->addWidget(way);
  }
  wayRow->addStretch();
  switch (setup_.chooseMethod) {
    case LibraryChoice::Method::kSerial:
      chooseSerial_->setChecked(true);
      break;
    case LibraryChoice::Method::kPins:
      choosePins_->setChecked(true);
      break;
    case LibraryChoice::Method::kSequence:
      chooseSequence_->setChecked(true);
      break;
  }
  form.addRow(QStringLiteral("選び方"), wayRow);

  choosePortList_ = new QComboBox;
  choosePortList_->setObjectName(QStringLiteral("choosePortList"));
  form.addRow(QStringLiteral("選ぶポート"), choosePortList_);
  sharedPortNote_ = new QLabel;
  sharedPortNote_->setObjectName(QStringLiteral("sharedPortNote"));
  sharedPortNote_->setWordWrap(true);
  form.addRow(sharedPortNote_);

  // The texts remembered when they still read for these motions, else the defaults.
  const bool pinsRead = ParsePinButtons(setup_.pins, names, {}).ok();
  // The remembered text was tried with no pins taken, as the robot's serial port is not known yet.
  // ReadChoice parses the field again with that port's pins, so a clash there does not throw the
  // user's text away.
  pinsEdit_ = new QLineEdit(FromUtf8(pinsRead ? setup_.pins : DefaultPinButtonsText(names)));
  pinsEdit_->setObjectName(QStringLiteral("pinsEdit"));
  pinsEdit_->setPlaceholderText(QStringLiteral("2=bow,3=walk"));
  pinsEdit_->setToolTip(QStringLiteral(
      "ピンの番号とモーションの番号か名前を = でつなぎ、コンマで区切ります。ボタンはピンと GND "
      "の間につなぎます"));
  form.addRow(QStringLiteral("ボタン"), pinsEdit_);

  const bool sequenceRead = ParseSequence(setup_.sequence, names).ok();
  sequenceEdit_ =
      new QLineEdit(FromUtf8(sequenceRead ? setup_.sequence : DefaultSequenceText(names)));
  sequenceEdit_->setObjectName(QStringLiteral("sequenceEdit"));
  sequenceEdit_->setPlaceholderText(QStringLiteral("bow,walk,walk"));
  sequenceEdit_->setToolTip(
      QStringLiteral("再生するモーションの番号か名前を、再生する順にコンマで区切ります"));
  onceCheck_ = new QCheckBox(QStringLiteral("一度だけ"));
  onceCheck_->setObjectName(QStringLiteral("onceCheck"));
  onceCheck_->setChecked(setup_.once);
  // The edit and the check box sit in one widget, so ShowChoiceSettings can show or hide them as a
  // single row.
  sequenceRow_ = new QWidget;
  auto* sequenceRow = new QHBoxLayout(sequenceRow_);
  sequenceRow->setContentsMargins(0, 0, 0, 0);
  sequenceRow->addWidget(sequenceEdit_);
  sequenceRow->addWidget(onceCheck_);
  form.addRow(QStringLiteral("順番"), sequenceRow_);
}

// Falls back to kSerial when neither of the other two is checked. The buttons exist only in the
// library form, so callers must make sure of IsLibrary() first.
LibraryChoice::Method SketchDialog::ChooseMethod() const {
  if (choosePins_->isChecked()) return LibraryChoice::Method::kPins;
  if (chooseSequence_->isChecked()) return LibraryChoice::Method::kSequence;
  return LibraryChoice::Method::kSerial;
}

void SketchDialog::ShowChoiceSettings() {
  const LibraryChoice::Method method = ChooseMethod();
  const QString port = choosePortList_->currentText();
  // The note is wanted only when commands and the robot use one port: Serial in both lists shows
  // it, Serial1 in either one alone hides it. The empty test keeps two empty lists from counting
  // as the same port.
  const bool shared = method == LibraryChoice::Method::kSerial && !port.isEmpty() &&
                      port == serialPortList_->currentText();
  sharedPortNote_->setText(port +
                           QStringLiteral(" はロボットと共用です。返事 (モーション名、done、list) "
                                          "もコントローラーに届きます（フレームの 253 と 254 は含み"
                                          "ません）。コントローラーの TX は RX ピンにつながないで"
                                          "ください。"));
  form_->setRowVisible(choosePortList_, method == LibraryChoice::Method::kSerial);
  form_->setRowVisible(sharedPortNote_, shared);
  form_->setRowVisible(pinsEdit_, method == LibraryChoice::Method::kPins);
  form_->setRowVisible(sequenceRow_, method == LibraryChoice::Method::kSequence);
  Validate();
}

// Fills only the fields of the chosen way; the others keep their defaults. The first parser
// failure is handed back unchanged, and Problem shows its message.
Result<LibraryChoice, LibraryChoiceProblem> SketchDialog::ReadChoice() const {
  std::vector<std::string> names;
  for (const LibraryMotion& motion : setup_.library) names.push_back(motion.name);
  const std::optional<BoardDefinition> board = Board();
  LibraryChoice choice;
  choice.method = ChooseMethod();
  switch (choice.method) {
    case LibraryChoice::Method::kSerial:
      choice.commandPort = ToUtf8(choosePortList_->currentText());
      break;
    case LibraryChoice::Method::kPins: {
      // Pins used by the robot's serial port are passed as taken, so the outcome depends on board
      // and port as well as on the text. A change of either must lead to Validate again.
      const std::vector<int> taken =
          RobotPortPins(board ? &*board : nullptr, ToUtf8(serialPortList_->currentText()));
      auto buttons = ParsePinButtons(ToUtf8(pinsEdit_->text()), names, taken);
      if (!buttons) return buttons.failure();
      choice.buttons = std::move(*buttons);
      break;
    }
    case LibraryChoice::Method::kSequence: {
      auto sequence = ParseSequence(ToUtf8(sequenceEdit_->text()), names);
      if (!sequence) return sequence.failure();
      choice.sequence = std::move(*sequence);
      choice.once = onceCheck_->isChecked();
      break;
    }
  }
  return choice;
}

// Returns a copy, so callers keep it in a local variable before passing its address on.
std::optional<BoardDefinition> SketchDialog::Board() const {
  if (setup_.catalog.Empty()) return std::nullopt;
  return FindBoard(setup_.catalog, ToUtf8(boardList_->currentData().toString()));
}

ConversionMode SketchDialog::Mode() const {
  return wireless_->isChecked() ? ConversionMode::kWireless : ConversionMode::kWired;
}

void SketchDialog::ChooseBoard() {
  const std::optional<BoardDefinition> board = Board();
  // Clearing and refilling would emit currentTextChanged for passing states, each running
  // Validate. Signals are held back, and the calls at the end of this method do that work once the
  // lists are whole.
  serialPortList_->blockSignals(true);
  serialPortList_->clear();
  if (board) {
    for (const std::string& port : SerialPortsOf(*board)) serialPortList_->addItem(FromUtf8(port));
    serialPortList_->setCurrentText(FromUtf8(DefaultSerialPort(*board)));
  } else {
    // No default is set on this path, so the first name, Serial, becomes current.
    for (const char* port : kAnySerialPort) serialPortList_->addItem(QString::fromLatin1(port));
  }
  serialPortList_->blockSignals(false);
  if (choosePortList_ != nullptr) {
    // The chooser listens on the board's link to the computer first.
    choosePortList_->blockSignals(true);
    choosePortList_->clear();
    // Copied from the list just filled, so both offer the same ports; the robot's list has to be
    // filled first.
    for (int at = 0; at < serialPortList_->count(); ++at) {
      choosePortList_->addItem(serialPortList_->itemText(at));
    }
    const std::optional<BridgePorts> ports = board ? BridgePortsOf(*board) : std::nullopt;
    choosePortList_->setCurrentText(ports ? FromUtf8(ports->computer) : QStringLiteral("Serial"));
    choosePortList_->blockSignals(false);
    ShowChoiceSettings();
  }
  // Comes last because it may change the flash tick, which Problem reads for a library; the
  // Validate it ends with sees the final state.
  ShowTableFigures();
}

void SketchDialog::ShowTableFigures() {
  // Without a callback the size counts as 0.
  const std::size_t bytes = setup_.tableBytes ? setup_.tableBytes(Mode()) : 0;
  const std::optional<BoardDefinition> board = Board();
  tableFigures_->setText(board ? FromUtf8(TableFiguresText(bytes, *board))
                               : FromUtf8("テーブル " + std::to_string(bytes) + " B"));
  // Follows the figures only until the user clicks the box. If the tables need flash in wired mode
  // but not in wireless, switching to wireless clears the tick, unless the choice was made by
  // hand. With no board the box is cleared.
  if (!flashChosen_) flashTables_->setChecked(board && TablesNeedFlash(bytes, *board));
  Validate();
}

// Reports the first problem found, one at a time. The order matters: for an upload or a bridge a
// missing board is dealt with before *board is used. Saving goes on without a board and skips the
// checks that need one.
QString SketchDialog::Problem() const {
  const std::optional<BoardDefinition> board = Board();
  const bool upload = setup_.purpose != SketchDialogPurpose::kSave;
  if (upload && !board) return FromUtf8(setup_.coreMissing);
  if (upload) {
    if (const auto uploadable = CheckUploadable(*board); !uploadable) {
      return FromUtf8(uploadable.failure().message);
    }
  }
  if (board && setup_.purpose == SketchDialogPurpose::kBridge && !BridgePortsOf(*board)) {
    return FromUtf8(board->name + " にはブリッジに使えるシリアルポートがありません。");
  }
  if (board && setup_.purpose != SketchDialogPurpose::kBridge) {
    const auto port = CheckSketchSerialPort(*board, ToUtf8(serialPortList_->currentText()));
    if (!port) return FromUtf8(port.failure().message);
  }
  bool number = false;
  const int baud = baudList_->currentText().toInt(&number);
  // Empty text or a number too large for int leaves number false, and 0 converts but fails the
  // second test. 1 is the smallest rate that passes.
  if (!number || baud <= 0) return QStringLiteral("通信速度には正の整数を指定してください。");
  const std::string prefix = ToUtf8(prefixEdit_->text());
  // An empty prefix is allowed and means none; the sketch name below has no such exception.
  if (!prefix.empty() && !IsSketchIdentifier(prefix)) {
    return QStringLiteral(
        "配列名の接頭辞には英字か _ で始まり英数字と _ だけからなる名前を指定してください。");
  }
  if (nameEdit_ != nullptr && !IsSketchIdentifier(ToUtf8(nameEdit_->text()))) {
    return QStringLiteral(
        "スケッチ名には英字か _ で始まり英数字と _ だけからなる名前を指定してください。");
  }
  if (folderEdit_ != nullptr && folderEdit_->text().isEmpty()) {
    return QStringLiteral("保存先のフォルダを指定してください。");
  }
  if (portList_ != nullptr && portList_->currentText().isEmpty()) {
    return QStringLiteral("ボードのポートを指定してください。");
  }
  if (IsLibrary()) {
    if (board && ChooseMethod() == LibraryChoice::Method::kSerial) {
      const auto port = CheckSketchSerialPort(*board, ToUtf8(choosePortList_->currentText()));
      if (!port) return FromUtf8(port.failure().message);
    }
    if (const auto choice = ReadChoice(); !choice) return FromUtf8(choice.failure().message);
    // Placed only to learn whether the tables fit this mode, board and flash choice; the placement
    // itself is not kept.
    const auto placed = PlaceLibraryTables(setup_.library, Mode(), board ? &*board : nullptr,
                                           flashTables_->isChecked());
    if (!placed) return FromUtf8(placed.failure().message);
  }
  return {};
}

// The one place that sets the accept button, so the button and the message cannot disagree. Code
// that changes a field while signals are blocked has to call it afterwards.
void SketchDialog::Validate() {
  const QString problem = Problem();
  problemLabel_->setText(problem);
  problemLabel_->setVisible(!problem.isEmpty());
  acceptButton_->setEnabled(problem.isEmpty());
}

SketchChoices SketchDialog::Choices() const {
  SketchChoices choices;
  choices.mode = Mode();
  choices.board = Board();
  choices.options.sketch = true;
  // toUInt gives 0 for text that is not a number; Problem being empty rules that out.
  choices.options.baud = baudList_->currentText().toUInt();
  choices.options.flash = flashTables_->isChecked();
  choices.options.prefix = ToUtf8(prefixEdit_->text());
  choices.options.serialPort = ToUtf8(serialPortList_->currentText());
  if (nameEdit_ != nullptr) choices.name = ToUtf8(nameEdit_->text());
  if (folderEdit_ != nullptr) choices.folder = ToUtf8(folderEdit_->text());
  if (portList_ != nullptr) choices.port = ToUtf8(ChosenPort(*portList_));
  if (IsLibrary()) {
    // If the choice does not read, library keeps its defaults, while the texts below are still
    // copied as typed. Both texts are taken whichever way is chosen, so the settings of the other
    // way are not lost.
    if (auto choice = ReadChoice()) choices.library = std::move(*choice);
    choices.pins = ToUtf8(pinsEdit_->text());
    choices.sequence = ToUtf8(sequenceEdit_->text());
  }
  return choices;
}

}  // namespace kanbelogen
