// The head of a calendar page.
#include "pages/pagehead.h"

#include "data/snippets.h"
#include "data/state.h"
#include "pages/pageline.h"
#include "pages/pagenames.h"
#include "pages/state.h"
#include "pages/version.h"
#include "platform/numbers.h"
#include "platform/paths.h"

#include <string>

namespace {

// The meta lines that options 0 and 2 share.
void WriteMetaLines() {
  PageLine({"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"});
  PageLine({"<HTML LANG=\"en\">"});
  PageLine({"<HEAD>"});
  // Declares ISO-8859-1 for the text of the page.
  PageLine({"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">"});
  PageLine({"<META NAME=\"Author\" CONTENT=\"", Settings.AUTHOR, "\">"});
  PageLine({"<META NAME=\"Reply-To\" CONTENT=\"", Settings.REPLYTO, "\">"});
  PageLine({"<META NAME=\"Formatter\" CONTENT=\"Quillmont, ", VersionText, " ", MakerWebAddress, "\">"});
  PageLine({"<META HTTP-EQUIV=\"Description\" NAME=\"Title\" CONTENT=\"", Settings.TITLE, "\">"});
}

void WriteStyleSheetAndTitle(int32_t month) {
  if (!Settings.STYLESHEET.empty()) PageLine({"<LINK REL=StyleSheet HREF=\"", Settings.STYLESHEET, "\">"});
  // The month name is added only on month pages, so the year page's title is TITLE alone; TITLE
  // "Events" for month 3 gives "Events - " followed by MonthName(3).
  const bool monthInTitle = Settings.ADDMONTHTOTITLE && !WritingYearPage;
  PageLine({"<TITLE>", Settings.TITLE, monthInTitle ? " - " : "", monthInTitle ? MonthName(month) : "",
            "</TITLE>"});
  PageLine({"</HEAD>"});
}

void WriteBuiltInHead(int32_t month) {
  WriteMetaLines();
  // The keywords tag takes two lines in this option.
  PageLine({"<META HTTP-EQUIV=\"Keywords\" CONTENT=\"", Settings.KEYWORDS});
  PageLine({"\">"});
  WriteStyleSheetAndTitle(month);
  // A background image takes precedence, and the body then has no BGCOLOR.
  if (!Settings.BACKGROUNDIMAGE.empty()) {
    PageLine({"<BODY BACKGROUND=\"", Settings.BACKGROUNDIMAGE, "\" LEFTMARGIN=\"0\" TOPMARGIN=\"0\">"});
  } else {
    PageLine({"<BODY LEFTMARGIN=\"0\" TOPMARGIN=\"0\" BGCOLOR=\"", Settings.COLORMAINBG, "\">"});
  }
}

void WriteHeadWithSnippet(int32_t month) {
  WriteMetaLines();
  PageLine({"<META HTTP-EQUIV=\"Keywords\" CONTENT=\"", Settings.KEYWORDS, "\">"});
  WriteStyleSheetAndTitle(month);
  // The snippet option colours the body with COLORMONTHNAMEBG rather than COLORMAINBG.
  PageLine({"<BODY LEFTMARGIN=\"0\" TOPMARGIN=\"0\" BGCOLOR=\"", Settings.COLORMONTHNAMEBG, "\">"});
  PageLine({"<FONT FACE=\"", Settings.FONTFACE, "\" SIZE=\"2\" COLOR=\"", Settings.COLORMAINFG, "\">"});
  for (const std::string& line : SnippetLines(HeaderSnippet)) PageLine({line});
  PageLine({"</FONT>"});
}

void WriteCentredBlock(int32_t year) {
  PageLine({"<CENTER>"});
  if (Settings.DISPLAYWEBPAGETITLE) {
    PageLine({"<FONT FACE=\"", Settings.FONTFACE, "\" COLOR=\"", Settings.COLORMAINFG, "\" SIZE=\"5\">",
              Settings.TITLE, "</FONT>"});
  }
  const std::string yearText = IntToStr(year);
  std::string yearLabel;
  // YEARLABEL 1 gives the year as text and 2 an image named after the year with ".gif"; any other
  // value leaves the year link with no content.
  if (Settings.YEARLABEL == 1) {
    yearLabel = "<FONT FACE=\"" + Settings.FONTFACE + "\" COLOR=\"" + Settings.COLORMAINFG + "\">" + yearText +
                "</FONT>";
  } else if (Settings.YEARLABEL == 2) {
    yearLabel = "<IMG SRC=\"" + yearText + ".gif\" BORDER=\"0\" ALT=\"" + yearText + "\">";
  }
  PageLine({"<", Settings.HEADINGTAGYEAR, "><A HREF=\"", YearPageLink(), "\">", yearLabel, "</A></",
            Settings.HEADINGTAGYEAR, ">"});
  // MONTHLINKS 1 and 3 give this row of month links; 2 and 3 give the previous and next links in
  // each month heading.
  if (Settings.MONTHLINKS == 1 || Settings.MONTHLINKS == 3) {
    std::string row = "<FONT FACE=\"" + Settings.FONTFACE + "\">";
    // With HTMLFILENAME above 2 the row is written with only its empty FONT element.
    if (Settings.HTMLFILENAME <= 2) {
      // The links follow MonthOrder, so they appear in the run's month order.
      for (int32_t month : MonthOrder) {
        row += "<A HREF=\"" + MonthPageLink(month) + "\">" + MonthName(month) + "</A> ";
      }
    }
    row += "</FONT>";
    PageLine({row});
  }
  PageLine({"</CENTER>"});
}

}  // namespace

void WriteHeader(int32_t Month, int32_t Year) {
  // Rewrite mode empties PageFileName. PageFile stays open for the month tables and is closed only
  // by WriteFooter.
  PageFile = std::make_unique<TTextWriter>(OsPath(PageFileName), TTextWriter::TMode::Rewrite);
  switch (Settings.HTMLOPTION) {
    case 0: WriteBuiltInHead(Month); break;
    // Option 1 copies the user's header file lines unchanged, with no doctype, meta or body line
    // written here; any other unknown option writes no head at all.
    case 1: PageFileLines(Settings.HEADERFILE); break;
    case 2: WriteHeadWithSnippet(Month); break;
    default: break;
  }
  // The centred block follows the head of every option, unknown ones included.
  WriteCentredBlock(Year);
}
