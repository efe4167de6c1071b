// One month as an HTML table.
#include "pages/monthtable.h"

#include "data/state.h"
#include "pages/monthgrid.h"
#include "pages/pageline.h"
#include "pages/pagenames.h"
#include "pages/state.h"
#include "platform/numbers.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const char* AlignWord(uint8_t align) {
  switch (align) {
    case 0: return "LEFT";
    case 1: return "CENTER";
    case 2: return "RIGHT";
    default: return "";
  }
}

// The recurring entries as one table reads them. Each entry's texts are read
// as numbers once per table rather than once per date cell; a text that is
// not a number stops the table at its first date cell with content, as
// reading it there would.
struct TMonthEntries {
  bool Content = false;  // once one entry has a description, every date cell has content
  const std::string* BadNumber = nullptr;
  std::vector<std::pair<int32_t, const std::string*>> Days;  // day, description, in entry order

  explicit TMonthEntries(int32_t month) {
    for (const TRecurringEntry& entry : RecurringEntries) {
      if (!entry.Description.empty()) Content = true;
      if (BadNumber || entry.Month.empty() || entry.Day.empty() || entry.Description.empty()) continue;
      int32_t value = 0;
      if (!TryStrToInt(entry.Month, value)) {
        BadNumber = &entry.Month;
      } else if (value == month) {
        if (TryStrToInt(entry.Day, value)) {
          Days.emplace_back(value, &entry.Description);
        } else {
          BadNumber = &entry.Day;
        }
      }
    }
  }
};

void WriteTableLine() {
  TPageLine line;
  if (Settings.USEBORDERCOLOR) {
    line << "<TABLE BORDERCOLOR=\"" << Settings.COLORBORDER << "\" BORDER=\"";
  } else {
    line << "<TABLE BORDER=\"";
  }
  line << Settings.BORDER << "\" WIDTH=\"" << Settings.WIDTH << "%\" ";
  if (Settings.COLUMNWIDTH) line << "COLS=\"7\" ";
  if (Settings.ROWHEIGHT) line << "ROWS=\"7\" ";
  line << ">";
  line.End();
}

void WriteHeadingLine(int32_t month) {
  const bool links = !WritingYearPage && (Settings.MONTHLINKS == 2 || Settings.MONTHLINKS == 3);
  TPageLine line;
  if (links) {
    const int32_t previous = month == 1 ? 12 : month - 1;
    line << "<FONT SIZE=\"2\"><a href=\"" << MonthPageLink(previous) << "\">" << MonthName(previous)
         << "</a></FONT> < ";
  }
  if (Settings.MONTHLABEL == 1) {
    line << MonthName(month);
  } else if (Settings.MONTHLABEL == 2) {
    line << "<IMG SRC=\"" << MonthName(month) << ".gif\" BORDER=\"0\" ALIGN=\"MIDDLE\" ALT=\"" << MonthName(month)
         << "\">";
  }
  if (links) {
    const int32_t next = month == 12 ? 1 : month + 1;
    line << " ><FONT SIZE=\"2\"><a href=\"" << MonthPageLink(next) << "\">" << MonthName(next)
         << "</a></FONT></FONT>";
  }
  line << "</" << Settings.HEADINGTAGMONTH << "></TD></TR>";
  line.End();
}

// The first slot holding each day of one month: what FindDateRecord finds
// for each date cell of the table, taken in one look at the slots instead of
// one for every cell.
class TMonthSlots {
 public:
  TMonthSlots(int32_t month, int32_t year) {
    for (const TNoteRecord& slot : NoteTable) {
      if (slot.Month == month && slot.Year == year && slot.Day >= 1 && slot.Day <= 31 && !first_[slot.Day]) {
        first_[slot.Day] = &slot;
      }
    }
  }
  // The record of that date: its first slot, or an empty record.
  const TNoteRecord& Of(int32_t day) const { return first_[day] ? *first_[day] : Empty(); }

 private:
  static const TNoteRecord& Empty() {
    static const TNoteRecord empty;
    return empty;
  }
  std::array<const TNoteRecord*, 32> first_{};
};

// A table leaves CurrentNote holding the record of its last date cell, as a
// FindDateRecord for every cell would, also when it stops on a failure.
class TLastDateCell {
 public:
  ~TLastDateCell() {
    if (record_) CurrentNote = *record_;
  }
  void Set(const TNoteRecord& record) { record_ = &record; }

 private:
  const TNoteRecord* record_ = nullptr;
};

