/*
 * Exercises MotionFileCause and IntakeFailureCause, which look at a path again after a failure and
 * return a Japanese sentence with the cause, or nothing when there is nothing to add. The first is
 * checked against a fake file system and then against real Linux paths. The second runs through a
 * table whose rows each build a robot folder, name the kind of failure and give the expected
 * sentence. A cause of std::nullopt is a result in its own right here: the message already shown
 * is enough.
 */
#include "cli/failure_cause.h"

#include <gtest/gtest.h>

#include <string>

#include "robot/fake_file_system.h"

namespace kanbelogen {
namespace {

// A complete calibration, M0 to M19 in both sections, so that a row using it can fail only for
// what the row adds: a read error, the size or the encoding.
const std::string kCalibration = [] {
  std::string text = "[HomePosition]\r\n";
  for (int channel = 0; channel < 20; ++channel) text += "M" + std::to_string(channel) + "=90\r\n";
  text += "[Direction]\r\n";
  for (int channel = 0; channel < 20; ++channel) text += "M" + std::to_string(channel) + "=+\r\n";
  return text;
}();

// Little-endian UTF-16 with its byte order mark. Widening each char with a zero byte is right for
// ASCII only, which is all kCalibration holds.
std::string Utf16(std::string_view text) {
  std::string bytes = "\xFF\xFE";
  // The braces build a string of two characters, c and a zero byte. With parentheses, c would be
  // taken as a repeat count.
  for (const char c : text) bytes += std::string{c, '\0'};
  return bytes;
}

TEST(MotionFileCause, NamesWhatLiesAtThePathInsteadOfAFile) {
  FakeFileSystem files;
  files.AddFolder("/robot/walk.msf");
  files.AddOther("/robot/pipe.msf");
  files.AddFile("/robot/locked/x.msf", "0+1\r\n");
  files.FailReading("/robot/gone.msf", 0, PermissionDeniedError());
  EXPECT_EQ(MotionFileCause(files, "/robot/walk.msf"),
            "フォルダです。モーションファイル（.msf）を指定してください。");
  EXPECT_EQ(MotionFileCause(files, "/robot/pipe.msf"),
            "ファイルではありません（デバイス、FIFO またはソケット）。");
  // Simply missing, the file or its folder: the window's message says it all.
  EXPECT_EQ(MotionFileCause(files, "/robot/missing.msf"), std::nullopt);
  // Here the folder is missing as well, and that must not be told apart from a missing file.
  EXPECT_EQ(MotionFileCause(files, "/nowhere/missing.msf"), std::nullopt);
  // The file exists and has no failure set on it, so there is no cause to name.
  EXPECT_EQ(MotionFileCause(files, "/robot/locked/x.msf"), std::nullopt) << "a file is no failure";
}

// Relies on a Linux-like disk: a name of 304 characters is over the usual limit of 255, /dev/null
// is a device, and /etc/hostname is a file standing where a folder is needed.
TEST(MotionFileCause, NamesTheSystemsReasonOnTheRealDisk) {
  const std::string longName(300, 'a');
  EXPECT_EQ(MotionFileCause(RealFileSystem(), "/tmp/" + longName + ".msf"), "パスが長すぎます。");
  EXPECT_EQ(MotionFileCause(RealFileSystem(), "/dev/null"),
            "ファイルではありません（デバイス、FIFO またはソケット）。");
  EXPECT_EQ(MotionFileCause(RealFileSystem(), "/etc/hostname/x.msf"),
            "パスの途中にフォルダでないものがあります。");
}

// One row of the table below. The kind is handed to IntakeFailureCause as if the intake had
// reported it; the test does not run the intake itself.
struct IntakeCase {
  std::string name;
  std::function<void(FakeFileSystem&)> setUp;
  IntakeFailureKind kind;
  std::optional<std::string> cause;
};

TEST(IntakeFailureCause, TellsWhatLayBehindTheWindowsMessage) {
  const IntakeCase cases[] = {
      {"an unlistable folder",
       [](FakeFileSystem& files) {
         files.AddFolder("/robot");
         files.FailListing("/robot", PermissionDeniedError());
       },
       IntakeFailureKind::kNotAFolder, "フォルダを一覧できません: アクセスが拒否されました。"},
      {"a file", [](FakeFileSystem& files) { files.AddFile("/robot", ""); },
       IntakeFailureKind::kNotAFolder,
       "フォルダではなくファイルです。ロボットのフォルダを指定してください。"},
      {"a device", [](FakeFileSystem& files) { files.AddOther("/robot"); },
       IntakeFailureKind::kNotAFolder, "フォルダではありません（デバイス、FIFO またはソケット）。"},
      {"a missing folder", [](FakeFileSystem&) {}, IntakeFailureKind::kNotAFolder,
       "フォルダが見つかりません。"},
      {"an unreadable INI file",
       [](FakeFileSystem& files) {
         files.AddFile("/robot/robot.ini", kCalibration);
         files.FailReading("/robot/robot.ini", 10, PermissionDeniedError());
       },
       IntakeFailureKind::kBadHomePosition,
       "robot.ini を読み込めません: アクセスが拒否されました。"},
      {"an oversized INI file",
       [](FakeFileSystem& files) {
         // The calibration at the front is valid and the semicolons only pad it past 1 MiB, so the
         // size is the one thing wrong.
         files.AddFile("/robot/robot.ini", kCalibration + std::string(1024 * 1024, ';'));
       },
       IntakeFailureKind::kBadHomePosition, "robot.ini を読み込めません: ファイルが大きすぎます。"},
      {"a UTF-16 INI file",
       [](FakeFileSystem& files) { files.AddFile("/robot/b.ini", Utf16(kCalibration)); },
       IntakeFailureKind::kBadHomePosition,
       "b.ini は UTF-16 で書かれているため値を読めません。Shift-JIS か UTF-8 で保存してください。"},
      // Only the INI file the intake reads counts: the last by name.
      {"a broken earlier INI file",
       [](FakeFileSystem& files) {
         // a.ini would give the UTF-16 sentence if it were looked at. b.ini sorts after it and is
         // plain text, so no cause is expected.
         files.AddFile("/robot/a.ini", Utf16(kCalibration));
         files.AddFile("/robot/b.ini", "[HomePosition]\r\nM0=x\r\n");
       },
       IntakeFailureKind::kBadHomePosition, std::nullopt},
      {"a readable INI file with a bad direction",
       [](FakeFileSystem& files) { files.AddFile("/robot/robot.ini", "[HomePosition]\r\n"); },
       IntakeFailureKind::kBadDirection, std::nullopt},
      {"no INI file", [](FakeFileSystem& files) { files.AddFolder("/robot"); },
       IntakeFailureKind::kNoIniFile, std::nullopt},
  };
  for (const IntakeCase& c : cases) {
    // A new file system for each row keeps the files and failures of one row out of the next.
    FakeFileSystem files;
    c.setUp(files);
    EXPECT_EQ(IntakeFailureCause(files, "/robot", IntakeFailure{c.kind, "message"}), c.cause)
        << c.name;
  }
}

}  // namespace
}  // namespace kanbelogen
