// Typed names that become file names: calendars and languages.
#pragma once

#include <optional>
#include <string>

bool HoldsSeparator(const std::string& name);

// The refusal of a typed calendar name, or nothing for a name that may be used.
// A calendar's settings and recurring entries files are its name with ".cfg"
// and ".rcr": a name with a dot could make one calendar's file another's, and
// the calendar list at start-up leaves such names out.
std::optional<std::string> CalendarNameRefusal(const std::string& name);
