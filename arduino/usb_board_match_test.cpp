/*
 * Looks up ids in two small catalogs read from boards.txt text, so the reading and the matching
 * are tested together. Some boards share an id, and the expected names show which one wins.
 */
#include "arduino/usb_board_match.h"

#include <gtest/gtest.h>

namespace kanbelogen {
namespace {

TEST(MatchUsbBoard, TakesTheFirstBoardOfTheFirstCatalogThatShowsTheId) {
  // uno and clone share 0x2341:0x0043, so the earlier board must win. leonardo stands in both
  // catalogs under different names, with its ids as upload_port.0.vid in the first and vid.0 in
  // the second.
  const std::vector<BoardCatalog> catalogs{
      ReadBoardCatalog("uno.name=Arduino Uno\nuno.vid.0=0x2341\nuno.pid.0=0x0043\n"
                       "clone.name=Clone\nclone.vid.0=0x2341\nclone.pid.0=0x0043\n"
                       "leonardo.name=Arduino Leonardo\n"
                       "leonardo.upload_port.0.vid=0x2341\nleonardo.upload_port.0.pid=0x8036\n",
                       ""),
      ReadBoardCatalog("leonardo.name=Leonardo of the IDE\n"
                       "leonardo.vid.0=0x2341\nleonardo.pid.0=0x8036\n"
                       "only.name=Only Here\nonly.vid.0=0x1B4F\nonly.pid.0=0x9206\n",
                       "")};
  struct Case {
    UsbId id;
    std::optional<UsbBoardMatch> expected;
  };
  const Case cases[] = {
      {{0x2341, 0x0043}, UsbBoardMatch{"arduino:avr:uno", "Arduino Uno"}},
      {{0x2341, 0x8036}, UsbBoardMatch{"arduino:avr:leonardo", "Arduino Leonardo"}},
      {{0x1B4F, 0x9206}, UsbBoardMatch{"arduino:avr:only", "Only Here"}},
      // The vendor alone, or an adapter no board names, is no board.
      {{0x2341, 0x9999}, std::nullopt},
      {{0x1A86, 0x7523}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchUsbBoard(catalogs, c.id), c.expected) << c.id.vendor << ":" << c.id.product;
  }
  // Without catalogs even an id found above matches nothing.
  EXPECT_EQ(MatchUsbBoard({}, {0x2341, 0x0043}), std::nullopt);
}

}  // namespace
}  // namespace kanbelogen