void WriteDateCell(int32_t day, const TNoteRecord& note, const TMonthEntries& entries) {
  bool hasContent = entries.Content;
  for (const auto& text : note.Notes) hasContent = hasContent || !text.empty();
  // Before any piece is written: the cell stops here with nothing of it in the page.
  if (hasContent && entries.BadNumber) StrToInt(*entries.BadNumber);  // throws its conversion error

  char dayText[12];
  const std::string_view dayDigits(dayText, static_cast<std::size_t>(std::to_chars(dayText, dayText + 12, day).ptr - dayText));
  TPageLine line;
  line << "<TD";
  if (Settings.ROWHEIGHT) line << " HEIGHT=\"12%\"";
  if (hasContent) line << " BGCOLOR=\"" << Settings.COLORNOTESBG << "\"";
  line << "><FONT FACE=\"" << Settings.FONTFACE << "\" SIZE=\"1\" COLOR=\"" << Settings.COLORNOTESFG << "\">";
  if (!note.DateURL.empty()) line << "<A HREF=\"" << note.DateURL << "\">";
  line << dayDigits << "<BR>";
  if (!note.DateURL.empty()) line << "</A>";
  if (hasContent) {
    for (std::size_t j = 0; j < note.Notes.size() && !note.Notes[j].empty(); ++j) {
      const bool linked = !note.NoteURLs[j].empty();
      if (linked) line << "<A HREF=\"" << note.NoteURLs[j] << "\">";
      line << note.Notes[j];
      if (linked) line << "</A>";
      line << Settings.NOTEDIVIDER;
    }
    for (const auto& [entryDay, description] : entries.Days) {
      if (entryDay == day) line << *description << "<BR><BR>";
    }
  } else {
    line << "<BR>";
  }
  if (!note.DateImage.empty()) line << "<CENTER><IMG SRC=\"" << note.DateImage << "\"></CENTER>";
  line << "</FONT></TD>";
  line.End();
}

}  // namespace

void WriteMonth(int32_t Month, int32_t Year) {
  const TMonthGrid grid = LayoutMonthGrid(Month, Year, Settings.STARTWEEK);
  const TMonthEntries entries(Month);
  const TMonthSlots slots(Month, Year);
  TLastDateCell lastDateCell;

  PageLine({"<P ALIGN=\"", AlignWord(Settings.ALIGNTABLE), "\">"});
  if (Settings.ALIGNTABLE == 1) PageLine({"<CENTER>"});
  WriteTableLine();
  PageLine({"<TR BGCOLOR=\"", Settings.COLORMONTHNAMEBG, "\" ALIGN=\"CENTER\" VALIGN=\"TOP\">"});
  PageLine({"<TD ALIGN=\"CENTER\" COLSPAN=\"7\"><", Settings.HEADINGTAGMONTH, "><FONT FACE=\"", Settings.FONTFACE,
            "\" COLOR=\"", Settings.COLORMONTHNAMEFG, "\"> "});
  WriteHeadingLine(Month);
  PageLine({"<TR BGCOLOR=\"", Settings.COLORDAYNAMEBG, "\" ALIGN=\"LEFT\" VALIGN=\"TOP\">"});
  for (const auto& dayName : DayNames) {
    PageLine({"<TD ALIGN=\"CENTER\"", Settings.COLUMNWIDTH ? " WIDTH=\"14%\"" : "", "><FONT FACE=\"",
              Settings.FONTFACE, "\" COLOR=\"", Settings.COLORDAYNAMEFG, "\" SIZE=\"2\">", dayName,
              "</FONT></TD>"});
  }
  PageLine({"</TR>"});
  for (const auto& week : grid.Days) {
    PageLine({"<TR BGCOLOR=\"", Settings.COLORDATESBG, "\" ALIGN=\"", AlignWord(Settings.ALIGNDATE),
              "\" VALIGN=\"TOP\">"});
    for (int32_t day : week) {
      if (day == 0) {
        PageLine({"  <TD BGCOLOR=\"", Settings.COLORBLANKCELLBG, "\"><FONT FACE=\"", Settings.FONTFACE,
                  "\" SIZE=\"1\">&nbsp;<BR></TD>"});
      } else {
        const TNoteRecord& note = slots.Of(day);
        lastDateCell.Set(note);
        WriteDateCell(day, note, entries);
      }
    }
    PageLine({"</TR>"});
  }
  PageLine({"</TABLE>"});
  if (Settings.ALIGNTABLE == 1) PageLine({"</CENTER>"});
  PageLine({"</P>"});
}
