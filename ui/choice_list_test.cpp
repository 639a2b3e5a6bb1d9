/*
 * Drives ChoiceList through its public calls and through simulated keys, wheel turns and mouse
 * clicks, then checks entries, selection, marks and signals. The ChoiceListTest fixture gives each
 * test a fresh, empty list with a spy already on Chosen, so the spy holds the whole history of
 * choices. A test fills the list first, then acts; those that send input also show the list and
 * wait for its window. ChoiceListRevert runs one body for several ways of choosing, and the
 * marking tests check that marks and choices stay apart.
 */
#include "ui/choice_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWheelEvent>
#include <functional>

namespace kanbelogen {
namespace {

class ChoiceListTest : public testing::Test {
 protected:
  // Adds to what the list already holds, so a test may call it again after Clear.
  void Fill(std::initializer_list<const char*> entries) {
    for (const char* entry : entries) list.Append(entry);
  }
  /// Shows the list and opens it; its view, or nullptr when either did not appear.
  QAbstractItemView* OpenList() {
    list.show();
    if (!QTest::qWaitForWindowExposed(&list)) return nullptr;
    list.showPopup();
    QAbstractItemView* view = list.view();
    return QTest::qWaitForWindowExposed(view->window()) ? view : nullptr;
  }
  // The spy keeps each emission as a list of its arguments; the first is the position, so
  // Select(0) and then Select(2) read as {0, 2}.
  std::vector<int> ChosenPositions() const {
    std::vector<int> positions;
    for (const QList<QVariant>& call : chosen) positions.push_back(call.at(0).toInt());
    return positions;
  }

