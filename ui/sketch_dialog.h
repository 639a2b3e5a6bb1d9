#pragma once

#include <QDialog>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arduino/board_catalog.h"
#include "conversion/conversion.h"
#include "result/result.h"
#include "sketch/library_choice.h"
#include "sketch/library_sketch.h"
#include "sketch/sketch_options.h"
#include "system/plugged_ports.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kanbelogen {

/// What the dialog is opened for.
enum class SketchDialogPurpose {
  kSave,    ///< 「スケッチとして保存」: a sketch name and the folder it goes in
  kUpload,  ///< 「ボードに書き込む」: the port the board hangs on
  /// 「ブリッジをボードに書き込む」: only the board, the port it hangs on and the controller's baud
  /// rate; the board must have a serial port for a bridge
  kBridge,
};

/// What the dialog starts from.
struct SketchDialogSetup {
  SketchDialogPurpose purpose = SketchDialogPurpose::kSave;
  ConversionMode mode = ConversionMode::kWired;  ///< the last conversion's
  /// The bytes of the motion's tables in each mode.
  std::function<std::size_t(ConversionMode)> tableBytes;
  /// The installed core's boards; empty when no core is installed, and then coreMissing says so.
  BoardCatalog catalog;
  std::string coreMissing;
  std::string boardId = "uno";  ///< the board chosen first
  /// The serial port chosen first when the board has it; empty for the board's pin port.
  std::string serialPort;
  std::string baud = "115200";     ///< the baud rate shown first
  bool flash = false;              ///< the tables in flash by choice, whether they fit or not
  std::string prefix;              ///< the array prefix shown first
  std::string name;                ///< kSave: the sketch's name
  std::string folder;              ///< kSave: the folder the sketch's folder goes in
  /// kUpload: the serial ports found, each with the board it most likely is.
  std::vector<PluggedPort> ports;
  /// kUpload: the board's port shown first; empty for the first port found on which a board is
  /// known, else the first port found.
  std::string port;
  /// The motions of a library sketch (names as LibraryMotionNames gives them); empty for the
  /// sketch of one motion. With them the dialog shows its library form: the motions, how the
  /// sketch chooses among them and that way's settings.
  std::vector<LibraryMotion> library;
  /// The library's way of choosing shown first, and each way's settings; texts that do not read
  /// for these motions start from the defaults (the board's link to the computer,
  /// DefaultPinButtonsText, DefaultSequenceText).
  LibraryChoice::Method chooseMethod = LibraryChoice::Method::kSerial;
  std::string choosePort;
  std::string pins;
  std::string sequence;
  bool once = false;
  /// What the motions hold that the board cannot hold, lines separated by CR LF; shown before
  /// the sketch is saved or written. Empty for nothing.
  std::string warning;
};

/// What the user chose.
struct SketchChoices {
  ConversionMode mode = ConversionMode::kWired;
  std::optional<BoardDefinition> board;  ///< none when no core is installed
  /// A whole sketch: sketch and baud set, serial port, flash and prefix as chosen.
  SketchOptions options;
  std::string name;    ///< kSave
  std::string folder;  ///< kSave
  std::string port;    ///< kUpload
  /// A library's way of choosing, read against its motions; and its settings as shown, for
  /// remembering.
  LibraryChoice library;
  std::string pins;
  std::string sequence;
};

/// The small dialog of 「スケッチとして保存…」 and 「ボードに書き込む…」: the mode, the board of
/// boards.txt, the serial port the controller hangs on (the board's ports, its pin port first
/// chosen), the baud rate, the tables in flash (chosen when they do not fit the board's RAM, the
/// figures beside it), the array prefix, and where the sketch goes or which port the board is on.
/// For a library it first lists the motions and asks how the sketch chooses: a line on a serial
/// port, buttons on pins, or an order. Its button takes the choices only while they make a
/// sketch; a line under the fields says what is missing, and another what the motions hold that
/// the board cannot hold. For 「ブリッジをボードに書き込む…」 it shows only the board, the baud
/// rate and the port.
class SketchDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SketchDialog(SketchDialogSetup setup, QWidget* parent = nullptr);

  /// The choices as they stand. REQUIRES: Problem() is empty.
  SketchChoices Choices() const;

  /// Why the choices do not make a sketch yet (Japanese), or empty.
  QString Problem() const;

 private:
  void ChooseBoard();
  void ShowTableFigures();
  void Validate();
  ConversionMode Mode() const;
  std::optional<BoardDefinition> Board() const;
  /// The library form's rows, before the mode.
  void AddLibraryRows(QFormLayout& form);
  /// Shows the settings of the way of choosing that is chosen, and the port note.
  void ShowChoiceSettings();
  LibraryChoice::Method ChooseMethod() const;
  /// The library's choice as the fields give it, or why it does not read.
  Result<LibraryChoice, LibraryChoiceProblem> ReadChoice() const;
  bool IsLibrary() const { return !setup_.library.empty(); }

  SketchDialogSetup setup_;
  QRadioButton* wired_ = nullptr;
  QRadioButton* wireless_ = nullptr;
  QComboBox* boardList_ = nullptr;
  QComboBox* serialPortList_ = nullptr;
  QComboBox* baudList_ = nullptr;
  QCheckBox* flashTables_ = nullptr;
  QLabel* tableFigures_ = nullptr;
  QLineEdit* prefixEdit_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QLineEdit* folderEdit_ = nullptr;
  QComboBox* portList_ = nullptr;
  QLabel* problemLabel_ = nullptr;
  QLabel* warningLabel_ = nullptr;
  QPushButton* acceptButton_ = nullptr;
  // The library form.
  QFormLayout* form_ = nullptr;
  QListWidget* libraryList_ = nullptr;
  QRadioButton* chooseSerial_ = nullptr;
  QRadioButton* choosePins_ = nullptr;
  QRadioButton* chooseSequence_ = nullptr;
  QComboBox* choosePortList_ = nullptr;
  QLabel* sharedPortNote_ = nullptr;
  QLineEdit* pinsEdit_ = nullptr;
  QLineEdit* sequenceEdit_ = nullptr;
  QCheckBox* onceCheck_ = nullptr;
  QWidget* sequenceRow_ = nullptr;
  /// The user set the flash choice by hand: a change of board or mode keeps it.
  bool flashChosen_ = false;
};

}  // namespace kanbelogen
