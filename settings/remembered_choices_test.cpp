/*
 * Tests the store on an INI file in a temporary folder, apart from the user's own settings. The
 * tests write with Remember and read back with Value, which covers the fallback from a folder to
 * the last choice, the encoding of folder names and the forgetting of old folders.
 */
#include "settings/remembered_choices.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <string>

namespace kanbelogen {
namespace {

class RememberedChoicesTest : public testing::Test {
 protected:
  QTemporaryDir folder_;
  // The order of the members matters: the file's path comes from folder_, and choices_ keeps a
  // pointer to settings_, so each is built after what it uses and destroyed before it.
  QSettings settings_{folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
  RememberedChoices choices_{&settings_};
};

TEST_F(RememberedChoicesTest, EachFolderKeepsItsOwnAndANewFolderStartsFromTheLast) {
  const QString sketch = QStringLiteral("sketch");
  EXPECT_EQ(choices_.Value(sketch, "/robots/a", "board", "uno"), "uno") << "nothing remembered";
  choices_.Remember(sketch, "/robots/a", {{"board", "leonardo"}, {"baud", "57600"}});
  // Gives no baud, and Remember overwrites only the keys it is given, so the last choices now hold
  // board mega from this call and baud 57600 from the one before.
  choices_.Remember(sketch, "/robots/b", {{"board", "mega"}});
  EXPECT_EQ(choices_.Value(sketch, "/robots/a", "board", "uno"), "leonardo");
  EXPECT_EQ(choices_.Value(sketch, "/robots/b", "board", "uno"), "mega");
  EXPECT_EQ(choices_.Value(sketch, "/robots/b", "baud", "115200"), "57600")
      << "a choice the folder never made comes from the last made anywhere";
  EXPECT_EQ(choices_.Value(sketch, "/robots/new", "board", "uno"), "mega");
  EXPECT_EQ(choices_.Value(QStringLiteral("robot"), "/robots/a", "board", "uno"), "uno")
      << "another group shares nothing";
  // Another store over the same settings file, as the next start of the program.
  QSettings again(folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
  EXPECT_EQ(RememberedChoices(&again).Value(sketch, "/robots/a", "board"), "leonardo");
}

TEST_F(RememberedChoicesTest, FolderNamesOfEveryKindStayApart) {
  // The names are close enough to collide under a weaker encoding: "/robots/a/b" and
  // "/robots/a%2Fb" stay apart only because "%" is encoded too. Folders sharing a key would both
  // return the later number.
  const std::string folders[] = {
      "/robots/a",      "/robots/a/b",      "/robots/a%2Fb",   "C:\\robots\\a",
      "/ロボット/歩行", "/robots/\xff\xfe", "/robots/a b=c;d", ""};
  int index = 0;
  for (const std::string& folder : folders) {
    choices_.Remember(QStringLiteral("sketch"), folder, {{"prefix", QString::number(index++)}});
  }
  index = 0;
  for (const std::string& folder : folders) {
    EXPECT_EQ(choices_.Value(QStringLiteral("sketch"), folder, "prefix"), QString::number(index++))
        << folder;
  }
}

TEST_F(RememberedChoicesTest, OnlyTheLatestFoldersAreKept) {
  const int count = RememberedChoices::kFoldersKept + 5;
  for (int folder = 0; folder < count; ++folder) {
    choices_.Remember(QStringLiteral("sketch"), "/robots/" + std::to_string(folder),
                      {{"board", QString::number(folder)}});
  }
  // Choosing again in the first folder that is still kept keeps it longer.
  choices_.Remember(QStringLiteral("sketch"), "/robots/5", {{"board", "five"}});
  // The loop leaves folders 5 to 54, which is 50. Choosing 5 again moves it to the front, so this
  // new folder pushes out 6, then the oldest, and 7 stays.
  choices_.Remember(QStringLiteral("sketch"), "/robots/last", {{"board", "last"}});
  EXPECT_EQ(choices_.Value(QStringLiteral("sketch"), "/robots/0", "board"), "last")
      << "a forgotten folder starts from the last choice";
  EXPECT_EQ(choices_.Value(QStringLiteral("sketch"), "/robots/5", "board"), "five");
  EXPECT_EQ(choices_.Value(QStringLiteral("sketch"), "/robots/6", "board"), "last");
  EXPECT_EQ(choices_.Value(QStringLiteral("sketch"), "/robots/7", "board"), "7");
  settings_.beginGroup(QStringLiteral("sketch/folders"));
  EXPECT_EQ(settings_.childGroups().size(), RememberedChoices::kFoldersKept);
}

}  // namespace
}  // namespace kanbelogen