  // Must be declared before chosen: members are built in this order, and the spy connects to the
  // list as it is built.
  ChoiceList list;
  QSignalSpy chosen{&list, &ChoiceList::Chosen};
};

TEST_F(ChoiceListTest, AppendingKeepsTheOrderAndSelectsNothing) {
  // The names are not in alphabetical order and one is not ASCII, so sorting or a wrong text
  // encoding would show.
  Fill({"wave.msf", "Bow.msf", "aisatsu.msf", "歩く.msf"});
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.itemText(0), "wave.msf");
  EXPECT_EQ(list.itemText(1), "Bow.msf");
  EXPECT_EQ(list.itemText(2), "aisatsu.msf");
  EXPECT_EQ(list.itemText(3), QStringLiteral("歩く.msf"));
  EXPECT_EQ(list.Position(), -1);
  EXPECT_TRUE(chosen.isEmpty());
  EXPECT_FALSE(list.isEditable());
}

TEST_F(ChoiceListTest, AppendingKeepsTheSelectionOfAFilledList) {
  Fill({"a.msf", "b.msf"});
  list.Select(1);
  // Append resets the index only in a list that was empty, so here the selection at 1 must
  // survive.
  list.Append("c.msf");
  EXPECT_EQ(list.Position(), 1);
  EXPECT_EQ(chosen.count(), 1);
}

TEST_F(ChoiceListTest, SelectingFiresOnceBeforeItReturnsEvenForTheSelectedEntry) {
  Fill({"a.msf", "b.msf", "c.msf"});
  // Position never gives -2, so a slot that did not run cannot be mistaken for one that saw no
  // selection (-1).
  int positionSeen = -2;
  QObject::connect(&list, &ChoiceList::Chosen, [&](int) { positionSeen = list.Position(); });
  list.Select(0);
  EXPECT_EQ(positionSeen, 0);
  list.Select(2);
  // The index does not change this time; Chosen still comes because Select calls Choose itself.
  list.Select(2);
  EXPECT_EQ(ChosenPositions(), (std::vector<int>{0, 2, 2}));
  EXPECT_EQ(list.Position(), 2);
}

TEST_F(ChoiceListTest, SelectingOutsideTheListChangesAndFiresNothing) {
  Fill({"a.msf", "b.msf"});
  list.Select(1);
  // With two entries these are just before the first, just past the last and far beyond.
  for (int position : {-1, 2, 100}) list.Select(position);
  EXPECT_EQ(list.Position(), 1);
  EXPECT_EQ(chosen.count(), 1);
}

TEST_F(ChoiceListTest, ClearingLeavesNoEntryAndNoSelection) {
  Fill({"a.msf", "b.msf"});
  list.Select(1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Position(), -1);
  // Filling after Clear meets the empty-list case of Append again: neither the old position 1 nor
  // the new entry may end up selected.
  Fill({"c.msf"});
  EXPECT_EQ(list.Position(), -1);
  EXPECT_EQ(chosen.count(), 1);
}

TEST_F(ChoiceListTest, TheUsersChoiceFiresOncePerChoice) {
  Fill({"a.msf", "b.msf", "c.msf"});
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Down);  // from no selection to the first entry
  QTest::keyClick(&list, Qt::Key_Down);
  QTest::keyClick(&list, Qt::Key_Up);
  // Down leads from -1 to 0, Down again to 1, and Up back to 0; each step is one activated signal
  // that Choose passes on.
  EXPECT_EQ(ChosenPositions(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(list.Position(), 0);
}

TEST_F(ChoiceListTest, AChoiceFromTheOpenedListFiresOnce) {
  Fill({"a.msf", "b.msf", "c.msf"});
  QAbstractItemView* view = OpenList();
  ASSERT_NE(view, nullptr);
  // This only moves the highlight in the opened list; Return is what chooses the entry and closes
  // the list.
  view->setCurrentIndex(view->model()->index(2, 0));
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(ChosenPositions(), (std::vector<int>{2}));
  EXPECT_EQ(list.Position(), 2);
}

// Turns the wheel one notch towards the user: the angle is given in eighths of a degree, so -120
// is a step of 15 degrees. The closed list answers by going to the next entry.
void WheelDown(ChoiceList& list) {
  const QPointF centre(list.width() / 2.0, list.height() / 2.0);
  QWheelEvent wheel(centre, list.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&list, &wheel);
}

// One way to choose the entry after the selected one. The test expects choose to lead from 1 to 2
// in a list of three, both times it is called.
struct RevertCase {
  const char* name;
  std::function<void(ChoiceList&)> choose;
};

// GoogleTest finds this by the argument's namespace and shows the name in its messages instead of
// the struct's bytes.
void PrintTo(const RevertCase& c, std::ostream* out) {
  *out << c.name;
}

class ChoiceListRevert : public ChoiceListTest, public testing::WithParamInterface<RevertCase> {};

// The window takes back a choice when the user keeps the edited motion.
TEST_P(ChoiceListRevert, TakesBackTheLastChoiceWithoutFiring) {
  Fill({"a.msf", "b.msf", "c.msf"});
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.setFocus();
  // Leaves settled_ at 1; the choice under test then moves that 1 into beforeChoice_, where Revert
  // finds it.
  list.Select(1);
  GetParam().choose(list);
  ASSERT_EQ(ChosenPositions(), (std::vector<int>{1, 2}));
  list.Revert();
  EXPECT_EQ(list.Position(), 1);
  EXPECT_EQ(chosen.count(), 2);
  // A second choice after the revert starts from the entry put back.
  GetParam().choose(list);
  // Revert put settled_ back to 1 as well, so the repeated choice again leads to 2.
  EXPECT_EQ(ChosenPositions(), (std::vector<int>{1, 2, 2}));
}

// The last lambda makes the case's name the test's suffix, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, ChoiceListRevert,
    testing::Values(RevertCase{"Select", [](ChoiceList& list) { list.Select(2); }},
                    RevertCase{"Key",
                               [](ChoiceList& list) { QTest::keyClick(&list, Qt::Key_Down); }},
                    RevertCase{"Wheel", [](ChoiceList& list) { WheelDown(list); }}),
    [](const testing::TestParamInfo<RevertCase>& info) { return std::string(info.param.name); });

TEST_F(ChoiceListTest, MarksAreSetTakenAndClearedWithoutChoosing) {
  QSignalSpy marks(&list, &ChoiceList::MarksChanged);
  Fill({"a.msf", "b.msf", "c.msf"});
  EXPECT_EQ(list.MarkedPositions(), std::vector<int>{});
  list.SetMarked(2, true);
  list.SetMarked(0, true);
  list.SetMarked(0, true);  // no change, no signal
  list.SetMarked(7, true);
  EXPECT_EQ(list.MarkedPositions(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(list.Marked(2));
  EXPECT_FALSE(list.Marked(1));
  EXPECT_FALSE(list.Marked(-1));
  // Only the first marks of 2 and 0 count; the repeat and position 7, outside the list, add
  // nothing.
  EXPECT_EQ(marks.count(), 2);
  list.SetMarked(2, false);
  EXPECT_EQ(list.MarkedPositions(), std::vector<int>{0});
  EXPECT_TRUE(chosen.isEmpty());
  EXPECT_EQ(list.Position(), -1);
  list.Clear();
  // Unmarking 2 was the third signal, and Clear sends the fourth because 0 was still marked. It
  // sends one signal however many marks it removes.
  EXPECT_EQ(marks.count(), 4);
  Fill({"a.msf"});
  // The mark is kept with the entry's data, so a new entry at a position that was marked before
  // starts unmarked.
  EXPECT_FALSE(list.Marked(0));
}

/// The centre of the check box of the opened list's entry at row.
QPoint CheckBoxCentre(QAbstractItemView& view, int row) {
  QStyleOptionViewItem option;
  option.initFrom(view.viewport());
  option.rect = view.visualRect(view.model()->index(row, 0));
  // The style sets room aside for a check box only with this feature. The list's delegate gets it
  // from the entry's check state; here it has to be set by hand.
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  option.widget = &view;
  return view.style()
      ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view)
      .center();
}

// In the opened list a click on an entry's check box, or Space, marks or unmarks it and leaves
// the list open; a click on its name chooses it as before.
TEST_F(ChoiceListTest, TheOpenedListMarksByItsCheckBoxesAndChoosesByTheNames) {
  Fill({"a.msf", "b.msf", "c.msf"});
  QAbstractItemView* view = OpenList();
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CheckBoxCentre(*view, 1));
  EXPECT_EQ(list.MarkedPositions(), std::vector<int>{1});
  EXPECT_TRUE(view->isVisible());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CheckBoxCentre(*view, 2));
  // Entry 1 was marked by the first click, so this one takes the mark off and leaves only 2.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CheckBoxCentre(*view, 1));
  EXPECT_EQ(list.MarkedPositions(), std::vector<int>{2});
  view->setCurrentIndex(view->model()->index(0, 0));
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(list.MarkedPositions(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(chosen.isEmpty());
  // Near the right end of the row the point is outside the check box, so CheckBoxAt gives -1 and
  // the click goes on to the combo box's own handling.
  const QRect name = view->visualRect(view->model()->index(1, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    QPoint(name.right() - 5, name.center().y()));
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(ChosenPositions(), std::vector<int>{1});
  EXPECT_EQ(list.MarkedPositions(), (std::vector<int>{0, 2}));
}

TEST_F(ChoiceListTest, ShowingAPositionSelectsWithoutFiring) {
  Fill({"a.msf", "b.msf"});
  list.ShowPosition(1);
  EXPECT_EQ(list.Position(), 1);
  list.ShowPosition(-1);
  EXPECT_EQ(list.Position(), -1);
  list.ShowPosition(5);
  EXPECT_EQ(list.Position(), -1);
  // ShowPosition must move settled_ along with the index, or the Revert below would return to -1
  // instead of 0.
  list.ShowPosition(0);
  list.Select(1);
  list.Revert();
  EXPECT_EQ(list.Position(), 0);
  EXPECT_EQ(ChosenPositions(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace kanbelogen
