// Typed names that become file names: calendars and languages.
#include "data/names.h"

#include "platform/textfile.h"

#include <string_view>

namespace {

constexpr const char* BadCalendarName =
    "A calendar name cannot be empty, \".\" or \"..\" and cannot hold \"\\\" or \"/\".";
constexpr const char* DottedCalendarName =
    "A calendar name cannot hold \".\": such a name is left out of the calendar list, and one ending in "
    "\".cfg\" or \".rcr\" names another calendar's file.";

// A typed calendar name becomes three file names in the calendars folder; one
// that names a folder or leads out of it is refused.
bool IsCalendarName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && !HoldsSeparator(name) &&
         name.find('\0') == std::string::npos;
}

}  // namespace

bool HoldsSeparator(const std::string& name) { return name.find_first_of("\\/") != std::string::npos; }

bool IsDottedName(const std::string& name) { return name.find('.') != std::string::npos; }

std::optional<std::string> CalendarNameRefusal(const std::string& name) {
  if (!IsCalendarName(name)) return BadCalendarName;
  if (IsDottedName(name)) return DottedCalendarName;
  return std::nullopt;
}

std::optional<std::string> LongCalendarNameRefusal(const std::string& osFolder, const std::string& name) {
  const std::size_t limit = FileNameLimit(osFolder);
  if (name.size() + std::string_view(".cfg").size() <= limit) return std::nullopt;
  return "That calendar name is too long: its settings file, the name with \".cfg\", would be longer than the " +
         std::to_string(limit) + " bytes a file name can have.";
}
