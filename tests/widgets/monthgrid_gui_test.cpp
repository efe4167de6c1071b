// The month grid control: layout, header, clicks and keys.
#include "widgets/monthgrid.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {

// The cell of a day in the shown layout.
QPoint CellOf(const TCalendar& grid, int day) {
  // Scans all six rows of seven columns; a day missing from the layout fails the test and returns
  // a null point, so the click falls at the widget's top left corner.
  for (int r = 0; r < 6; ++r) {
    for (int k = 0; k < 7; ++k) {
      if (grid.Layout().Days[r][k] == day) return grid.CellRect(r, k).center();
    }
  }
  ADD_FAILURE() << "day " << day << " is not shown";
  return {};
}

class MonthGridTest : public ::testing::Test {
 protected:
  // The grid is shown and exposed before each test, so clicks and keys reach a laid-out widget and
  // CellRect gives places on screen.
  void SetUp() override {
    grid.resize(350, 260);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  TCalendar grid;
};

TEST_F(MonthGridTest, ShowsThePageWritersLayoutUnderTheShortDayNamesFromTheWeekStart) {
  // Starts 0, 1, 4 and 6 are Sunday, Monday, Thursday and Saturday; QLocale numbers Sunday 7, so
  // weekday 0 is mapped to 7 for the expected name.
  for (int start : {0, 1, 4, 6}) {
    SCOPED_TRACE(start);
    grid.SetDate(2001, 2, 14);
    grid.SetStartOfWeek(start);
    EXPECT_EQ(grid.Layout(), LayoutMonthGrid(2, 2001, start));
    for (int k = 0; k < 7; ++k) {
      const int weekday = (start + k) % 7;
      EXPECT_EQ(grid.HeaderText(k), QLocale::system().dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat));
    }
  }
  grid.SetStartOfWeek(9);  // 7 or more counts as Sunday
  EXPECT_EQ(grid.StartOfWeek(), 0);
}

TEST_F(MonthGridTest, AClickOnADaySelectsItAndAClickElsewhereChangesNothing) {
  grid.SetDate(2002, 3, 5);
  QSignalSpy changes(&grid, &TCalendar::Change);
  QTest::mouseClick(&grid, Qt::LeftButton, {}, CellOf(grid, 17));
  EXPECT_EQ(grid.Day(), 17);
  EXPECT_EQ(changes.count(), 1);

  // March 2002 starts on a Friday: row 0, column 0 (Sunday) is empty.
  ASSERT_EQ(grid.Layout().Days[0][0], 0);
  // An empty cell and row -1, above the day rows, select nothing and emit no Change.
  QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(0, 0).center());
  QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.CellRect(-1, 3).center());
  EXPECT_EQ(grid.Day(), 17);
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(MonthGridTest, ADoubleClickAnywhereIsReported) {
  grid.SetDate(2002, 3, 5);
  QSignalSpy doubles(&grid, &TCalendar::DblClick);
  // The double click on row -1 is reported as well, and the day stays 9 from the first one.
  QTest::mouseDClick(&grid, Qt::LeftButton, {}, CellOf(grid, 9));
  QTest::mouseDClick(&grid, Qt::LeftButton, {}, grid.CellRect(-1, 0).center());
  EXPECT_EQ(doubles.count(), 2);
  EXPECT_EQ(grid.Day(), 9);
}

TEST_F(MonthGridTest, KeysMoveBetweenTheDaysOfTheMonth) {
  struct Move {
    int fromDay;
    Qt::Key key;
    int toDay;
  } moves[] = {
      {5, Qt::Key_Right, 6}, {5, Qt::Key_Left, 4},   {5, Qt::Key_Down, 12},
      {12, Qt::Key_Up, 5},   {31, Qt::Key_Right, 31}, {3, Qt::Key_Up, 3},
  };
  // March 2002 has 31 days: Down adds 7 and Up takes 7, while Right from 31 or Up from 3 would
  // leave the month, so the day stays where it is.
  for (const Move& move : moves) {
    SCOPED_TRACE(move.fromDay);
    grid.SetDate(2002, 3, move.fromDay);
    QTest::keyClick(&grid, move.key);
    EXPECT_EQ(grid.Day(), move.toDay);
    EXPECT_EQ(grid.Month(), 3);
  }
}

TEST_F(MonthGridTest, ADayPastTheMonthsEndBecomesItsLastDay) {
  // 2004 is a leap year, so 31 February becomes 29; in 2003 day 30 becomes 28.
  grid.SetDate(2004, 2, 31);
  EXPECT_EQ(grid.Day(), 29);
  grid.SetDate(2003, 2, 30);
  EXPECT_EQ(grid.Day(), 28);
}

}  // namespace
