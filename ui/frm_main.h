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
class frmMain : public QWidget {
  Q_OBJECT

 public:
  explicit frmMain(MessageService& messages, QWidget* parent = nullptr);
  /// As above, reading the robot folder through fileSystem, which must outlive the window.
  frmMain(MessageService& messages, FileSystem& fileSystem, QWidget* parent = nullptr);
  ~frmMain() override;

  /// The whole text of txtMotion or txtResult as UTF-8, lines separated by CR LF.
  std::string MotionText() const;
  std::string ResultText() const;
  /// Replaces the whole text of txtMotion or txtResult (UTF-8, lines separated by CR LF).
  void SetMotionText(const std::string& text);
  void SetResultText(const std::string& text);

  /// Converts txtMotion with the current calibration in the given mode: sets txtResult, and for
  /// a malformed line shows its message and then selects that line of txtMotion.
  void cmdChange_Click(ConversionMode mode);
  /// Empties txtResult; nothing else changes.
  void cmdClear_Click();
  /// Puts the whole text of txtResult on the emptied clipboard and shows the self-closing
  /// notice; an empty result does nothing.
  void cmdClipBoard_Click();
  /// Closes the window, after asking when txtResult holds text; Cancel keeps it open.
  void cmdEND_Click();
  /// The robot folder dropped on lblIniFile, the first dropped item first: takes the window to
  /// the front, takes the folder in, fills Combo1 with its motion files and selects the first,
  /// which loads it; a failure empties Combo1 and shows its message titled "エラー".
  void lblIniFile_OLEDragDrop(const QStringList& paths);

 private:
  void CreateControls();
  void SetTabOrder();
  void Form_Load();
  void SelectMotionLine(int lineIndex);
  /// Shows a modal box with one OK button and no icon.
  void ShowMessage(const std::string& text, const std::string& title);
  /// The entry at position of Combo1 became selected, by the user or by the program: loads its
  /// motion file into txtMotion, and shows a failed load's message titled "Kanbelogen".
  void Combo1_Click(int position);

  MessageService& messages_;
  FileSystem& fileSystem_;

  QPlainTextEdit* txtResult = nullptr;
  DropTargetLabel* lblIniFile = nullptr;
  QLabel* Label2 = nullptr;
  ChoiceList* Combo1 = nullptr;
  QPlainTextEdit* txtMotion = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* cmdEND = nullptr;
  QPushButton* cmdClipBoard = nullptr;
  QPushButton* cmdClear = nullptr;
  std::array<QPushButton*, 2> cmdChange{};

  /// The motion files that Combo1 lists, by position; empty when its entries have no files.
  std::vector<MotionEntry> motions_;
  /// The robot calibration that conversions use, as the drops left it.
  RobotCalibration calibration_;
  /// The motion preview: its command in the text boxes' menus and Ctrl+P, and the last
  /// successful conversion it shows.
  PreviewLauncher* mPreview = nullptr;
};

}  // namespace kanbelogen
