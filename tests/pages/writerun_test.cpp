// The write run: its months, the rotation of the day names, and what every
// failure leaves behind.
#include "pages/writerun.h"

#include "data/state.h"
#include "pages/state.h"
#include "platform/errors.h"
#include "tests/pages/pagetest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class WriteRunTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    gridCalls = 0;
    GridToTodayHook = [this] { ++gridCalls; };
  }

  std::set<std::string> Written() {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Path("out"), ec)) names.insert(entry.path().filename().string());
    return names;
  }

  // What every run leaves, whether it ended well or not.
  void ExpectStateRestored() {
    EXPECT_EQ(DayNames, LanguageText.Days);
    EXPECT_FALSE(WritingYearPage);
    EXPECT_EQ(PageFile, nullptr);
    EXPECT_EQ(gridCalls, 1);
  }

  int gridCalls = 0;
};

TEST_F(WriteRunTest, RotateDayNamesStartsTheWeekOnStartWeek) {
  struct {
    uint8_t startWeek;
    const char* first;
    const char* last;
  } cases[] = {{0, "Sunday", "Saturday"}, {1, "Monday", "Sunday"},    {6, "Saturday", "Friday"},
               {7, "Sunday", "Saturday"}, {200, "Sunday", "Saturday"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.startWeek));
    DayNames = LanguageText.Days;
    Settings.STARTWEEK = c.startWeek;
    RotateDayNames();
    EXPECT_EQ(DayNames[0].str(), c.first);
    EXPECT_EQ(DayNames[6].str(), c.last);
  }
  Settings.STARTWEEK = 3;
  DayNames = LanguageText.Days;
  RotateDayNames();
  EXPECT_EQ(DayNames, (TDayNames{"Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "Monday", "Tuesday"}));
}

TEST_F(WriteRunTest, StartMonthAndYearPrefixByStartYear) {
  struct {
    const char* name;
    uint8_t startYear;
    uint16_t selectedMonth, selectedYear;
    int32_t firstMonth;
    const char* prefix;
  } cases[] = {
      {"January of this year", 0, 7, 2005, 1, "2002"},
      {"this month", 1, 7, 2005, 3, "2002"},
      {"the selected month", 2, 7, 2005, 7, "2005"},
      {"an unknown choice: this month", 5, 7, 2005, 3, "2002"},
      {"selected month 0 (a file without the key): this month", 2, 0, 2005, 3, "2002"},
      {"selected month 13: this month", 2, 13, 2005, 3, "2002"},
      {"selected year 0: this month", 2, 7, 0, 3, "2002"},
      {"selected year 10000: this month", 2, 7, 10000, 3, "2002"},
  };
  Settings.ADDYEAR = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings.STARTYEAR = c.startYear;
    Settings.SELECTEDSTARTMONTH = c.selectedMonth;
    Settings.SELECTEDSTARTYEAR = c.selectedYear;
    WriteRun();
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(MonthOrder[i], (c.firstMonth - 1 + i) % 12 + 1) << i;
    EXPECT_EQ(YearPrefix, c.prefix);
    EXPECT_TRUE(fs::exists(Path("out/" + YearPrefix + "calendar.html")));
    EXPECT_TRUE(fs::exists(Path("out/current.html")));
  }
}

TEST_F(WriteRunTest, SuccessfulRunUnrotatesTheDayNamesAndSetsTheGridToToday) {
  Settings.STARTWEEK = 1;
  WriteRun();
  ExpectStateRestored();
  EXPECT_EQ(Written().size(), 14u);
  // The tables were written with the rotated names.
  const std::string march = ReadBytes(Path("out/March.html"));
  EXPECT_LT(march.find(">Monday<"), march.find(">Sunday<"));
}

TEST_F(WriteRunTest, FailuresEndTheRunAndRestoreItsState) {
  const std::string allMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
  std::set<std::string> monthPages;
  for (const auto& name : allMonths) monthPages.insert(name + ".html");
  std::set<std::string> beforeYearPage = monthPages;
  beforeYearPage.insert("current.html");

  struct {
    const char* name;
    std::function<void()> setUp;
    std::string message;
    std::set<std::string> written;
  } cases[] = {
      {"missing output folder", [] { Settings.HTMLPATH = "missing\\"; }, "Invalid filename", {}},
      {"missing recurring entries file", [this] { fs::remove(Path("calendars/default calendar.rcr")); },
       "File not found", {}},
      {"missing external header file",
       [] {
         Settings.HTMLOPTION = 1;
         Settings.HEADERFILE = "no such header.txt";
       },
       "File not found", {"January.html"}},
      {"a recurring entry whose month is a word",
       [this] { WriteBytes(Path("calendars/default calendar.rcr"), "\"Jul\",\"4\",\"Independence Day\"\r\n"); },
       "'Jul' is not a valid integer value", {"January.html"}},
      {"the current page cannot be created",
       [this] {
         WriteBytes(Path("out/current.html"), "old");
         ::chmod(Path("out/current.html").c_str(), 0444);
       },
       "Cannot create file {out}current.html", {"January.html", "February.html", "March.html", "current.html"}},
      {"the year page cannot be created", [this] { fs::create_directory(Path("out/calendar.html")); },
       "File access denied", [&] {
         std::set<std::string> names = beforeYearPage;
         names.insert("calendar.html");
         return names;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // a fresh folder and state for each case
    SetUp();
    Settings.STARTWEEK = 1;
    c.setUp();
    try {
      WriteRun();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      std::string message = c.message;
      if (const auto at = message.find("{out}"); at != std::string::npos) message.replace(at, 5, Path("out/"));
      EXPECT_EQ(e.Message(), message);
    }
    ExpectStateRestored();
    EXPECT_EQ(Written(), c.written);
    if (c.written == std::set<std::string>{"January.html"}) {
      const std::string page = ReadBytes(Path("out/January.html"));
      if (Settings.HTMLOPTION == 1) {
        EXPECT_EQ(page, "");  // created, and nothing written
      } else {
        // What was written before the failure stays written.
        EXPECT_NE(page.find("<TITLE>Calendar - January</TITLE>"), std::string::npos);
      }
    }
  }
}

}  // namespace
