// The write run: the order of the pages, their months and their names.
#include "pages/writerun.h"

#include "data/fileutils.h"
#include "data/recurring.h"
#include "data/state.h"
#include "pages/externalfiles.h"
#include "pages/monthtable.h"
#include "pages/pagefiles.h"
#include "pages/pagefoot.h"
#include "pages/pagehead.h"
#include "pages/pageline.h"
#include "pages/pagenames.h"
#include "pages/state.h"
#include "platform/numbers.h"

#include <cstdint>

namespace {

struct TStart {
  int32_t Month;
  int32_t Year;
};

// Choice 0 starts at January of this year, 2 at the stored month and year, and 1 or any other
// value at today's month.
TStart StartMonth() {
  switch (Settings.STARTYEAR) {
    case 0: return {1, Today.Year};
    case 2:
      // A hand-edited or incomplete settings file may hold no usable month;
      // the run then starts at today's month, as for an unknown choice.
      if (Settings.SELECTEDSTARTMONTH >= 1 && Settings.SELECTEDSTARTMONTH <= 12 && Settings.SELECTEDSTARTYEAR >= 1 &&
          Settings.SELECTEDSTARTYEAR <= 9999) {
        return {Settings.SELECTEDSTARTMONTH, Settings.SELECTEDSTARTYEAR};
      }
      return {Today.Month, Today.Year};
    default: return {Today.Month, Today.Year};
  }
}

void WriteYearHeading(int32_t year) {
  const std::string yearText = IntToStr(year);
  PageLine({"<center>"});
  PageLine({"<", Settings.HEADINGTAGYEAR, ">"});
  // Label 1 writes the year as text and 2 as the image named by the year; any other value leaves
  // the heading tags empty.
  if (Settings.YEARLABEL == 1) {
    PageLine({"<FONT FACE=\"", Settings.FONTFACE, "\" COLOR=\"", Settings.COLORMAINFG, "\">", yearText, "</FONT>"});
  } else if (Settings.YEARLABEL == 2) {
    PageLine({"<IMG SRC=\"", yearText, ".gif\" BORDER=\"0\" ALT=\"", yearText, "\">"});
  }
  PageLine({"</", Settings.HEADINGTAGYEAR, ">"});
}

void WritePages() {
  RotateDayNames();
  LoadRecurring();
  const TStart start = StartMonth();
  // Starts at the start month and wraps after December: a start month of 11 gives 11, 12, 1, 2 and
  // so on up to 10.
  for (int32_t i = 0; i < 12; ++i) MonthOrder[static_cast<std::size_t>(i)] = (start.Month - 1 + i) % 12 + 1;
  YearPrefix = Settings.ADDYEAR ? IntToStr(start.Year) : std::string();
  CheckPageFiles();
  CheckExternalFiles();

  int32_t pageYear = start.Year;
  for (int32_t month : MonthOrder) {
    PageFileName = MonthPagePath(month);
    WriteHeader(month, pageYear);
    WriteMonth(month, pageYear);
    WriteFooter();
    // The year goes up after December's page, so the months that follow it in the order fall in
    // the next year.
    if (month == 12) ++pageYear;
    // Only the month number counts: every run makes exactly one current page.
    if (month == Today.Month) CopyFileTo(PageFileName, CurrentPagePath());
  }

  // Set before the year page's head and cleared only after its foot, so every writer of that page
  // sees it.
  WritingYearPage = true;
  pageYear = start.Year;
  PageFileName = YearPagePath();
  WriteHeader(1, start.Year);
  for (int32_t month : MonthOrder) {
    WriteMonth(month, pageYear);
    if (month == 12) {
      ++pageYear;
      // The heading names the year of the tables that follow; with a January start, December is
      // last and its heading comes after the final table, before the foot.
      WriteYearHeading(pageYear);
    }
  }
  WriteFooter();
  WritingYearPage = false;
}

// What every run leaves behind, also one that failed.
void EndRun() {
  PageFile.reset();  // keeps what was written of the page
  WritingYearPage = false;
  if (GridToTodayHook) GridToTodayHook();
  // Undoes RotateDayNames, so the next run rotates from the language's own order.
  DayNames = LanguageText.Days;
}

}  // namespace

void RotateDayNames() {
  const int32_t s = Settings.STARTWEEK > 6 ? 0 : Settings.STARTWEEK;
  // The copy is read while DayNames is overwritten; a STARTWEEK above 6 counts as 0, and with s 2
  // entry 0 takes old entry 2 and entry 6 takes old entry 1.
  const TDayNames old = DayNames;
  for (int32_t i = 0; i < 7; ++i) DayNames[static_cast<std::size_t>(i)] = old[static_cast<std::size_t>((s + i) % 7)];
}

void WriteRun() {
  try {
    WritePages();
  } catch (...) {
    EndRun();
    throw;
  }
  EndRun();
}

std::string MonthPagePath(int32_t month) { return Settings.HTMLPATH + MonthPageLink(month); }
std::string YearPagePath() { return Settings.HTMLPATH + YearPageLink(); }
std::string CurrentPagePath() { return Settings.HTMLPATH + CurrentPageLink(); }

// Uses MonthOrder and YearPrefix as the last run left them, with the names and folder from the
// current Settings.
std::vector<std::string> RunPagePaths() {
  std::vector<std::string> pages;
  for (int32_t month : MonthOrder) pages.push_back(MonthPagePath(month));
  pages.push_back(CurrentPagePath());
  pages.push_back(YearPagePath());
  return pages;
}
