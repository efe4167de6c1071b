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

// Enter and leaving the box end an edit; neither is a choice from the list, so
// neither changes the text nor reports a change, whatever item the text names.
TEST(ComboBox, EnterAndLeavingTheBoxAreNoChange) {
  QWidget window;
  auto* box = new TComboBox(&window);
  auto* other = new QLineEdit(&window);
  other->move(0, 40);
  box->SetSorted(true);
  box->AddItem("default calendar");
  box->AddItem("work");
  box->SetText("default calendar");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  std::vector<std::string> texts;
  QObject::connect(box, &TComboBox::Change, [&] { texts.push_back(box->Text()); });

  const struct {
    const char* typed;
    Qt::Key key;
  } cases[] = {{"work", Qt::Key_Return}, {"WORK", Qt::Key_Enter}, {"Work", Qt::Key_Tab}, {"default calendar", Qt::Key_Return}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, c.typed);
    texts.clear();
    if (c.key == Qt::Key_Tab) {
      other->setFocus();
    } else {
      QTest::keyClick(box, c.key);
      QTest::keyClick(box->lineEdit(), c.key);
    }
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(box->Text(), c.typed);
    EXPECT_EQ(box->Items().size(), 2u);
  }

  // The arrow keys still choose from the list.
  box->setFocus();
  box->setCurrentIndex(0);
  QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box->lineEdit(), Qt::Key_Up);
  EXPECT_EQ(texts, (std::vector<std::string>{"work", "default calendar"}));
}
