// Radio group: ItemIndex -1 when nothing is chosen, Click on every change.
#include "widgets/radiogroup.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// Click is emitted only when ItemIndex really changes, whether through SetItemIndex or a mouse
// click on a button.
TEST(RadioGroup, NothingChosenIsMinusOneAndEveryChangeClicks) {
  TRadioGroup group("Start year with");
  group.SetItems({"January", "Current month", "Selected month"});
  QSignalSpy clicks(&group, &TRadioGroup::Click);
  EXPECT_EQ(group.ItemIndex(), -1);

  group.SetItemIndex(2);
  EXPECT_EQ(group.ItemIndex(), 2);
  group.SetItemIndex(2);  // no change, no click
  EXPECT_EQ(clicks.count(), 1);

  group.SetItemIndex(-1);
  EXPECT_EQ(group.ItemIndex(), -1);
  EXPECT_EQ(clicks.count(), 2);

  // ItemIndex is already -1 here, so this call changes nothing and emits no Click.
  group.SetItemIndex(3);  // past the last item: none
  EXPECT_EQ(group.ItemIndex(), -1);
  EXPECT_EQ(clicks.count(), 2);

  group.show();
  QTest::mouseClick(group.Button(0), Qt::LeftButton);
  EXPECT_EQ(group.ItemIndex(), 0);
  EXPECT_EQ(clicks.count(), 3);
  QTest::mouseClick(group.Button(1), Qt::LeftButton);
  EXPECT_EQ(group.ItemIndex(), 1);
  // The buttons are exclusive: checking button 1 unchecks button 0.
  EXPECT_FALSE(group.Button(0)->isChecked());
  EXPECT_EQ(clicks.count(), 4);
}

TEST(RadioGroup, NewItemsStartWithoutAChoice) {
  TRadioGroup group("File extension");
  group.SetItems({".htm", ".html"});
  group.SetItemIndex(1);
  // Replacing the items drops the earlier choice even though index 1 still exists in the new list.
  group.SetItems({"Left", "Center", "Right"});
  EXPECT_EQ(group.Count(), 3);
  EXPECT_EQ(group.ItemIndex(), -1);
}
