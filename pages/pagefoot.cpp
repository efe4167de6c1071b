// The foot of a calendar page.
#include "pages/pagefoot.h"

#include "data/snippets.h"
#include "data/state.h"
#include "pages/pageline.h"
#include "pages/state.h"
#include "pages/version.h"
#include "platform/errors.h"

#include <ctime>
#include <string>

namespace {

// Pads to two digits only: 5 gives "05", while 12 stays "12".
std::string TwoDigits(int32_t value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

TDateTime TimeOfWriting() {
  // A set NowHook replaces the system clock.
  if (NowHook) return NowHook();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // The tm fields count years from 1900 and months from 0, hence the added 1900 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Without the window's regional forms: 2002-03-15 and 14:05:09.
std::string ShortDate(const TDateTime& moment) {
  if (ShortDateHook) return ShortDateHook(moment);
  // The year is not padded: year 2002, month 3, day 15 gives "2002-03-15".
  return std::to_string(moment.Year) + "-" + TwoDigits(moment.Month) + "-" + TwoDigits(moment.Day);
}

std::string LongTime(const TDateTime& moment) {
  if (LongTimeHook) return LongTimeHook(moment);
  return TwoDigits(moment.Hour) + ":" + TwoDigits(moment.Minute) + ":" + TwoDigits(moment.Second);
}

// For 2002-03-15 at 14:05:09 the result is "2002-03-15 14:05:09"; at 00:00:00 it is "2002-03-15"
// alone.
std::string UpdateTime() {
  const TDateTime moment = TimeOfWriting();
  std::string text = ShortDate(moment);
  // At exactly midnight only the date is written.
  if (moment.Hour != 0 || moment.Minute != 0 || moment.Second != 0) {
    text += ' ';
    text += LongTime(moment);
  }
  return text;
}

// Written only with LASTUPDATE, and before the foot of whichever option is set.
void WriteLastUpdate() {
  PageLine({"<CENTER>"});
  PageLine({"<FONT FACE=\"", Settings.FONTFACE, "\" SIZE=\"1\" COLOR=\"", Settings.COLORMONTHNAMEFG, "\">"});
  PageLine({"This page was last updated on ", UpdateTime(), "<BR>"});
  PageLine({"</FONT>"});
  PageLine({"</CENTER>"});
}

void WriteBuiltInFoot() {
  if (Settings.ALLOWLINK) {
    PageLine({"<BR><BR>"});
    PageLine({"<FONT FACE=\"", Settings.FONTFACE, "\" SIZE=\"2\">"});
    PageLine({"<A STYLE=\"color:", Settings.COLORMAINBG, ";text-decoration:none;\" HREF=\"", MakerWebAddress, "\">",
              MakerWebAddress, "</A>"});
    PageLine({"</FONT>"});
  }
  PageLine({"</FONT>"});
  PageLine({"</BODY>"});
  PageLine({"</HTML>"});
}

void WriteFootWithSnippet() {
  PageLine({"<FONT FACE=\"", Settings.FONTFACE, "\" SIZE=\"2\" COLOR=\"", Settings.COLORMAINFG, "\">"});
  for (const std::string& line : SnippetLines(FooterSnippet)) PageLine({line});
  PageLine({"</FONT>"});
  PageLine({"</FONT>"});
  if (Settings.ALLOWLINK) {
    PageLine({"<BR><BR>"});
    PageLine({"<CENTER><FONT FACE=\"", Settings.FONTFACE, "\" SIZE=\"2\"><A HREF=\"", MakerWebAddress, "\">",
              MakerWebAddress, "</A></CENTER></FONT>"});
  }
  PageLine({"</BODY>"});
  PageLine({"</HTML>"});
}

}  // namespace

void WriteFooter() {
  if (Settings.LASTUPDATE) WriteLastUpdate();
  switch (Settings.HTMLOPTION) {
    case 0: WriteBuiltInFoot(); break;
    // The lines of the user's footer file are copied unchanged; CheckExternalFiles refuses a
    // footer file that is one of the run's own pages.
    case 1: PageFileLines(Settings.FOOTERFILE); break;
    case 2: WriteFootWithSnippet(); break;
    default: break;
  }
  // Closing needs the page that WriteHeader opened; when there is none, EInOutError 103 is thrown
  // after the foot lines.
  if (!PageFile) throw EInOutError(103);  // file not open
  PageFile->Close();
  // The reset leaves PageFile empty, so a second WriteFooter throws 103 until WriteHeader opens
  // the next page.
  PageFile.reset();
}
