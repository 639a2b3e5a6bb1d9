/*
 * Pins down the names made from file names and the lookup by number or name. The expected names
 * depend on each file's place in the list, so inserting or moving a file changes the numbers in
 * later expectations.
 */
#include "sketch/library_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sketch/sketch_options.h"

namespace kanbelogen {
namespace {

TEST(LibraryMotionNames, ReadableIdentifiersFromTheFileNames) {
  // Places count from 1: the fourth file is Japanese and gives motion_4, and list.msf, twelfth,
  // gives list_12. That in turn takes the name of the thirteenth, LIST_12.msf. Motion_3.msf stays
  // as it is because the third file became motion_01.
  const std::vector<std::string> files{
      "walk.msf",     "side-step.msf", "01.msf",      "手を振る.msf", "two  words .MSF",
      "_x_.msf",      ".msf",          "a.b.msf",     "noextension",  "お辞儀bow.msf",
      "Motion_3.msf", "list.msf",      "LIST_12.msf",
  };
  const std::vector<std::string> expected{
      "walk", "side_step",   "motion_01", "motion_4", "two_words", "x",          "motion_7",
      "a_b",  "noextension", "motion_10", "Motion_3", "list_12",   "LIST_12_13",
  };
  const std::vector<std::string> names = LibraryMotionNames(files);
  // Stops here on a wrong count, as the loop indexes both lists.
  ASSERT_EQ(names.size(), files.size());
  for (std::size_t at = 0; at < files.size(); ++at) {
    EXPECT_EQ(names[at], expected[at]) << files[at];
    EXPECT_TRUE(IsSketchIdentifier(names[at])) << names[at];
  }
}

// Names are told apart as the serial chooser compares them, without letter case; a later file
// whose name is taken gets its number, however the names collide.
TEST(LibraryMotionNames, EveryNameIsUniqueIgnoringCase) {
  // Walk.msf, second, becomes Walk_2, which then pushes walk_2.msf to walk_2_3. The fifth file's
  // fallback motion_5 likewise pushes a real motion_5.msf to motion_5_6.
  const std::vector<std::string> files{"walk.msf", "Walk.msf", "walk_2.msf",
                                       "WALK.msf", "手.msf",   "motion_5.msf"};
  const std::vector<std::string> names = LibraryMotionNames(files);
  EXPECT_EQ(names, (std::vector<std::string>{"walk", "Walk_2", "walk_2_3", "WALK_4", "motion_5",
                                             "motion_5_6"}));
}

TEST(FindLibraryMotion, ByNumberOrNameWithoutCase) {
  const std::vector<std::string> names{"bow", "walk", "motion_3"};
  struct Case {
    std::string text;
    std::optional<std::size_t> found;
  };
  // Names must match whole, so "wal" and "walk2" find nothing. "-1" is not all digits and is
  // compared as a name, and the twenty nines overflow a 64-bit size_t.
  const Case cases[] = {
      {"1", 0},
      {"3", 2},
      {" 2\t", 1},
      {"walk", 1},
      {"WALK", 1},
      {"Motion_3", 2},
      {"0", std::nullopt},
      {"4", std::nullopt},
      {"02", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"wal", std::nullopt},
      {"walk2", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"-1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindLibraryMotion(c.text, names), c.found) << c.text;
}

}  // namespace
}  // namespace kanbelogen
