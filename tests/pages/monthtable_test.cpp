// The month table: its frame lines and the rules of a date cell.
#include "pages/monthtable.h"

#include "data/state.h"
#include "pages/monthgrid.h"
#include "pages/state.h"
#include "platform/errors.h"
#include "tests/pages/pagetest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Short marker values for the font, the colours and the divider keep the expected cell strings
// readable. Each appears verbatim in the cells.
class MonthTable : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Settings.FONTFACE = "F";
    Settings.COLORNOTESFG = "FG";
    Settings.COLORNOTESBG = "NOTEBG";
    Settings.NOTEDIVIDER = "|";
  }

  // The 42 cell lines of July 2002's table, in grid order.
  std::vector<std::string> JulyCells() {
    // Writes July 2002 into a fresh page and keeps only the date-cell lines.
    OpenPage();
    WriteMonth(7, 2002);
    ClosePage();
    std::vector<std::string> cells;
    for (const std::string& line : Lines()) {
      // Heading and day-name cells begin with "<TD ALIGN". Date cells begin with "<TD", and the
      // cells outside the month begin with "  <TD", so both forms are kept.
      if (line.rfind("<TD ALIGN", 0) == 0) continue;  // heading and day names
      if (line.rfind("<TD", 0) == 0 || line.rfind("  <TD", 0) == 0) cells.push_back(line);
    }
    return cells;
  }

  std::string JulyCell(int32_t day) {
    const std::vector<std::string> cells = JulyCells();
    // Lays out the same grid with the current STARTWEEK, so cell index n of the written lines
    // lines up with Days[n / 7][n % 7]. It returns "<no cell>" when the day is not in the grid.
    const TMonthGrid grid = LayoutMonthGrid(7, 2002, Settings.STARTWEEK);
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
      if (grid.Days[cell / 7][cell % 7] == day) return cells[cell];
    }
    return "<no cell>";
  }

  // Fills one NoteTable slot for a day of July 2002. Notes and URLs are copied by index, so
  // entries past those given keep whatever the slot held. The cases clear the table first for that
  // reason.
  static void Note(int slot, int32_t day, std::vector<std::string> notes, std::vector<std::string> urls = {}) {
    TNoteRecord& record = NoteTable[static_cast<std::size_t>(slot)];
    record.Month = 7;
    record.Day = day;
    record.Year = 2002;
    for (std::size_t j = 0; j < notes.size(); ++j) record.Notes[j] = notes[j];
    for (std::size_t j = 0; j < urls.size(); ++j) record.NoteURLs[j] = urls[j];
  }
};

TEST_F(MonthTable, AlwaysSixWeekRowsOf42Cells) {
  // A full six week rows are written even when the month's days fit in fewer.
  EXPECT_EQ(JulyCells().size(), 42u);
  // A day with no record and no recurring entries shows its number followed by two <BR>, with no
  // background.
  EXPECT_EQ(JulyCell(1), "<TD><FONT FACE=\"F\" SIZE=\"1\" COLOR=\"FG\">1<BR><BR></FONT></TD>");
}

