/*
 * Turns the converted motion, or a library of marked motions, into an Arduino sketch that is saved
 * or uploaded to a board, and uploads a bridge sketch too. Saving and uploading motions share
 * Prepare, which gathers the motions, runs the dialog and writes the sketch's text; the bridge
 * fills its own dialog. Both uploads end in StartUpload, which holds the prepared upload and its
 * progress dialog until the finished signal clears them; while that dialog stands, an upload
 * command only raises it. Choices taken in the dialogs are kept per robot folder and offered
 * again.
 */
#include "ui/sketch_commands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

#include "arduino/avrdude_progress.h"
#include "arduino/board_serial_ports.h"
#include "arduino/tool_failure.h"
#include "robot/file_system.h"
#include "robot/output_file.h"
#include "settings/remembered_choices.h"
#include "sketch/board_values.h"
#include "sketch/bridge_sketch.h"
#include "sketch/library_names.h"
#include "sketch/library_size.h"
#include "sketch/sketch_writer.h"
#include "sketch/table_size.h"
#include "system/installed_core.h"
#include "system/serial_ports.h"
#include "system/upload_preparation.h"
#include "ui/message_service.h"
#include "ui/sketch_dialog.h"
#include "ui/upload_progress_dialog.h"

namespace kanbelogen {
namespace {

constexpr char kErrorTitle[] = "エラー";
/// How many of avrdude's last lines a failed upload's 詳細 shows.
constexpr int kDetailLines = 12;
/// The group of the dialogs' choices in the user's settings.
const QString kChoicesGroup = QStringLiteral("sketchDialog");
/// The group of the bridge dialog's choices.
const QString kBridgeChoicesGroup = QStringLiteral("bridgeDialog");

/// The sketch's name from the motion file's: its stem when that can name a sketch, else
/// "motion" (the Arduino IDE takes only ASCII letters, digits and "_").
std::string SketchName(const QString& motionName) {
  // completeBaseName() cuts only the last suffix: "walk.txt" gives "walk", but "walk.v2.txt" gives
  // "walk.v2", whose dot makes the name fall back to "motion".
  const std::string stem = QFileInfo(motionName).completeBaseName().toUtf8().toStdString();
  return IsSketchIdentifier(stem) ? stem : "motion";
}

/// A library sketch's name: the robot folder's when that can name a sketch, else "motions".
std::string LibrarySketchName(const std::string& robotFolder) {
  const std::string folder =
      QFileInfo(QString::fromStdString(robotFolder)).fileName().toStdString();
  return IsSketchIdentifier(folder) ? folder : "motions";
}

/// Where sketches go first: the Arduino IDE's sketchbook in the home folder.
std::string DefaultSketchFolder() {
  return QDir(QDir::homePath()).filePath(QStringLiteral("Arduino")).toUtf8().toStdString();
}

}  // namespace

// What an accepted dialog leads to. The results are owned here, so pointers to them hold only
// while this object lives. The core is empty when none is installed; a sketch can still be saved
// then, but not uploaded.
struct SketchCommands::Prepared {
  SketchChoices choices;
  std::vector<ConversionResult> results;  ///< the sketch's motions
  std::string text;
  std::optional<InstalledCore> core;
};

SketchCommands::SketchCommands(QWidget* owner, MessageService& messages, FileSystem& fileSystem)
    : QObject(owner), owner_(owner), messages_(messages), fileSystem_(fileSystem) {
  saveAction_ = new QAction(QStringLiteral("スケッチとして保存…"), this);
  saveAction_->setObjectName(QStringLiteral("actSaveSketch"));
  // Ctrl+S saves the motion itself; the sketch is exported.
  saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  uploadAction_ = new QAction(QStringLiteral("ボードに書き込む…"), this);
  uploadAction_->setObjectName(QStringLiteral("actUploadSketch"));
  uploadAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  // The actions are added to the owner as well as to the menu, so their shortcuts work anywhere in
  // its window, even before AddToMenu is called.
  for (QAction* action : {saveAction_, uploadAction_}) {
    action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(action);
  }
  connect(saveAction_, &QAction::triggered, this, &SketchCommands::SaveSketch);
  connect(uploadAction_, &QAction::triggered, this, &SketchCommands::UploadSketch);
  // Uploaded once for a robot, the bridge needs no shortcut.
  uploadBridgeAction_ = new QAction(QStringLiteral("ブリッジをボードに書き込む…"), this);
  uploadBridgeAction_->setObjectName(QStringLiteral("actUploadBridge"));
  connect(uploadBridgeAction_, &QAction::triggered, this, &SketchCommands::UploadBridge);
  // Dialogs are run through this function, which returns true for an accepted one. Callers check
  // the dialog's Problem() as well before they read its choices.
  runDialog_ = [](SketchDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
  // Set from the start, so choices_ can be used without a null check even if RememberChoicesIn is
  // never called.
  choices_ = std::make_unique<RememberedChoices>();
}

void SketchCommands::RememberChoicesIn(QSettings& settings) {
  choices_ = std::make_unique<RememberedChoices>(&settings);
}

// What setup already holds serves as the fallback for the board, baud and folder, so the caller
// must set its defaults before this call.
void SketchCommands::FillRemembered(SketchDialogSetup& setup, const std::string& folder) const {
  const auto value = [&](const char* key, const std::string& fallback) {
    return choices_
        ->Value(kChoicesGroup, folder, QLatin1String(key), QString::fromStdString(fallback))
        .toUtf8()
        .toStdString();
  };
  setup.boardId = value("board", setup.boardId);
  setup.serialPort = value("serialPort", "");
  setup.baud = value("baud", setup.baud);
  setup.flash = value("flash", "false") == "true";
  setup.prefix = value("prefix", "");
  setup.folder = value("folder", setup.folder);
  setup.port = value("port", "");
  const std::string method = value("choose", "serial");
  // A text other than "pins" or "sequence" is read as serial, so an unknown stored value still
  // gives a valid method.
  setup.chooseMethod = method == "pins"       ? LibraryChoice::Method::kPins
                       : method == "sequence" ? LibraryChoice::Method::kSequence
                                              : LibraryChoice::Method::kSerial;
  setup.choosePort = value("choosePort", "");
  setup.pins = value("pins", "");
  setup.sequence = value("sequence", "");
  setup.once = value("once", "false") == "true";
}

// Stores what FillRemembered reads back, so the keys and the words for each method must stay the
// same in both.
void SketchCommands::RememberTaken(const SketchChoices& choices, const std::string& folder,
                                   bool library) {
  const auto text = [](const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); };
  std::map<QString, QString> taken{
      {QStringLiteral("serialPort"), text(choices.options.serialPort)},
      {QStringLiteral("baud"), QString::number(choices.options.baud.value_or(0))},
      {QStringLiteral("flash"),
       choices.options.flash ? QStringLiteral("true") : QStringLiteral("false")},
      {QStringLiteral("prefix"), text(choices.options.prefix)}};
  // A board, folder or port that the dialog left empty is not put in the map, so no empty value is
  // passed on for it.
  if (choices.board) taken[QStringLiteral("board")] = text(choices.board->id);
  if (!choices.folder.empty()) taken[QStringLiteral("folder")] = text(choices.folder);
  if (!choices.port.empty()) taken[QStringLiteral("port")] = text(choices.port);
  if (library) {
    const LibraryChoice& way = choices.library;
    taken[QStringLiteral("choose")] =
        way.method == LibraryChoice::Method::kPins       ? QStringLiteral("pins")
        : way.method == LibraryChoice::Method::kSequence ? QStringLiteral("sequence")
                                                         : QStringLiteral("serial");
    // The command port is recorded only when serial is the method taken, while the texts for pins
    // and sequence are recorded whichever method was taken.
    if (way.method == LibraryChoice::Method::kSerial) {
      taken[QStringLiteral("choosePort")] = text(way.commandPort);
    }
    taken[QStringLiteral("pins")] = text(choices.pins);
    taken[QStringLiteral("sequence")] = text(choices.sequence);
    taken[QStringLiteral("once")] = way.once ? QStringLiteral("true") : QStringLiteral("false");
  }
  choices_->Remember(kChoicesGroup, folder, taken);
}

// Defined where the types behind choices_ and upload_ are complete, as unique_ptr needs to delete
// them.
SketchCommands::~SketchCommands() = default;

// Null when no upload is running.
UploadProgressDialog* SketchCommands::progress() const {
  return progress_.data();
}

void SketchCommands::AddToMenu(QMenu& menu) const {
  menu.addSeparator();
  menu.addAction(saveAction_);
  menu.addAction(uploadAction_);
  menu.addAction(uploadBridgeAction_);
}

void SketchCommands::Remember(const std::string& script, const RobotCalibration& calibration,
                              ConversionMode mode, const ConversionResult& result,
                              const QString& motionName) {
  // A failed conversion, or one without poses, leaves the last good motion in place, so the
  // commands go on offering that one.
  if (result.failure || result.servoFrames.empty()) return;
  // The script and calibration are kept rather than the frames; Prepare converts them again when a
  // sketch is wanted.
  remembered_ = Remembered{script, calibration, mode, SketchName(motionName)};
}

void SketchCommands::ShowMessage(const std::string& text, const std::string& title) {
  messages_.ShowMessage(owner_, text, MessageButtons::kOk, title);
}

// An empty vector means that nothing is marked, and the caller then uses the remembered motion.
// std::nullopt means that the user has already been told of a problem, so the caller just stops.
// The first motion that cannot be used ends the whole library; none is left out silently.
std::optional<std::vector<LibraryMotion>> SketchCommands::MarkedLibrary() {
  std::vector<LibraryMotion> library;
  if (!marked_) return library;
  const MarkedMotions marked = marked_();
  if (!marked.failure.empty()) {
    ShowMessage(marked.failure, kErrorTitle);
    return std::nullopt;
  }
  std::vector<std::string> fileNames;
  for (const MarkedMotions::Motion& motion : marked.motions) fileNames.push_back(motion.fileName);
  // The names are worked out from the whole list at once, and names[at] belongs to
  // marked.motions[at], so both lists must keep the same order.
  const std::vector<std::string> names = LibraryMotionNames(fileNames);
  for (std::size_t at = 0; at < marked.motions.size(); ++at) {
    const MarkedMotions::Motion& motion = marked.motions[at];
    ConversionResult result = ConvertMotion(motion.script, marked.calibration);
    if (result.failure) {
      ShowMessage(motion.fileName + ": " + result.failure->message, kErrorTitle);
      return std::nullopt;
    }
    if (result.servoFrames.empty()) {
      ShowMessage(motion.fileName + ": ポーズ行がないため、ライブラリに入れられません。",
                  kErrorTitle);
      return std::nullopt;
    }
    library.push_back({motion.fileName, names[at], std::move(result)});
  }
  return library;
}

// Marked motions take precedence over the remembered one. The steps are: gather motions, fill the
// setup, run the dialog until it is confirmed or given up, remember the choices, write the text.
// std::nullopt tells the caller to stop without a further message.
std::optional<SketchCommands::Prepared> SketchCommands::Prepare(
    bool upload, const std::function<bool(const SketchChoices&)>& confirm) {
  const std::optional<std::vector<LibraryMotion>> library = MarkedLibrary();
  if (!library) return std::nullopt;
  if (library->empty() && !remembered_) {
    ShowMessage("先にモーションを変換してください（ポーズ行のあるモーション）。", "");
    return std::nullopt;
  }
  SketchDialogSetup setup;
  setup.purpose = upload ? SketchDialogPurpose::kUpload : SketchDialogPurpose::kSave;
  const std::string robotFolder = robotFolder_ ? robotFolder_() : std::string();
  if (library->empty()) {
    const Remembered motion = *remembered_;
    setup.mode = motion.mode;
    const ConversionResult result = ConvertMotion(motion.script, motion.calibration);
    // Captured by value, because result ends with this block while the dialog calls the function
    // later, with whichever mode it needs the size for.
    setup.tableBytes = [result](ConversionMode mode) { return TableBytes(result, mode); };
    setup.warning = BoardValueWarning(result);
    setup.name = motion.name;
  } else {
    // A library can be made before any motion is remembered; the mode then starts as wired.
    setup.mode = remembered_ ? remembered_->mode : ConversionMode::kWired;
    setup.library = *library;
    setup.tableBytes = [motions = *library](ConversionMode mode) {
      return LibraryTableBytes(motions, mode);
    };
    for (const LibraryMotion& motion : *library) {
      const std::string warning = BoardValueWarning(motion.result);
      // Puts the file's name before each line of its warning. For "a\r\nb" from x.txt, the first
      // pass finds the break at 1, takes "a" and moves to 3; the second finds none, so end becomes
      // the size, 4, and start becomes 6, which ends the loop. The result is "x.txt: a\r\nx.txt:
      // b".
      for (std::size_t start = 0; start < warning.size();) {
        const std::size_t end = std::min(warning.find("\r\n", start), warning.size());
        if (!setup.warning.empty()) setup.warning += "\r\n";
        setup.warning += motion.fileName + ": " + warning.substr(start, end - start);
        start = end + 2;
      }
    }
    setup.name = LibrarySketchName(robotFolder);
  }
  const std::string coreFolder = ArduinoAvrFolder();
  Prepared prepared;
  prepared.core = ReadInstalledCore(coreFolder);
  if (prepared.core) {
    setup.catalog = ReadBoardCatalog(prepared.core->boardsText, prepared.core->platformText);
  } else {
    // A missing core does not stop here: the dialog still opens and gets this message to show,
    // since a sketch can be saved without a core.
    setup.coreMissing = CoreMissingMessage(coreFolder);
  }
  // Must come before FillRemembered, which replaces it only when a folder is remembered for this
  // robot.
  setup.folder = DefaultSketchFolder();
  FillRemembered(setup, robotFolder);
  if (upload) setup.ports = ListPluggedPorts(DescribeSerialPorts, std::nullopt);
  // setup is moved into the dialog and must not be read after this line; the library is still
  // needed below, so setup was given a copy.
  SketchDialog dialog(std::move(setup), owner_);
  do {
    // When confirm says no, the same dialog object runs again, so what the user entered is still
    // there. Giving up the dialog leaves the loop and the function.
    if (!runDialog_(dialog) || !dialog.Problem().isEmpty()) return std::nullopt;
    prepared.choices = dialog.Choices();
  } while (confirm && !confirm(prepared.choices));
  // Reached only once the dialog is accepted and confirmed, so a cancelled dialog changes no
  // remembered choice. A save or upload that fails later still leaves them remembered.
  RememberTaken(prepared.choices, robotFolder, !library->empty());
  if (!library->empty()) {
    prepared.text = WriteLibrarySketch(*library, prepared.choices.mode, prepared.choices.options,
                                       prepared.choices.library);
    for (const LibraryMotion& motion : *library) prepared.results.push_back(motion.result);
    return prepared;
  }
  // remembered_ holds a value here: with no library either, the check at the top has already
  // returned.
  prepared.results.push_back(ConvertMotion(remembered_->script, remembered_->calibration));
  const ConversionResult& result = prepared.results.front();
  if (result.failure || result.servoFrames.empty()) return std::nullopt;
  prepared.text = WriteSketchText(result, prepared.choices.mode, prepared.choices.options);
  return prepared;
}

void SketchCommands::SaveSketch() {
  // The Arduino IDE wants a sketch in a folder of its own name: folder "/home/u/Arduino" and name
  // "walk" give "/home/u/Arduino/walk/walk.ino". The question about overwriting and the writing
  // share this function, so both mean the same file.
  const auto sketchPath = [](const SketchChoices& choices) {
    return choices.folder + "/" + choices.name + "/" + choices.name + ".ino";
  };
  // キャンセル at the question goes back to the dialog, so that the name can be changed.
  const auto prepared = Prepare(false, [&](const SketchChoices& choices) {
    return !fileSystem_.IsRegularFile(sketchPath(choices)) ||
           messages_.ShowMessage(owner_, choices.name + ".ino はすでにあります。上書きしますか。",
                                 MessageButtons::kOkCancel, "");
  });
  if (!prepared) return;
  const SketchChoices& choices = prepared->choices;
  const std::string folder = choices.folder + "/" + choices.name;
  const std::string path = sketchPath(choices);
  // The sketch's folder has to exist before the file is written into it.
  if (const auto created = fileSystem_.CreateFolder(folder); !created) {
    ShowMessage("フォルダを作れません: " + folder + "\r\n" + created.failure().message,
                kErrorTitle);
    return;
  }
  if (const auto written = WriteOutputFile(fileSystem_, path, prepared->text); !written) {
    ShowMessage(written.failure().message, kErrorTitle);
    return;
  }
  ShowMessage("スケッチを保存しました: " + path, "");
}

// Returns true when an upload is running, after bringing its dialog to the front. Both upload
// commands ask this first, so a bridge and a motion sketch cannot be uploaded at the same time
// either.
bool SketchCommands::ShowRunningUpload() {
  if (!progress_) return false;
  progress_->raise();
  progress_->activateWindow();
  return true;
}

void SketchCommands::UploadSketch() {
  // One upload at a time: Ctrl+U during one shows its progress.
  if (ShowRunningUpload()) return;
  auto prepared = Prepare(true);
  // An upload needs the core and a board, which saving does without.
  if (!prepared || !prepared->core || !prepared->choices.board) return;
  const SketchChoices& choices = prepared->choices;
  // These point into prepared->results, so prepared must stay alive and its results unchanged
  // until PrepareUpload returns.
  std::vector<const ConversionResult*> motions;
  for (const ConversionResult& result : prepared->results) motions.push_back(&result);
  StartUpload(PrepareUpload(fileSystem_, *prepared->core, motions, prepared->text,
                            UploadRequest{*choices.board, choices.port, choices.options.flash}),
              *choices.board, choices.port);
}

// Does not go through Prepare, because a bridge needs neither a remembered nor a marked motion.
// Its choices have a group of their own, so its board and baud do not replace those of the motion
// sketches.
void SketchCommands::UploadBridge() {
  if (ShowRunningUpload()) return;
  const std::string coreFolder = ArduinoAvrFolder();
  const std::optional<InstalledCore> core = ReadInstalledCore(coreFolder);
  SketchDialogSetup setup;
  setup.purpose = SketchDialogPurpose::kBridge;
  if (core) {
    setup.catalog = ReadBoardCatalog(core->boardsText, core->platformText);
  } else {
    setup.coreMissing = CoreMissingMessage(coreFolder);
  }
  // The controller's baud rate belongs to the robot: remembered for its folder, as the other
  // dialogs' choices are.
  const std::string robotFolder = robotFolder_ ? robotFolder_() : std::string();
  const auto value = [&](const char* key, const std::string& fallback) {
    return choices_
        ->Value(kBridgeChoicesGroup, robotFolder, QLatin1String(key),
                QString::fromStdString(fallback))
        .toUtf8()
        .toStdString();
  };
  setup.boardId = value("board", setup.boardId);
  setup.baud = value("baud", setup.baud);
  setup.port = value("port", "");
  setup.ports = ListPluggedPorts(DescribeSerialPorts, std::nullopt);
  SketchDialog dialog(std::move(setup), owner_);
  if (!runDialog_(dialog) || !dialog.Problem().isEmpty()) return;
  const SketchChoices choices = dialog.Choices();
  // The dialog takes no board without a core, nor one that has no port for a bridge.
  if (!core || !choices.board) return;
  // Gives the board's ports for the computer and the controller; a board without such a pair ends
  // the command before anything is remembered.
  const std::optional<BridgePorts> ports = BridgePortsOf(*choices.board);
  if (!ports) return;
  // No chosen baud becomes 0, both in the remembered choices and in the sketch's text.
  const uint32_t baud = choices.options.baud.value_or(0);
  choices_->Remember(kBridgeChoicesGroup, robotFolder,
                     {{QStringLiteral("board"), QString::fromUtf8(choices.board->id.c_str())},
                      {QStringLiteral("baud"), QString::number(baud)},
                      {QStringLiteral("port"), QString::fromUtf8(choices.port.c_str())}});
  const std::string text =
      WriteBridgeSketch(choices.board->name, ports->computer, ports->controller, baud);
  // The bridge has no motions.
  StartUpload(PrepareUpload(fileSystem_, *core, std::span<const ConversionResult* const>(), text,
                            UploadRequest{*choices.board, choices.port, false}),
              *choices.board, choices.port);
}

// Takes over the prepared upload, or shows why preparing failed. On success the outcome is
// reported by the finished handler, not by a return value.
void SketchCommands::StartUpload(Result<PreparedUpload, FailureKind> upload,
                                 const BoardDefinition& board, const std::string& port) {
  if (!upload) {
    ShowMessage(upload.failure().message, kErrorTitle);
    return;
  }
  // Kept in a member so that it outlives this call; the finished handler lets it go.
  upload_ = std::make_unique<PreparedUpload>(std::move(upload).value());
  auto* dialog = new UploadProgressDialog(owner_, uploadWatchdog_);
  progress_ = dialog;
  // Connected before Run, so that an upload that ends at once is still reported. The board and
  // port are captured by value, because the references belong to the caller and may be gone by
  // then.
  connect(dialog, &UploadProgressDialog::finished, this,
          [this, dialog, board, port](const std::optional<ToolFailure>& failure) {
            // The dialog is the sender of this signal and its output is still read below, so it is
            // deleted later, from the event loop, not here.
            dialog->deleteLater();
            // Cleared before the message is shown, so the upload already counts as over while the
            // message is open.
            progress_ = nullptr;
            upload_.reset();
            const std::string details = LastOutputLines(dialog->UploadOutput(), kDetailLines);
            // Checked before the details, so a cancelled upload shows its plain message even when
            // avrdude had already written output.
            if (failure && failure->kind == FailureKind::kCancelled) {
              // Cancelling is the user's own doing, not an error.
              ShowMessage(failure->message, "");
            } else if (failure && !details.empty()) {
              // What avrdude said last, under 詳細.
              messages_.ShowMessageWithDetails(owner_, failure->message, kErrorTitle, details);
            } else if (failure) {
              ShowMessage(failure->message, kErrorTitle);
            } else {
              ShowMessage("書き込みました: " + board.name + " (" + port + ")", "");
            }
            // Comes last, when upload_ and progress_ are cleared and the call that shows the
            // message has returned.
            emit uploadEnded();
          });
  dialog->Run(upload_->TakeJob());
}

}  // namespace kanbelogen
