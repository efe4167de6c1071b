// The month grid: where the 1st and the last day stand, leap years, weekdays.
#include "pages/monthgrid.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using TCell = std::pair<int, int>;  // week row, column (both from 0)

// Scans the 6 by 7 grid in reading order and returns the first cell holding the day. It returns
// {-1, -1} when no cell holds it. Day 0 marks empty cells, so only positive days are looked up.
TCell Find(const TMonthGrid& grid, int32_t day) {
  for (int r = 0; r < 6; ++r) {
    for (int k = 0; k < 7; ++k) {
      if (grid.Days[r][k] == day) return {r, k};
    }
  }
  return {-1, -1};
}

// The 1st lands in column (weekday of the 1st minus week start) mod 7, with weekdays counted from
// Sunday as 0. For example, 1 December 2002 is a Sunday (0); with week start 1 this gives column
// 6. The 31st then lands at cell 6 + 30 = 36, which is row 5, column 1. The cases for 7 and 255
// show that any week start past 6 is laid out as Sunday.
TEST(MonthGrid, PlacesTheFirstAndLastDayAndKeepsTheDaysInReadingOrder) {
  struct {
    const char* name;
    int32_t month, year, startOfWeek;
    TCell first, last;
    int32_t days;
  } cases[] = {
      {"1st on the week start (Sunday 1 September 2002)", 9, 2002, 0, {0, 0}, {4, 1}, 30},
      {"1st on the day before the week start (Sunday 1 December 2002, week from Monday)", 12, 2002, 1, {0, 6},
       {5, 1}, 31},
      {"February 2001 from Thursday fills four rows exactly", 2, 2001, 4, {0, 0}, {3, 6}, 28},
      {"same month from Monday moves every day one column left", 12, 2002, 0, {0, 0}, {4, 2}, 31},
      {"week start 7 counts as Sunday", 9, 2002, 7, {0, 0}, {4, 1}, 30},
      {"week start 255 counts as Sunday", 9, 2002, 255, {0, 0}, {4, 1}, 30},
      {"February 1900 is not a leap month", 2, 1900, 0, {0, 4}, {4, 3}, 28},
      {"February 2000 is a leap month", 2, 2000, 0, {0, 2}, {4, 2}, 29},
      {"February 2004 is a leap month", 2, 2004, 0, {0, 0}, {4, 0}, 29},
      {"week from Saturday (1 March 2002 is a Friday)", 3, 2002, 6, {0, 6}, {5, 1}, 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TMonthGrid grid = LayoutMonthGrid(c.month, c.year, c.startOfWeek);
    EXPECT_EQ(Find(grid, 1), c.first);
    EXPECT_EQ(Find(grid, c.days), c.last);
    // The day after the month's last day must not appear anywhere in the grid.
    EXPECT_EQ(Find(grid, c.days + 1), TCell(-1, -1));
    // The walk expects 0 until the cell holding the 1st, then 1, 2, ... up to the month's length,
    // then 0 again to cell 41. So the days must be contiguous, in order, and the only non-zero
    // cells.
    int32_t expected = 0;  // 0 before the 1st and after the last day
    for (int cell = 0; cell < 42; ++cell) {
      const int32_t day = grid.Days[cell / 7][cell % 7];
      if (cell == Find(grid, 1).first * 7 + Find(grid, 1).second) expected = 1;
      EXPECT_EQ(day, expected) << "cell " << cell;
      if (expected != 0) expected = expected == c.days ? 0 : expected + 1;
    }
  }
}

// 1 February 2001 is a Thursday (4). With week start 4 it sits in cell 0, so the 28 days fill
// cells 0 to 27 exactly, and rows 4 and 5 must hold only zeros.
TEST(MonthGrid, FebruaryFromItsOwnWeekdayLeavesTheLastTwoRowsEmpty) {
  const TMonthGrid grid = LayoutMonthGrid(2, 2001, 4);
  for (int r = 4; r < 6; ++r) {
    for (int k = 0; k < 7; ++k) EXPECT_EQ(grid.Days[r][k], 0) << r << "," << k;
  }
}

// A year divisible by 4 is a leap year, except centuries that are not divisible by 400. So 1900
// and 2100 get 28 days, while 2000 and 2004 get 29.
TEST(MonthGrid, DaysInMonthFollowTheGregorianRule) {
  struct {
    int32_t month, year, days;
  } cases[] = {{1, 2002, 31}, {2, 1900, 28}, {2, 2000, 29}, {2, 2004, 29}, {2, 2001, 28}, {2, 2100, 28},
               {4, 2002, 30}, {6, 2002, 30}, {9, 2002, 30}, {11, 2002, 30}, {12, 2002, 31}};
  for (const auto& c : cases) {
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
  }
}

// Results run from 0 for Sunday to 6 for Saturday. For example, 1 January 1970 was a Thursday (4)
// and 1 January 2000 a Saturday (6). The extremes, 1 January of year 1 and 31 December 9999,
// follow the same Gregorian count.
TEST(MonthGrid, DayOfWeekOfKnownDates) {
  struct {
    int32_t day, month, year, weekday;
  } cases[] = {{1, 1, 1970, 4}, {15, 3, 2002, 5}, {1, 1, 2000, 6}, {29, 2, 2000, 2},
               {1, 3, 1900, 4}, {1, 1, 1, 1},     {31, 12, 9999, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(DayOfWeek(c.day, c.month, c.year), c.weekday) << c.day << "." << c.month << "." << c.year;
  }
}

}  // namespace