TEST_F(MonthTable, DateCellRules) {
  const std::string open = "<FONT FACE=\"F\" SIZE=\"1\" COLOR=\"FG\">";
  struct {
    const char* name;
    std::function<void()> setUp;
    int32_t day;
    std::string cell;
  } cases[] = {
      {"notes stop at the first empty one, and the cell still has the notes background",
       [] { Note(0, 4, {"one", "", "three"}); }, 4, "<TD BGCOLOR=\"NOTEBG\">" + open + "4<BR>one|</FONT></TD>"},
      {"only note 3 filled: background, no note shown", [] { Note(0, 4, {"", "", "three"}); }, 4,
       "<TD BGCOLOR=\"NOTEBG\">" + open + "4<BR></FONT></TD>"},
      {"note links wrap their note; values are not escaped",
       [] { Note(0, 4, {"a & <b>b</b>", "c"}, {"u?x=1&y=\"2\"", ""}); }, 4,
       "<TD BGCOLOR=\"NOTEBG\">" + open + "4<BR><A HREF=\"u?x=1&y=\"2\"\">a & <b>b</b></A>|c|</FONT></TD>"},
      {"all ten notes, each with its divider",
       [] { Note(0, 4, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}); }, 4,
       "<TD BGCOLOR=\"NOTEBG\">" + open + "4<BR>1|2|3|4|5|6|7|8|9|10|</FONT></TD>"},
      {"the first slot of the date wins", [] { Note(3, 4, {"first"}), Note(7, 4, {"second"}); }, 4,
       "<TD BGCOLOR=\"NOTEBG\">" + open + "4<BR>first|</FONT></TD>"},
      {"a note of another year is not shown",
       [] {
         // The cell matches the year as well as the month and day. A 2003 record for 4 July gives
         // the plain cell.
         Note(0, 4, {"other year"});
         NoteTable[0].Year = 2003;
       },
       4, "<TD>" + open + "4<BR><BR></FONT></TD>"},
      {"the date link holds the day and its line break",
       [] {
         // An empty note slot still gives 4 July a record, so its DateURL is used. The link wraps
         // the day and its first <BR>, and the second <BR> follows outside it.
         Note(0, 4, {});
         NoteTable[0].DateURL = "d.html";
       }, 4,
       "<TD>" + open + "<A HREF=\"d.html\">4<BR></A><BR></FONT></TD>"},
      {"the picture line, without notes background", [] {
         // The picture comes after the two <BR>. A record with no note text does not turn on the
         // notes background.
         Note(0, 4, {});
         NoteTable[0].DateImage = "p.gif";
       }, 4,
       "<TD>" + open + "4<BR><BR><CENTER><IMG SRC=\"p.gif\"></CENTER></FONT></TD>"},
      {"one recurring entry gives every cell the notes background, and no second <BR>",
       [] { RecurringEntries[5] = {"7", "4", "Fourth"}; }, 3, "<TD BGCOLOR=\"NOTEBG\">" + open + "3<BR></FONT></TD>"},
      {"the recurring entry's own date shows its description",
       [] { RecurringEntries[5] = {"7", "4", "Fourth"}; }, 4,
       "<TD BGCOLOR=\"NOTEBG\">" + open + "4<BR>Fourth<BR><BR></FONT></TD>"},
      {"notes come before the recurring entries, which keep their order",
       [] {
         // The note text comes first, then each matching recurring description, each followed by
         // two <BR>, in array order. " 7" with a leading space and "+4" still match month 7 and
         // day 4.
         Note(0, 4, {"note"});
         RecurringEntries[0] = {" 7", "4", "B"};
         RecurringEntries[1] = {"7", "+4", "A"};
       },
       4, "<TD BGCOLOR=\"NOTEBG\">" + open + "4<BR>note|B<BR><BR>A<BR><BR></FONT></TD>"},
      {"an entry without a day is passed over but still colours the cells",
       [] { RecurringEntries[0] = {"7", "", "No day"}; }, 4, "<TD BGCOLOR=\"NOTEBG\">" + open + "4<BR></FONT></TD>"},
      {"a day that is not a number is not read for another month",
       [] { RecurringEntries[0] = {"8", "x", "August"}; }, 4, "<TD BGCOLOR=\"NOTEBG\">" + open + "4<BR></FONT></TD>"},
      {"an entry without a description gives no background", [] { RecurringEntries[0] = {"7", "4", ""}; }, 4,
       "<TD>" + open + "4<BR><BR></FONT></TD>"},
      {"equal row height adds the cell height",
       [] {
         // ROWHEIGHT puts HEIGHT="12%" ahead of BGCOLOR in the same tag.
         Settings.ROWHEIGHT = true;
         Note(0, 4, {"n"});
       },
       4, "<TD HEIGHT=\"12%\" BGCOLOR=\"NOTEBG\">" + open + "4<BR>n|</FONT></TD>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty note table, no recurring entries and ROWHEIGHT off, so a
    // lambda only adds what its name says.
    NoteTable.fill(TNoteRecord{});
    RecurringEntries = TRecurringEntries{};
    Settings.ROWHEIGHT = false;
    c.setUp();
    EXPECT_EQ(JulyCell(c.day), c.cell);
  }
}

