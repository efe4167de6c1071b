// Names of the pages of a write run.
#include "pages/pagenames.h"

#include "data/state.h"
#include "pages/state.h"
#include "platform/numbers.h"

// Month 1 reads entry 0 and month 12 entry 11.
const std::string& MonthName(int32_t month) { return MonthNames[static_cast<std::size_t>(month - 1)]; }

std::string MonthPageName(int32_t month) {
  switch (Settings.HTMLFILENAME) {
    case 0: return MonthName(month);
    case 1: return EnglishMonthNames[static_cast<std::size_t>(month - 1)];
    // Choice 2 gives the bare number, so the page of month 3 has the link YearPrefix, 3,
    // FILEEXTENSION.
    case 2: return IntToStr(month);
    default: return {};
  }
}

// With ADDYEAR false, YearPrefix is empty and the link is the page name and FILEEXTENSION alone.
std::string MonthPageLink(int32_t month) { return YearPrefix + MonthPageName(month) + Settings.FILEEXTENSION; }

std::string YearPageLink() { return YearPrefix + "calendar" + Settings.FILEEXTENSION; }

std::string CurrentPageLink() { return "current" + Settings.FILEEXTENSION; }
