// Typed names that become file names: calendars and languages.
#pragma once

#include <optional>
#include <string>

bool HoldsSeparator(const std::string& name);

// A name with a dot is no calendar: a calendar's settings and recurring
// entries files are its name with ".cfg" and ".rcr", so a dotted name could
// make one calendar's file another's. The calendar list leaves such names
// out, and a typed one is refused.
bool IsDottedName(const std::string& name);

// The refusal of a typed calendar name, or nothing for a name that may be used.
std::optional<std::string> CalendarNameRefusal(const std::string& name);

// The refusal of a calendar name whose files (the name, and the name with
// ".cfg" and ".rcr") would be longer than the folder osFolder takes, or
// nothing for a name whose files can all be named there.
std::optional<std::string> LongCalendarNameRefusal(const std::string& osFolder, const std::string& name);
