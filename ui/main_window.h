#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "conversion/calibration.h"
#include "conversion/conversion.h"
#include "robot/code_page.h"
#include "robot/file_system.h"
#include "robot/folder_intake.h"
#include "robot/motion_loading.h"
#include "robot/motion_origin.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kanbelogen {

class ChoiceList;
class DropTargetLabel;
class FileChooser;
class MessageService;
class MotionBox;
class PreviewLauncher;
class RobotLauncher;
class SketchCommands;
struct MarkedMotions;
class TextBox;

/// The window title. While the motion box holds unsaved edits the title carries the modified
/// mark; after a save it names the file saved (SavedTitle) until the next edit or load.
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

/// The question before edited motion text is replaced: its title and answers. The text names the
/// motion's file (SaveQuestion).
inline constexpr char kSaveQuestionTitle[] = "変更の保存";
inline const std::vector<std::string> kSaveQuestionAnswers{"保存", "破棄", "キャンセル"};
/// The question when the motion holds a character its file's encoding cannot hold: its title
/// and answers (the text is UnencodableCharacterQuestion's).
inline constexpr char kEncodingQuestionTitle[] = "文字コード";
inline const std::vector<std::string> kEncodingQuestionAnswers{"UTF-8で保存", "キャンセル"};
/// The question when the motion's file changed on the disk since it was loaded or saved: its
/// title and answers (the text is ChangedOnDiskMessage's).
inline constexpr char kChangedOnDiskTitle[] = "ファイルの変更";
inline const std::vector<std::string> kChangedOnDiskAnswers{"上書き", "読み込み直す", "キャンセル"};
/// The question when the motion's file may not be written: its title and answers (the text is
/// ReadOnlyMessage's).
inline constexpr char kReadOnlyTitle[] = "読み取り専用";
inline const std::vector<std::string> kReadOnlyAnswers{"名前を付けて保存…", "キャンセル"};
/// The mark on the result box while it holds the conversion of a motion that has changed since,
/// and what it tells the user and assistive tools.
inline constexpr char kStaleResultMark[] = "古い変換結果";
inline constexpr char kStaleResultExplanation[] =
    "この変換結果は、変換したあとで変更または読み込まれたモーションスクリプトのものではありません。"
    "もう一度変換すると新しくなります。";
/// The titles of the folder chooser and the save dialog.
inline constexpr char kOpenFolderTitle[] = "モーションスクリプトのフォルダを開く";
inline constexpr char kSaveAsTitle[] = "名前を付けて保存";

/// The question before edited text from the file named fileName (empty for text that comes from
/// no file) is replaced.
std::string SaveQuestion(const std::string& fileName);

/// The window title after the file named fileName was saved.
std::string SavedTitle(const std::string& fileName);

