// The write run: its months, the rotation of the day names, and what every
// failure leaves behind.
#include "pages/writerun.h"

#include "data/state.h"
#include "pages/monthgrid.h"
#include "pages/monthtable.h"
#include "pages/pagefoot.h"
#include "pages/pagehead.h"
#include "pages/state.h"
#include "platform/errors.h"
#include "tests/pages/pagetest.h"
#include "tests/support/specialfiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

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

  // A run that fails with message; "{out}" in it stands for the output folder.
  void ExpectRunFails(std::string message) {
    try {
      WriteRun();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      if (const auto at = message.find("{out}"); at != std::string::npos) message.replace(at, 5, Path("out/"));
      EXPECT_EQ(e.Message(), message);
    }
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
    ExpectRunFails(c.message);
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

// A page, the current page's copy or an external header or footer file that
// is a stray FIFO or a link to a device: the run stops at once with the
// message of a file that cannot be opened or created, nothing waits, and the
// node stays as it was.
TEST_F(WriteRunTest, PagesAndFilesThatAreNotRegularEndTheRunAtOnce) {
  struct {
    const char* name;
    std::function<std::string()> setUp;  // the special file
    std::string message;
    std::set<std::string> written;
  } cases[] = {
      {"a month page a FIFO",
       [this] {
         MakeFifo(Path("out/January.html"));
         return Path("out/January.html");
       },
       "File access denied", {"January.html"}},
      {"the current page a FIFO",
       [this] {
         MakeFifo(Path("out/current.html"));
         return Path("out/current.html");
       },
       "Cannot create file {out}current.html", {"January.html", "February.html", "March.html", "current.html"}},
      {"the year page a link to a device node",
       [this] {
         if (!MakeDeviceNode(Path("device"))) MakeFifo(Path("device"));
         fs::create_symlink(Path("device"), Path("out/calendar.html"));
         return Path("device");
       },
       "File access denied",
       [] {
         std::set<std::string> names = {"calendar.html", "current.html"};
         for (const char* month : {"January", "February", "March", "April", "May", "June", "July", "August",
                                   "September", "October", "November", "December"}) {
           names.insert(std::string(month) + ".html");
         }
         return names;
       }()},
      {"the external header file a FIFO",
       [this] {
         MakeFifo(Path("head.html"));
         WriteBytes(Path("foot.html"), "");
         Settings.HTMLOPTION = 1;
         Settings.HEADERFILE = "head.html";
         Settings.FOOTERFILE = "foot.html";
         return Path("head.html");
       },
       "File access denied", {"January.html"}},
      {"the external footer file a link to /dev/zero",
       [this] {
         WriteBytes(Path("head.html"), "");
         fs::create_symlink("/dev/zero", Path("foot.html"));
         Settings.HTMLOPTION = 1;
         Settings.HEADERFILE = "head.html";
         Settings.FOOTERFILE = "foot.html";
         return Path("foot.html");
       },
       "File access denied", {"January.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    fs::create_directories(Path("out"));
    const std::string special = c.setUp();
    const TNodeState node = NodeState(special);
    {
      const TStepWatch watch(c.name);
      ExpectRunFails(c.message);
      EXPECT_LT(watch.PeakGrowth(), TStepWatch::MemoryLimit);
    }
    ExpectStateRestored();
    EXPECT_EQ(Written(), c.written);
    EXPECT_EQ(NodeState(special), node);
  }
}

// With the external files option the header and footer files are read into
// every page; one that is itself a page of the run would be emptied by that
// page's creation (or replaced by the current page's copy) and the user's
// lines lost. The run refuses it before any page is written.
TEST_F(WriteRunTest, AHeaderOrFooterFileThatIsAPageOfTheRunIsRefusedBeforeAnyPageIsWritten) {
  const std::string userLines = "<HTML><BODY>\r\n<H1>My own header</H1>\r\n";
  struct {
    const char* name;
    const char* kind;            // "header" or "footer"
    std::string setting;         // HEADERFILE or FOOTERFILE, as stored; {folder} the test's folder
    std::function<void()> lay;   // links, the year prefix
    std::string userFile;        // where the user's bytes lie; empty for a page not yet written
    std::string shownFile;       // the file and the page named in the message
    std::string shownPage;
  } cases[] = {
      {"the year page", "header", "out\\calendar.html", [] {}, "out/calendar.html", "out/calendar.html",
       "out/calendar.html"},
      {"a month page by its full path", "header", "{folder}out/December.html", [] {}, "out/December.html",
       "{folder}out/December.html", "out/December.html"},
      {"the current page by another spelling of its path", "header", "out\\..\\out\\.\\current.html", [] {},
       "out/current.html", "out/../out/./current.html", "out/current.html"},
      {"a month page through a symbolic link", "header", "head.html",
       [this] { fs::create_symlink(Path("out/March.html"), Path("head.html")); }, "out/March.html", "head.html",
       "out/March.html"},
      {"a month page through a hard link", "header", "head.html",
       [this] {
         WriteBytes(Path("out/July.html"), "");
         fs::create_hard_link(Path("out/July.html"), Path("head.html"));
       },
       "head.html", "head.html", "out/July.html"},
      {"the year page through a linked folder", "header", "site\\calendar.html",
       [this] { fs::create_directory_symlink(Path("out"), Path("site")); }, "out/calendar.html",
       "site/calendar.html", "out/calendar.html"},
      {"the year page with the year prefix", "header", "out\\2002calendar.html", [] { Settings.ADDYEAR = true; },
       "out/2002calendar.html", "out/2002calendar.html", "out/2002calendar.html"},
      {"the year page not yet written, by its name", "header", "out\\calendar.html", [] {}, "",
       "out/calendar.html", "out/calendar.html"},
      {"a page not yet written, through a linked folder", "header", "site\\..\\site\\May.html",
       [this] { fs::create_directory_symlink(Path("out"), Path("site")); }, "", "site/../site/May.html",
       "out/May.html"},
      {"the footer file: the year page", "footer", "out\\calendar.html", [] {}, "out/calendar.html",
       "out/calendar.html", "out/calendar.html"},
      {"the footer file: the current page through a symbolic link", "footer", "foot.html",
       [this] { fs::create_symlink("out/current.html", Path("foot.html")); }, "out/current.html", "foot.html",
       "out/current.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    WriteBytes(Path("parts/head.html"), "<HTML>\r\n");
    WriteBytes(Path("parts/foot.html"), "</HTML>\r\n");
    Settings.HTMLOPTION = 1;
    Settings.HEADERFILE = "parts\\head.html";
    Settings.FOOTERFILE = "parts\\foot.html";
    const auto inFolder = [this](std::string text) {
      if (const auto at = text.find("{folder}"); at != std::string::npos) text.replace(at, 8, Folder());
      return text;
    };
    (std::string(c.kind) == "header" ? Settings.HEADERFILE : Settings.FOOTERFILE) = inFolder(c.setting);
    c.lay();
    if (!c.userFile.empty()) WriteBytes(Path(c.userFile), userLines);
    const std::set<std::string> before = Written();
    try {
      WriteRun();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "The " + std::string(c.kind) + " file \"" + inFolder(c.shownFile) +
                                 "\" is the calendar page \"" + c.shownPage + "\", which writing the calendar would overwrite. Choose another " +
                                 c.kind + " file.");
    }
    ExpectStateRestored();
    EXPECT_EQ(Written(), before);
    if (!c.userFile.empty()) {
      EXPECT_EQ(ReadBytes(Path(c.userFile)), userLines);
    }
    EXPECT_EQ(ReadBytes(Path("parts/head.html")), "<HTML>\r\n");
    EXPECT_EQ(ReadBytes(Path("parts/foot.html")), "</HTML>\r\n");
  }
}

// A header or footer file beside the pages, or one named like a page that this
// run does not write, is copied into every page as before and stays as it was.
TEST_F(WriteRunTest, HeaderAndFooterFilesThatAreNoPageOfTheRunAreCopiedIntoEveryPage) {
  struct {
    const char* name;
    bool addYear;
    const char* headerFile;  // as stored and below the folder
    const char* yearPage;
  } cases[] = {
      {"beside the pages", false, "out/head.html", "calendar.html"},
      {"named like the year page of a run without the year prefix", true, "out/calendar.html",
       "2002calendar.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Settings.HTMLOPTION = 1;
    Settings.ADDYEAR = c.addYear;
    Settings.HEADERFILE = c.headerFile;
    Settings.FOOTERFILE = "foot.html";
    WriteBytes(Path(c.headerFile), "<HTML><BODY>\r\n");
    WriteBytes(Path("foot.html"), "</BODY></HTML>\r\n");
    WriteRun();
    ExpectStateRestored();
    EXPECT_EQ(Written().size(), 15u);  // the fourteen pages and the header
    EXPECT_EQ(ReadBytes(Path(c.headerFile)), "<HTML><BODY>\r\n");
    EXPECT_EQ(ReadBytes(Path("foot.html")), "</BODY></HTML>\r\n");
    const std::vector<std::string> lines = Lines(std::string("out/") + c.yearPage);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "<HTML><BODY>");
    EXPECT_EQ(lines.back(), "</BODY></HTML>");
  }
}

// The year page repeats the month pages' tables; it must hold them exactly as
// they are laid out, also where the page outgrows the writer's buffer and
// parts of it go to the file while it is written.
TEST_F(WriteRunTest, TheYearPageHoldsItsTablesAsLaidOutAlsoWhenLargerThanTheWritersBuffer) {
  Settings.MONTHLINKS = 3;  // month pages have links in their heading lines, the year page has none
  Settings.STARTYEAR = 0;
  // Every date of the year with ten notes and links of full length.
  std::size_t slot = 0;
  for (int32_t month = 1; month <= 12; ++month) {
    for (int32_t day = 1; day <= DaysInMonth(month, 2002); ++day, ++slot) {
      TNoteRecord& record = NoteTable[slot];
      record.Month = month;
      record.Day = day;
      record.Year = 2002;
      for (std::size_t k = 0; k < NotesPerDate; ++k) {
        record.Notes[k] = std::string(100, static_cast<char>('a' + (slot + k) % 26));
        record.NoteURLs[k] = std::string(100, static_cast<char>('A' + (slot + k) % 26));
      }
    }
  }
  WriteBytes(Path("calendars/default calendar.rcr"), "\"3\",\"15\",\"Ides\"\r\n\"12\",\"31\",\"Last\"\r\n");
  WriteRun();
  const std::string yearPage = ReadBytes(Path("out/calendar.html"));
  ASSERT_GT(yearPage.size(), TTextWriter::BufferSize);
  const TNoteRecord afterRun = CurrentNote;

  // The same head and tables written one by one, outside a run.
  EmptyRecord(CurrentNote);
  WritingYearPage = true;
  PageFileName = "out\\alone.html";
  WriteHeader(1, 2002);
  for (int32_t month = 1; month <= 12; ++month) WriteMonth(month, 2002);
  WriteFooter();
  WritingYearPage = false;
  const std::string alone = ReadBytes(Path("out/alone.html"));
  const std::size_t tablesEnd = alone.rfind("</P>\r\n") + 6;
  EXPECT_TRUE(yearPage.compare(0, tablesEnd, alone, 0, tablesEnd) == 0);
  EXPECT_EQ(afterRun, CurrentNote);
  EXPECT_EQ(CurrentNote, NoteTable[slot - 1]);  // 31 December
}

}  // namespace
