// The page foot in the cases the golden calendars leave out.
#include "pages/pagefoot.h"

#include "data/state.h"
#include "pages/state.h"
#include "platform/errors.h"
#include "tests/pages/pagetest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PageFoot : public PageTest {
 protected:
  // Writes one line, "table", as the page's content before the foot, so each expected list shows
  // exactly what the foot adds after it. The foot itself must close the page.
  std::vector<std::string> Foot() {
    OpenPage();
    PageLine("table");
    WriteFooter();
    EXPECT_EQ(PageFile, nullptr) << "the foot closes the page";
    return Lines();
  }
  void PageLine(const std::string& text) { PageFile->WriteLine(text); }
};

TEST_F(PageFoot, LastUpdateLineByTheTimeOfWriting) {
  struct {
    const char* name;
    TDateTime now;
    bool regionalForms;
    std::string line;
  } cases[] = {
      {"plain forms", {2002, 3, 5, 9, 7, 3}, false, "This page was last updated on 2002-03-05 09:07:03<BR>"},
      {"exactly midnight: the date only", {2002, 3, 5, 0, 0, 0}, false, "This page was last updated on 2002-03-05<BR>"},
      {"one second after midnight", {2002, 3, 5, 0, 0, 1}, false,
       "This page was last updated on 2002-03-05 00:00:01<BR>"},
      {"the window's regional forms", {2002, 3, 5, 21, 30, 0}, true,
       "This page was last updated on 05.03.02 9:30:00 PM<BR>"},
  };
  // With HTMLOPTION 9 the foot is only the last-update block.
  Settings.HTMLOPTION = 9;
  // The time is written as yyyy-mm-dd hh:nn:ss, and the time is dropped only at exactly 00:00:00.
  // For example, 00:00:01 still shows it. The regional hooks, when set, replace the date and the
  // time forms.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TDateTime now = c.now;
    NowHook = [now] { return now; };
    // The hooks are cleared in every case so the regional forms of one case never carry into the
    // next.
    ShortDateHook = nullptr;
    LongTimeHook = nullptr;
    if (c.regionalForms) {
      ShortDateHook = [](const TDateTime&) { return std::string("05.03.02"); };
      LongTimeHook = [](const TDateTime&) { return std::string("9:30:00 PM"); };
    }
    EXPECT_EQ(Foot(), (std::vector<std::string>{"table", "<CENTER>",
                                                "<FONT FACE=\"Verdana\" SIZE=\"1\" COLOR=\"000000\">", c.line,
                                                "</FONT>", "</CENTER>"}));
  }
}

TEST_F(PageFoot, ByHtmlOption) {
  const std::string maker = "http://www.quillmont.example/";
  struct {
    const char* name;
    uint8_t option;
    bool allowLink;
    std::vector<std::string> lines;
  } cases[] = {
      {"built-in, no maker link", 0, false, {"table", "</FONT>", "</BODY>", "</HTML>"}},
      {"built-in with the maker link in the background colour",
       0,
       true,
       {"table", "<BR><BR>", "<FONT FACE=\"Verdana\" SIZE=\"2\">",
        "<A STYLE=\"color:FFFFFF;text-decoration:none;\" HREF=\"" + maker + "\">" + maker + "</A>", "</FONT>",
        "</FONT>", "</BODY>", "</HTML>"}},
      {"snippet option without snippet lines",
       2,
       false,
       {"table", "<FONT FACE=\"Verdana\" SIZE=\"2\" COLOR=\"000000\">", "</FONT>", "</FONT>", "</BODY>", "</HTML>"}},
      {"unknown option: nothing", 3, true, {"table"}},
  };
  // The last-update line is off, so each list shows only what the option writes.
  Settings.LASTUPDATE = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings.HTMLOPTION = c.option;
    Settings.ALLOWLINK = c.allowLink;
    EXPECT_EQ(Foot(), c.lines);
  }
}

TEST_F(PageFoot, EmptyExternalFooterEndsThePageWithTheLastTable) {
  // An empty footer file under option 1 adds no lines at all, not even the body and HTML ends.
  WriteBytes(Path("foot.txt"), "");
  Settings.LASTUPDATE = false;
  Settings.HTMLOPTION = 1;
  Settings.FOOTERFILE = "foot.txt";
  EXPECT_EQ(Foot(), std::vector<std::string>{"table"});
}

TEST_F(PageFoot, MissingExternalFooterKeepsTheLinesWrittenBeforeIt) {
  Settings.HTMLOPTION = 1;
  Settings.FOOTERFILE = "no such footer.txt";
  OpenPage();
  PageLine("table");
  // The six lines kept are "table" and the five-line last-update block. That block is written
  // before the footer file is opened, and the failed read throws EInOutError "File not found".
  try {
    WriteFooter();
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  // Closing the file makes the lines written before the throw readable.
  PageFile.reset();  // as the write run closes it
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines.back(), "</CENTER>");
}

}  // namespace
