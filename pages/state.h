// The shared state of a write run: every global of pages/ is declared here.
#pragma once

#include "platform/textfile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Month numbers of the run in writing order; 1 to 12 from program start.
extern std::array<int32_t, 12> MonthOrder;
// The page being written: its full path and, while open, its writer.
extern std::string PageFileName;
extern std::unique_ptr<TTextWriter> PageFile;
// True only while the year page is written.
extern bool WritingYearPage;
// The year prefix of the run in progress: its start year when ADDYEAR is true, else empty.
extern std::string YearPrefix;

// A moment in local time, as the clock hook gives it.
struct TDateTime {
  int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

// Hooks the windows (or tests) install.
// Sets the main window's month grid to Today at the end of every write run.
extern std::function<void()> GridToTodayHook;
// The time of writing; the system clock when not set (tests fix it).
extern std::function<TDateTime()> NowHook;
// The user's short date and long time forms for the last-update line; a plain
// fallback form when not set.
extern std::function<std::string(const TDateTime&)> ShortDateHook;
extern std::function<std::string(const TDateTime&)> LongTimeHook;

// Tests: everything back to the state at program start.
void ResetPagesState();
