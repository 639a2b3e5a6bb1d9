#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "conversion/calibration.h"
#include "conversion/conversion.h"
#include "robot/file_system.h"
#include "robot/folder_intake.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kanbelogen {

class ChoiceList;
class DropTargetLabel;
class MessageService;
class PreviewLauncher;
class SketchCommands;

/// The window title.
inline constexpr char kWindowTitle[] = "Kanbelo Arduino Converter";
/// The client area in device-independent pixels: 12240 x 7905 twips at 15 twips a pixel.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kClientWidth = 12240 / kTwipsPerPixel;
inline constexpr int kClientHeight = 7905 / kTwipsPerPixel;

/// The prompt of the drop target: a blank first line, then two lines asking for the folder.
inline constexpr char kDropPrompt[] =
    "  \r\n"
    "ここに モーションスクリプトファイル[msf]の入っている\r\n"
    "フォルダをドラック＆ドロップしてください";
/// The title of the boxes that report a malformed line or a robot folder that cannot be taken in.
inline constexpr char kErrorTitle[] = "エラー";
/// The notice after a copy, and how long it stays open.
inline constexpr char kCopiedNotice[] = "変換データをクリップボードにコピーしました。";
inline constexpr char kCopiedNoticeTitle[] = "インフォメーション";
inline constexpr int kCopiedNoticeSeconds = 1;
/// The question before the exit drops a result.
inline constexpr char kExitQuestion[] =
    "変換コードは保存されません。本当に終了してもよろしいですか。";
inline constexpr char kExitQuestionTitle[] = "ソフトウェアの終了";

/// The main window: the motion script and the sketch text side by side, the robot folder's drop
/// target and motion list, and the buttons that convert, clear, copy and exit. It owns the
/// listed motion files and the robot calibration. Every modal box goes through the message
/// service, which must outlive the window; every file goes through the file system.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(MessageService& messages, QWidget* parent = nullptr);
  /// As above, reading the robot folder through fileSystem, which must outlive the window.
  MainWindow(MessageService& messages, FileSystem& fileSystem, QWidget* parent = nullptr);
  ~MainWindow() override;

  /// The sketch commands, for tests.
  SketchCommands& sketchCommands() const { return *sketch_; }

  /// The whole text of the motion box or the result box as UTF-8, lines separated by CR LF.
  std::string MotionText() const;
  std::string ResultText() const;
  /// Replaces the whole text of the motion box or the result box (UTF-8, lines separated by
  /// CR LF).
  void SetMotionText(const std::string& text);
  void SetResultText(const std::string& text);

  /// The two convert buttons: converts the motion box with the current calibration in mode,
  /// sets the result box, and for a malformed line shows its message and then selects that line
  /// of the motion box.
  void Convert(ConversionMode mode);
  /// The clear button: empties the result box; nothing else changes.
  void ClearResult();
  /// The copy button: puts the whole text of the result box on the emptied clipboard and shows
  /// the self-closing notice; an empty result does nothing.
  void CopyResult();
  /// The exit button: closes the window, after asking when the result box holds text; Cancel
  /// keeps it open.
  void Exit();
  /// The robot folder dropped on the drop target, the first dropped item first: takes the window
  /// to the front, takes the folder in, fills the motion list with its motion files and selects
  /// the first, which loads it; a failure empties the list and shows its message titled "エラー".
  void TakeInDroppedFolder(const QStringList& paths);

 private:
  void CreateControls();
  void SetTabOrder();
  void SelectMotionLine(int lineIndex);
  /// Shows a modal box with one OK button and no icon.
  void ShowMessage(const std::string& text, const std::string& title);
  /// The entry at position of the motion list became selected, by the user or by the program:
  /// loads its motion file into the motion box, and shows a failed load's message titled
  /// "Kanbelogen".
  void LoadChosenMotion(int position);
  /// Gives box a context menu of its standard edit entries, the preview and the sketch commands.
  void AddContextMenu(QPlainTextEdit& box);

  MessageService& messages_;
  FileSystem& fileSystem_;

  /// The generated sketch text, on the left.
  QPlainTextEdit* resultBox_ = nullptr;
  /// Where the robot folder is dropped, showing the prompt.
  DropTargetLabel* dropTarget_ = nullptr;
  QLabel* motionListCaption_ = nullptr;
  ChoiceList* motionList_ = nullptr;
  /// The motion script to convert, on the right.
  QPlainTextEdit* motionBox_ = nullptr;
  /// The arrow from the motion box to the result box.
  QLabel* arrowLabel_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  /// Wired, then wireless.
  std::array<QPushButton*, 2> convertButtons_{};

  /// The motion files that the motion list shows, by position; empty when its entries have no
  /// files.
  std::vector<MotionEntry> motions_;
  /// The robot calibration that conversions use, as the drops left it.
  RobotCalibration calibration_;
  /// The motion preview: its command in the text boxes' menus and Ctrl+P, and the last
  /// successful conversion it shows.
  PreviewLauncher* preview_ = nullptr;
  /// 「スケッチとして保存…」 and 「ボードに書き込む…」 in the same menus, with the last successful
  /// conversion's motion.
  SketchCommands* sketch_ = nullptr;
};

}  // namespace kanbelogen
