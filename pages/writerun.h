// The write run: twelve month pages, the current page and the year page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rotates DayNames so that entry 1 is the name of the STARTWEEK day.
void RotateDayNames();

// One write run into HTMLPATH (the body of the main window's Write button; it
// needs no window). On any failure the page file is closed, WritingYearPage is
// false, the grid hook is told and DayNames are restored before the error
// (EInOutError, EConvertError, EStreamError) reaches the caller.
void WriteRun();

// Full stored paths of the run's pages: HTMLPATH and the page's link name.
std::string MonthPagePath(int32_t month);
std::string YearPagePath();
std::string CurrentPagePath();
// Every page file of the run, as stored paths: the month pages in the order
// of MonthOrder, the current page, the year page. Needs MonthOrder and
// YearPrefix of the run.
std::vector<std::string> RunPagePaths();
