/*
 * Checks which texts BaudRateList takes as a rate, and that a rate missing from the list is shown
 * without being added to it. The tests set the text through ShowRate, as a caller would.
 */
#include "preview/baud_rate_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kanbelogen {
namespace {

TEST(BaudRateList, TakesAWholePositiveRateListedOrTyped) {
  struct Case {
    QString text;
    std::optional<uint32_t> rate;
  };
  // The cases sit at the edges: 4294967295 is the largest uint32_t and passes, one more fails.
  // Blanks around a number are dropped, but the one inside "96 00" makes it no number.
  const std::vector<Case> cases = {
      {QStringLiteral("115200"), 115200},
      {QStringLiteral("9600"), 9600},
      {QStringLiteral(" 250000 "), 250000},
      {QStringLiteral("4294967295"), 4294967295u},
      {QStringLiteral("0"), std::nullopt},
      {QStringLiteral("-9600"), std::nullopt},
      {QStringLiteral("9600.5"), std::nullopt},
      {QStringLiteral("4294967296"), std::nullopt},
      {QStringLiteral("96 00"), std::nullopt},
      {QStringLiteral("速い"), std::nullopt},
      {QString(), std::nullopt},
  };
  // One list serves all cases, so each ShowRate must also replace the text of the case before.
  BaudRateList list;
  for (const Case& c : cases) {
    list.ShowRate(c.text);
    EXPECT_EQ(list.Rate(), c.rate) << c.text.toStdString();
  }
}

TEST(BaudRateList, AListedRateIsChosenAndAnotherShownAsTyped) {
  BaudRateList list;
  list.ShowRate(QStringLiteral("57600"));
  EXPECT_EQ(list.currentText(), QStringLiteral("57600"));
  // Equal only if the entry itself is chosen, not just its text typed in.
  EXPECT_EQ(list.itemText(list.currentIndex()), QStringLiteral("57600"));
  list.ShowRate(QStringLiteral("250000"));
  EXPECT_EQ(list.currentText(), QStringLiteral("250000"));
  EXPECT_EQ(list.count(), 5) << "a typed rate is not added to the list";
}

}  // namespace
}  // namespace kanbelogen
