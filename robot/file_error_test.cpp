/*
 * Runs FileErrorFromErrno over a table of system errors and compares number, message and reason
 * with literal expectations, so that the three functions deriving them are checked together.
 * Failures that are built without an errno are checked afterwards, by their number.
 */
#include "robot/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace kanbelogen {
namespace {

// What the user is told of each system error: the number and description the window shows, and
// the reason the command line gives where the system said more.
TEST(FileErrorFromErrnoTest, GivesEachSystemErrorItsNumberDescriptionAndReason) {
  // The texts are spelled out here and not taken from the code, so a changed wording must be
  // changed in both places. Description and reason differ in just those rows whose kind has a
  // detail.
  const struct {
    int errorNumber;
    int number;
    std::string description;
    std::string reason;
  } cases[] = {
      {ENOENT, 53, "ファイルが見つかりません。", "ファイルが見つかりません。"},
      {ENOTDIR, 76, "パスが見つかりません。", "パスの途中にフォルダでないものがあります。"},
      {ELOOP, 76, "パスが見つかりません。", "シンボリックリンクが循環しています。"},
      {ENAMETOOLONG, 76, "パスが見つかりません。", "パスが長すぎます。"},
      {EACCES, 70, "アクセスが拒否されました。", "アクセスが拒否されました。"},
      {EPERM, 70, "アクセスが拒否されました。", "アクセスが拒否されました。"},
      {EROFS, 70, "アクセスが拒否されました。", "読み取り専用のファイルシステムです。"},
      {ENOSPC, 61, "ディスクの空き容量が不足しています。", "ディスクの空き容量が不足しています。"},
#ifdef EDQUOT
      {EDQUOT, 61, "ディスクの空き容量が不足しています。", "ディスク使用量の上限に達しました。"},
#endif
      {EFBIG, 61, "ディスクの空き容量が不足しています。", "ファイルの大きさの上限を超えます。"},
      {EISDIR, 75, "パス名が無効です。", "フォルダです。"},
      {ENXIO, 75, "パス名が無効です。", "パス名が無効です。"},
      {EINVAL, 75, "パス名が無効です。", "パス名が無効です。"},
      {EIO, 57, "デバイス I/O エラーです。", "デバイス I/O エラーです。"},
  };
  for (const auto& c : cases) {
    const FileError error = FileErrorFromErrno(c.errorNumber);
    // All rows fail on the same source line, so the errno is printed to tell which one it was.
    EXPECT_EQ(FileErrorNumber(error.kind), c.number) << c.errorNumber;
    EXPECT_EQ(error.message, c.description) << c.errorNumber;
    EXPECT_EQ(ReasonText(error), c.reason) << c.errorNumber;
  }
  EXPECT_EQ(FileErrorNumber(InvalidArgumentError().kind), 5);
  EXPECT_EQ(FileErrorNumber(FileTooLargeError().kind), 7);
  EXPECT_EQ(FileErrorNumber(PathNotFoundError().kind), 76);
}

}  // namespace
}  // namespace kanbelogen
