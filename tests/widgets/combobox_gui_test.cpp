// Editable combo box: the user's changes only, and the sorted list.
#include "widgets/combobox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Clicks item index of the open list, as a user would.
void ChooseFromList(TComboBox& box, int index) {
  box.showPopup();
  QAbstractItemView* view = box.view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QRect item = view->visualRect(view->model()->index(index, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
}

}  // namespace

TEST(ComboBox, SortedItemsTakeTheirPlaceAndTheTextStays) {
  TComboBox box;
  box.SetSorted(true);
  box.SetText("default calendar");
  for (const char* name : {"work", "old", "default calendar", "Alpha", "beta", "Beta"}) box.AddItem(name);
  EXPECT_EQ(box.Items(), (std::vector<std::string>{"Alpha", "Beta", "beta", "default calendar", "old", "work"}));
  EXPECT_EQ(box.Text(), "default calendar");
}

TEST(ComboBox, EachKeystrokeAndEachListChoiceIsAChangeButAProgramTextIsNot) {
  TComboBox box;
  box.SetSorted(true);
  box.AddItem("default calendar");
  box.AddItem("work");
  box.SetText("default calendar");
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  std::vector<std::string> texts;
  QObject::connect(&box, &TComboBox::Change, [&] { texts.push_back(box.Text()); });

  box.SetText("set by the program");
  box.lineEdit()->clear();
  QTest::keyClicks(box.lineEdit(), "wo");
  QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
  QTest::keyClick(box.lineEdit(), Qt::Key_Return);  // Enter adds no item and changes nothing
  EXPECT_EQ(texts, (std::vector<std::string>{"w", "wo", "w"}));
  EXPECT_EQ(box.Items().size(), 2u);

  ChooseFromList(box, 1);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts.back(), "work");
  // Choosing the item the box already shows is a change too.
  ChooseFromList(box, 1);
  EXPECT_EQ(texts.size(), 5u);
}
