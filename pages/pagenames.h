// Names of the pages of a write run, as files and as links between them.
#pragma once

#include <cstdint>
#include <string>

// MonthNames entry of month 1 to 12.
const std::string& MonthName(int32_t month);
// The month page name of month 1 to 12 by HTMLFILENAME: 0 MonthNames, 1 the
// English name, 2 the number; any other value an empty name.
std::string MonthPageName(int32_t month);
// File names inside the HTML output folder, which are also the links between
// the pages: the year prefix of the run, the name, FILEEXTENSION.
std::string MonthPageLink(int32_t month);
std::string YearPageLink();
// The current page never carries the year prefix.
std::string CurrentPageLink();