/// The main window: the motion script and the sketch text side by side, the robot folder's drop
/// target and motion list, and the buttons that convert, clear, copy and exit. It owns the
/// listed motion files, the robot calibration and the file the motion box's text came from.
/// Before anything replaces edited motion text (another motion chosen, a folder dropped or
/// opened, the window closed, the desktop session ending) it asks whether to save the edits,
/// discard them or cancel; unedited text is replaced without a question. Every modal box goes
/// through the message service and every file dialog through the file chooser, which must
/// outlive the window; every file goes through the file system.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(MessageService& messages, QWidget* parent = nullptr);
  /// As above, reading the robot folder through fileSystem, which must outlive the window.
  MainWindow(MessageService& messages, FileSystem& fileSystem, QWidget* parent = nullptr);
  /// As above, asking for folders and file names through files, which must outlive the window.
  MainWindow(MessageService& messages, FileSystem& fileSystem, FileChooser& files,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  /// The sketch commands, for tests.
  SketchCommands& sketchCommands() const { return *sketch_; }
  /// The robot window's command and connection, for tests.
  RobotLauncher& robotLauncher() const { return *robot_; }

  /// The whole text of the motion box or the result box as UTF-8, lines separated by CR LF.
  std::string MotionText() const;
  std::string ResultText() const;
  /// Replaces the whole text of the motion box or the result box (UTF-8, lines separated by
  /// CR LF). Text set so counts as not edited and as coming from no file.
  void SetMotionText(const std::string& text);
  void SetResultText(const std::string& text);

  /// True when the motion box's text was edited since it was loaded, saved or set.
  bool MotionEdited() const;
  /// The file the motion box's text was loaded from or last saved to; empty for none.
  const std::string& MotionFile() const { return origin_.path; }
  /// True while the result box shows the mark that its conversion is of an older motion: the
  /// motion box was edited, or another motion loaded, since the conversion it holds.
  bool ResultIsStale() const;

  /// The two convert buttons (Ctrl+1 and Ctrl+2): converts the motion box with the current
  /// calibration in mode, sets the result box, and for a malformed line shows its message and
  /// then selects that line of the motion box.
  void Convert(ConversionMode mode);
  /// The clear button: empties the result box; nothing else changes.
  void ClearResult();
  /// The copy button: puts the whole text of the result box on the emptied clipboard and shows
  /// the self-closing notice; an empty result does nothing.
  void CopyResult();
  /// The exit button: closes the window, after asking when the result box holds text; Cancel
  /// keeps it open. Closing asks about edited motion text as well.
  void Exit();
  /// The robot folder dropped on the drop target, the first dropped item first: takes the window
  /// to the front, takes the folder in, fills the motion list with its motion files and selects
  /// the first, which loads it; a failure empties the list and shows its message titled "エラー".
  /// When the first motion would replace edited text, asks first; Cancel leaves everything, the
  /// calibration included, as it was.
  void TakeInDroppedFolder(const QStringList& paths);
  /// Opens path from the command line: a folder as a drop takes it in; a file takes its folder in
  /// and chooses the file when the list holds it. path is made absolute first; a failure's
  /// message begins with path as given and ": ".
  void OpenPath(const std::string& path);
  /// Ctrl+O and Enter on the drop target: asks for a folder and takes it in as a drop.
  void OpenFolder();
  /// Ctrl+S: writes the motion box back to its file, in the file's encoding, followed by the
  /// file's lines after the loaded ones as they were when it was loaded (SaveMotion); text from
  /// no file is saved as Save As saves it. When the file changed on the disk meanwhile, asks
  /// whether to overwrite it, load it again or cancel; a read-only file offers Save As. True when
  /// the file was written.
  bool Save();
  /// Ctrl+Shift+S: asks for a file name and saves the motion box there, as the motion box's file
  /// from then on. Saved into the robot folder, the file joins the motion list at its sorted
  /// place, selected. True when the file was written.
  bool SaveAs();
  /// Whether the desktop session may end: asks about edited motion text as closing does.
  bool MaySessionEnd();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateShortcuts();
  void DescribeControls();
  void SetTabOrder();
  void SelectMotionLine(int lineIndex);
  /// Shows a modal box with one OK button and no icon.
  void ShowMessage(const std::string& text, const std::string& title);
  /// The user chose the entry at position of the motion list: asks about edited text first, then
  /// shows and loads the entry's file.
  void LoadChosenMotion(int position);
  /// Shows position in the motion list and loads its file.
  void ShowAndLoad(int position);
  /// Gives box a context menu of its standard edit entries, the preview and the sketch commands.
  void AddContextMenu(QPlainTextEdit& box);
  /// Loads the motion file at position of the list into the motion box, without asking, and
  /// shows a failed load's message titled "Kanbelogen".
  void LoadMotionAt(int position);
  /// Puts a loaded motion into the motion box as its unedited text.
  void ShowLoaded(LoadedMotion loaded);
  /// What the user let happen to edited text before it is replaced.
  enum class Replacing { kCancelled, kAllowed, kSavedFirst };
  /// Before edited text is replaced: asks whether to save it (kSavedFirst once saved), discard it
  /// (kAllowed) or keep it (kCancelled). Unedited text is allowed at once.
  Replacing AskBeforeReplacing();
  bool MayReplaceMotion() { return AskBeforeReplacing() != Replacing::kCancelled; }
  /// Saves the motion box as target, asking what SaveMotion's failures leave to the user.
  bool SaveTo(const std::string& target);
  /// The motions marked in the motion list, read for a library sketch.
  MarkedMotions MarkedMotionsOfTheList();
  /// After a save: the origin for the next save, the list, the title.
  void Saved(MotionOrigin origin);
  /// Shows the title for the motion box's state: the modified mark, or the file just saved.
  void ShowTitle();
  /// Shows or hides the result box's mark of a conversion of an older motion.
  void ShowWhetherResultIsStale();
  /// Takes in the robot folder of paths (the first counts) and selects toChoose when the list
  /// holds it, else the first entry. A failure's message names opened, the path from the command
  /// line, when there is one.
  void TakeIn(const std::vector<std::string>& paths, const std::string& toChoose,
              const std::string& opened = std::string());

  MessageService& messages_;
  FileSystem& fileSystem_;
  FileChooser& files_;

  /// The generated sketch text, on the left.
  TextBox* resultBox_ = nullptr;
  /// Where the robot folder is dropped, showing the prompt.
  DropTargetLabel* dropTarget_ = nullptr;
  QLabel* motionListCaption_ = nullptr;
  ChoiceList* motionList_ = nullptr;
  /// The motion script to convert, on the right.
  MotionBox* motionBox_ = nullptr;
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
  /// The robot folder the motion list shows (absolute); empty after a failed intake.
  std::string robotFolder_;
  /// The robot calibration that conversions use, as the drops left it.
  RobotCalibration calibration_;
  /// The file the motion box's text belongs to: where Ctrl+S writes it, its encoding, its lines
  /// after the loaded ones and its state on the disk.
  MotionOrigin origin_;
  /// The file name the title names after a save; empty when the title shows no save.
  std::string savedFileName_;
  /// Counts the motions put into the motion box (loaded, loaded again, or set).
  int loads_ = 0;
  /// The script converted into the result box and which load it came from; converted_ is false
  /// when the box holds no conversion (emptied, or text set without one).
  bool converted_ = false;
  std::string convertedScript_;
  int convertedLoad_ = 0;
  /// The result box's mark of a conversion of an older motion.
  QLabel* staleResultMark_ = nullptr;
  /// The motion preview: its command in the text boxes' menus and Ctrl+P, and the last
  /// successful conversion it shows.
  PreviewLauncher* preview_ = nullptr;
  /// 「スケッチとして保存…」 and 「ボードに書き込む…」 in the same menus, with the last successful
  /// conversion's motion.
  SketchCommands* sketch_ = nullptr;
  /// 「ロボット操作」 in the same menus and Ctrl+R: the robot window, which follows the motion
  /// box's cursor, and its connection, which the preview's 再生 shares.
  RobotLauncher* robot_ = nullptr;
};

}  // namespace kanbelogen
