// The layout of one month: six week rows of seven columns from a start of the week.
#pragma once

#include <array>
#include <cstdint>

struct TMonthGrid {
  // Days[r][k]: week row r (0 to 5 from the top), column k (0 to 6); 0 is an empty cell.
  std::array<std::array<int32_t, 7>, 6> Days{};
  bool operator==(const TMonthGrid&) const = default;
};

// Gregorian days of month (1 to 12) in year.
int32_t DaysInMonth(int32_t month, int32_t year);
// Weekday of a date, 0 Sunday to 6 Saturday (Gregorian, proleptic).
int32_t DayOfWeek(int32_t day, int32_t month, int32_t year);
// startOfWeek 0 Sunday ... 6 Saturday; a value of 7 or more counts as 0.
TMonthGrid LayoutMonthGrid(int32_t month, int32_t year, int32_t startOfWeek);
