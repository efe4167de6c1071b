// The conversion of one year of a version 3.00 calendar into the calendar's
// version 4.00 notes, settings and recurring-entries files.
#pragma once

#include <string>

inline constexpr const char* ConversionCompleteText = "Conversion complete";

// Reads oldPath\calendar\dayquill.<year> and appends each record that holds
// text to the notes file newPath\calendar, then writes newPath\calendar.cfg
// with the default settings (HTMLPATH is ProgramDir) and an empty
// newPath\calendar.rcr. The parts are joined with "\" whatever they end with.
// Without a year file nothing is written. Returns the text to show, which
// then says that nothing was converted; a failure throws (EInOutError, ...)
// and ends the conversion at that step, with every file it opened closed and
// the lines written left in the file.
// A notes file that a Ctrl-Z ends early is kept as it stands and cut there
// first, so that the appended lines are read; the files kept are named in the
// text, or through ShowMessage before a failure is thrown.
std::string ConvertYear(const std::string& oldPath, const std::string& newPath,
                        const std::string& calendar, int year);
