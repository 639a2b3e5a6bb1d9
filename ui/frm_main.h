#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "conversion/conversion.h"
#include "robot/file_system.h"
#include "robot/robot_folder_state.h"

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
/// The title of the box that reports a malformed line.
inline constexpr char kConversionErrorTitle[] = "エラー";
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
/// robot folder state and the tables of the last conversion. Every modal box goes through the
/// message service, which must outlive the window; every file goes through the file system.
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

  /// Shows a modal box with one OK button and no icon; an empty title shows "Kanbelogen".
  void ShowMessage(const std::string& text, const std::string& title);

  /// Empties Combo1: no entries and no selection afterwards.
  void ClearList();
  /// Appends an entry to the end of Combo1 without selecting anything.
  void AppendListEntry(const std::string& text);
  /// The number of entries of Combo1.
  int ListCount() const;
  /// The position, counted from 0, of the selected entry of Combo1; -1 when none is selected.
  int ListPosition() const;
  /// Selects position index of Combo1; Combo1_Click runs once before this returns. An index
  /// outside the list does nothing.
  void SelectListPosition(int index);
  /// Makes the window the active one.
  void TakeFocus();

  /// The robot folder, its calibration (mvarHome, mvarDirection) and its INI access.
  RobotFolderState& robotFolder() { return mRobotFolder; }
  const RobotFolderState& robotFolder() const { return mRobotFolder; }
  /// The pose table and pose speed list of the last conversion that replaced them.
  const PoseTable& poseData() const { return mstrPoseData; }
  const PoseSpeedList& poseSpeed() const { return mintPoseSpeed; }

  /// Converts txtMotion with the current calibration in the given mode
  /// otherwise: sets txtResult, replaces the tables when the conversion got that far, and for a
  /// malformed line shows its message and then selects that line of txtMotion.
  void cmdChange_Click(ConversionMode mode);
  /// Empties txtResult; nothing else changes.
  void cmdClear_Click();
  /// Puts the whole text of txtResult on the emptied clipboard and shows the self-closing
  /// notice; an empty result does nothing.
  void cmdClipBoard_Click();
  /// Closes the window, after asking when txtResult holds text; Cancel keeps it open.
  void cmdEND_Click();
  /// The robot folder dropped on lblIniFile, the first dropped item first: takes it in (lists
  /// its motion files, reads its calibration, loads the first motion file).
  void lblIniFile_OLEDragDrop(const QStringList& paths);
  /// An entry of Combo1 became selected, by the user or by SelectListPosition: loads its motion
  /// file into txtMotion.
  void Combo1_Click();

 private:
  void CreateControls();
  void SetTabOrder();
  void Form_Load();
  void SelectMotionLine(int lineIndex);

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

  RobotFolderState mRobotFolder;
  PoseTable mstrPoseData;
  PoseSpeedList mintPoseSpeed;
  /// The motion preview: its command in the text boxes' menus and Ctrl+P, and the last
  /// successful conversion it shows.
  PreviewLauncher* mPreview = nullptr;
};

}  // namespace kanbelogen
