// The page head in the cases the golden calendars leave out.
#include "pages/pagehead.h"

#include "data/state.h"
#include "pages/state.h"
#include "platform/errors.h"
#include "tests/pages/pagetest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PageHead : public PageTest {
 protected:
  // Head writes the head of the given month and year into page.html, closes the page and returns
  // its CR LF lines; with the defaults the title names March and the heading shows 2002.
  std::vector<std::string> Head(int32_t month = 3, int32_t year = 2002) {
    PageFileName = Path("page.html");
    WriteHeader(month, year);
    ClosePage();
    return Lines();
  }
};

TEST_F(PageHead, UnknownHtmlOptionStartsThePageWithTheCentredBlock) {
  // With HTMLOPTION 3 and MONTHLINKS 0, the whole head is expected to be the three lines of the
  // centred year heading, which links to calendar.html.
  Settings.HTMLOPTION = 3;
  Settings.MONTHLINKS = 0;
  EXPECT_EQ(Head(), (std::vector<std::string>{
                        "<CENTER>",
                        "<H1><A HREF=\"calendar.html\"><FONT FACE=\"Verdana\" COLOR=\"000000\">2002</FONT></A></H1>",
                        "</CENTER>"}));
}

TEST_F(PageHead, SnippetOptionWithoutSnippetLinesClosesItsFontAtOnce) {
  Settings.HTMLOPTION = 2;
  const std::vector<std::string> lines = Head();
  ASSERT_GE(lines.size(), 15u);
  EXPECT_EQ(lines[8], "<META HTTP-EQUIV=\"Keywords\" CONTENT=\"\">");
  EXPECT_EQ(lines[11], "<BODY LEFTMARGIN=\"0\" TOPMARGIN=\"0\" BGCOLOR=\"FFFFFF\">");
  EXPECT_EQ(lines[12], "<FONT FACE=\"Verdana\" SIZE=\"2\" COLOR=\"000000\">");
  EXPECT_EQ(lines[13], "</FONT>");
  EXPECT_EQ(lines[14], "<CENTER>");
}

TEST_F(PageHead, UnknownFileNameChoiceGivesAnEmptyMonthLinkRow) {
  Settings.HTMLFILENAME = 3;
  Settings.MONTHLINKS = 1;
  const std::vector<std::string> lines = Head();
  // The row sits on the second-to-last line of the head, and with HTMLFILENAME 3 it is expected to
  // hold an empty font element.
  EXPECT_EQ(lines[lines.size() - 2], "<FONT FACE=\"Verdana\"></FONT>");
}

TEST_F(PageHead, FullWidthValuesAreWrittenWhole) {
  // 128 and 255 characters fill TITLE and KEYWORDS to their widths; the checks expect both values
  // on the page uncut.
  Settings.TITLE = std::string(128, 't');
  Settings.KEYWORDS = std::string(255, 'k');
  const std::vector<std::string> lines = Head();
  EXPECT_EQ(lines[8], "<META HTTP-EQUIV=\"Keywords\" CONTENT=\"" + std::string(255, 'k'));
  EXPECT_EQ(lines[10], "<TITLE>" + std::string(128, 't') + " - March</TITLE>");
}

TEST_F(PageHead, ExternalHeaderInAMissingFolderLeavesTheCreatedPageEmpty) {
  Settings.HTMLOPTION = 1;
  // The folder in HEADERFILE does not exist, so reading the header fails after page.html has
  // already been created.
  Settings.HEADERFILE = "no folder\\head.txt";
  PageFileName = Path("page.html");
  try {
    WriteHeader(3, 2002);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Invalid filename");
  }
  // The throw leaves PageFile open; it is released before the page's bytes are read back, and the
  // page is expected to be empty.
  PageFile.reset();
  EXPECT_EQ(ReadBytes(Path("page.html")), "");
}

TEST_F(PageHead, ExternalHeaderOfFullLengthLinesIsCopiedLineByLine) {
  // The header file holds this line, an empty line and "end" with no line end; each is expected as
  // a page line of its own, followed by the page's own <CENTER>.
  const std::string longLine(70000, 'x');  // longer than one read of the text reader
  WriteBytes(Path("head.txt"), longLine + "\r\n\r\nend");
  Settings.HTMLOPTION = 1;
  Settings.HEADERFILE = "head.txt";
  const std::vector<std::string> lines = Head();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], longLine);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "end");
  EXPECT_EQ(lines[3], "<CENTER>");
}

}  // namespace
