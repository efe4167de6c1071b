// The rules for typed calendar names, which become the three file names of a
// calendar in its folder.
#include "data/names.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

class NamesTest : public TempFolderTest {};

// A name that names a folder, leads out of the calendars folder or holds a
// dot is refused, with the text the window shows; any other bytes are taken.
TEST_F(NamesTest, CalendarNamesAreRefusedForFoldersSeparatorsAndDots) {
  const std::string bad = "A calendar name cannot be empty, \".\" or \"..\" and cannot hold \"\\\" or \"/\".";
  const std::string dotted = "A calendar name cannot hold \".\": such a name is left out of the calendar list, and "
                             "one ending in \".cfg\" or \".rcr\" names another calendar's file.";
  const struct {
    std::string name;
    std::optional<std::string> refusal;
  } cases[] = {
      {"", bad},
      {".", bad},
      {"..", bad},
      {"a/b", bad},
      {"a\\b", bad},
      {"a\0b"s, bad},
      {"default calendar.cfg", dotted},
      {".hidden", dotted},
      {"end.", dotted},
      {"default calendar", std::nullopt},
      {"  blanks  ", std::nullopt},
      {"Z\xFCrich", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CalendarNameRefusal(c.name), c.refusal);
  }
}

// The settings file, the longest of the three, decides: a name the folder
// takes with ".cfg" is taken, one byte more is refused.
TEST_F(NamesTest, LongCalendarNamesAreRefusedWhereTheSettingsFileCannotBeNamed) {
  EXPECT_EQ(LongCalendarNameRefusal(Folder(), std::string(251, 'c')), std::nullopt);
  EXPECT_EQ(LongCalendarNameRefusal(Folder(), std::string(252, 'c')),
            "That calendar name is too long: its settings file, the name with \".cfg\", would be longer than the 255 "
            "bytes a file name can have.");
}

}  // namespace