// A table leaves CurrentNote holding the record of its last date cell: the
// first slot of that date, or an empty record.
TEST_F(MonthTable, LeavesTheLastDateCellsRecordInCurrentNote) {
  Note(1, 31, {"first slot"});
  Note(4, 31, {"second slot"});
  // CurrentNote is preloaded with another record to show the table overwrites it. The 31st is
  // July's last date cell, and slot 1 comes before slot 4, so slot 1 is the record left behind.
  CurrentNote = NoteTable[4];
  JulyCells();
  EXPECT_EQ(CurrentNote, NoteTable[1]);

  NoteTable.fill(TNoteRecord{});
  // Only the 30th has a note, so the last date cell, the 31st, leaves an empty record.
  Note(0, 30, {"the day before"});
  JulyCells();
  EXPECT_EQ(CurrentNote, TNoteRecord{});
}

// A July entry whose month or day is not a number throws EConvertError quoting the text. In
// contrast, the earlier case with day "x" in an August entry wrote normally.
TEST_F(MonthTable, RecurringEntryThatIsNotANumberStopsTheTable) {
  struct {
    TRecurringEntry entry;
    const char* message;
  } cases[] = {{{"Jul", "4", "Word"}, "'Jul' is not a valid integer value"},
               {{"7", "4th", "Word"}, "'4th' is not a valid integer value"}};
  // A note on 1 July gives the first date cell, where the exception rises, a record to leave in
  // CurrentNote. It is emptied before each case so the check below proves the table set it.
  Note(0, 1, {"first day"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RecurringEntries = TRecurringEntries{};
    RecurringEntries[0] = c.entry;
    EmptyRecord(CurrentNote);
    OpenPage();
    try {
      WriteMonth(7, 2002);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(CurrentNote, NoteTable[0]);  // the record of the cell that stopped the table
    // Dropping PageFile without ClosePage closes the file, so the partial page written before the
    // throw can be read.
    PageFile.reset();
    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    // July 2002 begins on a Monday: the table stops after the Sunday's blank cell.
    EXPECT_EQ(lines.back().rfind("  <TD BGCOLOR=", 0), 0u) << lines.back();
    EXPECT_EQ(lines[lines.size() - 2].rfind("<TR BGCOLOR=", 0), 0u) << lines[lines.size() - 2];
  }
}

TEST_F(MonthTable, HeadingOfTheYearPageHasNoMonthLinks) {
  // On the year page the heading is the month name alone, even with month links asked for.
  Settings.MONTHLINKS = 3;
  WritingYearPage = true;
  OpenPage();
  WriteMonth(1, 2002);
  ClosePage();
  EXPECT_EQ(Lines()[5], "January</H3></TD></TR>");
}

// With numbered file names, each link is YearPrefix followed by the month number without padding.
// For January 2003 this gives "2002" + "12" before it and "2002" + "2" after it.
TEST_F(MonthTable, NumberedPagesLinkAroundTheYearEnd) {
  Settings.MONTHLINKS = 3;
  Settings.HTMLFILENAME = 2;
  Settings.MONTHLABEL = 0;
  YearPrefix = "2002";
  OpenPage();
  WriteMonth(1, 2003);
  ClosePage();
  EXPECT_EQ(Lines()[5],
            "<FONT SIZE=\"2\"><a href=\"200212.html\">December</a></FONT> <  ><FONT SIZE=\"2\"><a "
            "href=\"20022.html\">February</a></FONT></FONT></H3></TD></TR>");
}

TEST_F(MonthTable, UnknownAlignmentsGiveEmptyWordsAndNoCentring) {
  // ALIGNTABLE 3 and ALIGNDATE 7 are outside the values the table knows. They give ALIGN="" and no
  // <CENTER> wrapper, so the table opens with <P> and ends with </TABLE> and </P>.
  Settings.ALIGNTABLE = 3;
  Settings.ALIGNDATE = 7;
  OpenPage();
  WriteMonth(7, 2002);
  ClosePage();
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines[0], "<P ALIGN=\"\">");
  EXPECT_EQ(lines[1], "<TABLE BORDER=\"5\" WIDTH=\"100%\" COLS=\"7\" >");
  EXPECT_EQ(lines[14], "<TR BGCOLOR=\"FFFFFF\" ALIGN=\"\" VALIGN=\"TOP\">");
  EXPECT_EQ(lines.back(), "</P>");
  EXPECT_EQ(lines[lines.size() - 2], "</TABLE>");
}

}  // namespace
