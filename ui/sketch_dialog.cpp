#include "ui/sketch_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "arduino/board_serial_ports.h"
#include "arduino/upload_plan.h"
#include "preview/editable_choice.h"
#include "sketch/table_size.h"

namespace kanbelogen {
namespace {

/// The baud rates offered; any other positive number may be typed.
constexpr int kBaudRates[] = {9600, 19200, 38400, 57600, 115200};
constexpr int kDefaultBaud = 115200;
/// Without a core the sketch may still name any serial object of the Arduino AVR core.
constexpr const char* kAnySerialPort[] = {"Serial", "Serial1", "Serial2", "Serial3"};

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

}  // namespace

SketchDialog::SketchDialog(SketchDialogSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)) {
  const bool save = setup_.purpose == SketchDialogPurpose::kSave;
  setObjectName(QStringLiteral("sketchDialog"));
  setWindowTitle(save ? QStringLiteral("スケッチとして保存") : QStringLiteral("ボードに書き込む"));
  auto* form = new QFormLayout;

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
    boardList_->addItem(FromUtf8(board.name + "（" + board.id + "）"), FromUtf8(board.id));
  }
  if (setup_.catalog.Empty()) {
    boardList_->addItem(QStringLiteral("（ボードの一覧がありません）"));
    boardList_->setEnabled(false);
  } else if (const auto chosen = FindBoard(setup_.catalog, setup_.boardId)) {
    boardList_->setCurrentIndex(boardList_->findData(FromUtf8(chosen->id)));
  }
  form->addRow(QStringLiteral("ボード"), boardList_);

  serialPortList_ = new QComboBox;
  serialPortList_->setObjectName(QStringLiteral("serialPortList"));
  form->addRow(QStringLiteral("シリアルポート"), serialPortList_);

  baudList_ = new QComboBox;
  baudList_->setObjectName(QStringLiteral("baudList"));
  baudList_->setEditable(true);
  for (int baud : kBaudRates) baudList_->addItem(QString::number(baud));
  ShowInEditableList(*baudList_,
                     setup_.baud.empty() ? QString::number(kDefaultBaud) : FromUtf8(setup_.baud));
  baudList_->setValidator(new QIntValidator(1, 0x7FFFFFFF, baudList_));
  form->addRow(QStringLiteral("通信速度 (bps)"), baudList_);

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
    for (const std::string& port : setup_.ports) portList_->addItem(FromUtf8(port));
    if (!setup_.port.empty()) {
      ShowInEditableList(*portList_, FromUtf8(setup_.port));
    } else if (setup_.ports.empty()) {
      portList_->setCurrentText(QStringLiteral("/dev/ttyACM0"));
    }
    form->addRow(QStringLiteral("ボードのポート"), portList_);
  }

  problemLabel_ = new QLabel;
  problemLabel_->setObjectName(QStringLiteral("problemLabel"));
  problemLabel_->setWordWrap(true);
  problemLabel_->setStyleSheet(QStringLiteral("color: #b00020"));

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
  layout->addLayout(form);
  layout->addWidget(problemLabel_);
  layout->addWidget(buttons);

  connect(boardList_, &QComboBox::currentIndexChanged, this, &SketchDialog::ChooseBoard);
  connect(wired_, &QRadioButton::toggled, this, &SketchDialog::ShowTableFigures);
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
  if (setup_.flash) {
    flashTables_->setChecked(true);
    flashChosen_ = true;
  }
  ChooseBoard();
  // The serial port remembered, where the board first chosen has it.
  if (!setup_.serialPort.empty() && serialPortList_->findText(FromUtf8(setup_.serialPort)) >= 0) {
    serialPortList_->setCurrentText(FromUtf8(setup_.serialPort));
  }
}

std::optional<BoardDefinition> SketchDialog::Board() const {
  if (setup_.catalog.Empty()) return std::nullopt;
  return FindBoard(setup_.catalog, ToUtf8(boardList_->currentData().toString()));
}

ConversionMode SketchDialog::Mode() const {
  return wireless_->isChecked() ? ConversionMode::kWireless : ConversionMode::kWired;
}

void SketchDialog::ChooseBoard() {
  const std::optional<BoardDefinition> board = Board();
  serialPortList_->blockSignals(true);
  serialPortList_->clear();
  if (board) {
    for (const std::string& port : SerialPortsOf(*board)) serialPortList_->addItem(FromUtf8(port));
    serialPortList_->setCurrentText(FromUtf8(DefaultSerialPort(*board)));
  } else {
    for (const char* port : kAnySerialPort) serialPortList_->addItem(QString::fromLatin1(port));
  }
  serialPortList_->blockSignals(false);
  ShowTableFigures();
}

void SketchDialog::ShowTableFigures() {
  const std::size_t bytes = setup_.tableBytes ? setup_.tableBytes(Mode()) : 0;
  const std::optional<BoardDefinition> board = Board();
  tableFigures_->setText(board ? FromUtf8(TableFiguresText(bytes, *board))
                               : FromUtf8("テーブル " + std::to_string(bytes) + " B"));
  if (!flashChosen_) flashTables_->setChecked(board && TablesNeedFlash(bytes, *board));
  Validate();
}

QString SketchDialog::Problem() const {
  const std::optional<BoardDefinition> board = Board();
  const bool upload = setup_.purpose == SketchDialogPurpose::kUpload;
  if (upload && !board) return FromUtf8(setup_.coreMissing);
  if (upload) {
    if (const auto uploadable = CheckUploadable(*board); !uploadable) {
      return FromUtf8(uploadable.failure().message);
    }
  }
  if (board) {
    const auto port = CheckSketchSerialPort(*board, ToUtf8(serialPortList_->currentText()));
    if (!port) return FromUtf8(port.failure().message);
  }
  bool number = false;
  const int baud = baudList_->currentText().toInt(&number);
  if (!number || baud <= 0) return QStringLiteral("通信速度には正の整数を指定してください。");
  const std::string prefix = ToUtf8(prefixEdit_->text());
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
  return {};
}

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
  choices.options.baud = baudList_->currentText().toUInt();
  choices.options.flash = flashTables_->isChecked();
  choices.options.prefix = ToUtf8(prefixEdit_->text());
  choices.options.serialPort = ToUtf8(serialPortList_->currentText());
  if (nameEdit_ != nullptr) choices.name = ToUtf8(nameEdit_->text());
  if (folderEdit_ != nullptr) choices.folder = ToUtf8(folderEdit_->text());
  if (portList_ != nullptr) choices.port = ToUtf8(portList_->currentText());
  return choices;
}

}  // namespace kanbelogen
