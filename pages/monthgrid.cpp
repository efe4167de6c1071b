// The layout of one month in six week rows of seven columns.
#include "pages/monthgrid.h"

namespace {

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Floor division and modulo, so that years before 1 keep the Gregorian cycle.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days from 1 January 1970 to the date (civil calendar to day count).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

int32_t DaysInMonth(int32_t month, int32_t year) {
  static constexpr int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return days[month - 1];
}

int32_t DayOfWeek(int32_t day, int32_t month, int32_t year) {
  // 1 January 1970 was a Thursday (4).
  return static_cast<int32_t>(FloorMod(DaysFromCivil(year, month, day) + 4, 7));
}

TMonthGrid LayoutMonthGrid(int32_t month, int32_t year, int32_t startOfWeek) {
  if (startOfWeek < 0 || startOfWeek > 6) startOfWeek = 0;
  TMonthGrid grid;
  const int32_t days = DaysInMonth(month, year);
  if (days == 0) return grid;
  const int32_t first = (DayOfWeek(1, month, year) - startOfWeek + 7) % 7;
  for (int32_t r = 0; r < 6; ++r) {
    for (int32_t k = 0; k < 7; ++k) {
      const int32_t d = 7 * r + k - first + 1;
      if (d >= 1 && d <= days) grid.Days[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = d;
    }
  }
  return grid;
}
