// The configuration window's opening, which fills every control from the
// settings, and its OK and Cancel: the cut rules, the checks and the order of
// the saves.
#include "tests/desktop/formcfg_fixture.h"

#include "data/recurring.h"
#include "data/settings.h"
#include "platform/credentials.h"
#include "tests/support/typing.h"
#include "widgets/combobox.h"
#include "widgets/edits.h"
#include "widgets/monthgrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

using TShown = std::function<std::string()>;

// Turns a check box's state into a word, so that every row of the opening table compares plain
// strings.
std::string Checked(const QCheckBox* box) { return box->isChecked() ? "ticked" : "clear"; }
// Gives a radio group's ItemIndex as decimal text, in the same string form as the other table
// rows.
std::string Item(const TRadioGroup* group) { return std::to_string(group->ItemIndex()); }
// Formats the picker's date as four-digit year, month and day, zero-padded, so a year of 1 reads
// "0001-01-01".
std::string DateText(const QDateEdit* picker) {
  return FromQt(picker->date().toString("yyyy-MM-dd"));
}

// Adds one helper to the window fixture: a writer that puts a value away from its default in every
// settings field the window shows.
class FormCfgSettingsTest : public FormCfgTest {
 protected:
  // Values that differ from the defaults in every field.
  static void SetDistinctSettings() {
    // s refers to the shared Settings record, which the window reads when it opens, so this must
    // run before OpenWindow to be seen.
    TCalendarSettings& s = Settings;
    // Together with the month and day below, this is what the purge picker shows as "2003-02-28".
    s.PURGEYEAR = 2003;
    s.PURGEMONTH = 2;
    s.PURGEDAY = 28;
    s.HTMLPATH = "/srv/pages/";
    s.STARTYEAR = 2;
    s.HTMLFILENAME = 2;
    // The exact string ".htm" is what selects item 0 of the extension group; any other text shows
    // the last item.
    s.FILEEXTENSION = ".htm";
    s.STARTWEEK = 3;
    s.ADDYEAR = true;
    s.ALLOWLINK = false;
    // Month 11 and year 2004 show in the start picker as 2004-11-01: the day is always the first
    // of the month.
    s.SELECTEDSTARTMONTH = 11;
    s.SELECTEDSTARTYEAR = 2004;
    s.FTPUSER = "anna";
    s.FTPHOST = "ftp.example.org";
    s.FTPPORT = "2121";
    // Two characters, so the password box, echoing one mask character per character, displays
    // "**".
    s.FTPPASSWORD = "pw";
    s.FTPREMOTEDIR = "/www/cal/";
    // Matches the Deutsch.lang file written in SetUp, so the opening loads that file's day and
    // month names.
    s.LANGUAGESELECTED = "Deutsch";
    s.LANGUAGEOPTIONS = 2;
    s.ALIGNTABLE = 2;
    s.ALIGNDATE = 1;
    s.MONTHLINKS = 1;
    s.YEARLABEL = 0;
    s.MONTHLABEL = 2;
    s.HEADINGTAGYEAR = "H2";
    s.HEADINGTAGMONTH = "H4";
    s.HEADINGTAGDAY = "B";
    s.STYLESHEET = "/css/cal.css";
    s.BORDER = "7";
    s.WIDTH = "80";
    s.BACKGROUNDIMAGE = "/img/bg.jpg";
    s.FONTFACE = "Georgia";
    s.DISPLAYWEBPAGETITLE = true;
    s.LASTUPDATE = false;
    s.USEBORDERCOLOR = true;
    s.COLUMNWIDTH = false;
    s.ROWHEIGHT = true;
    s.NOTEDIVIDER = "<HR>";
    s.TITLE = "Club <b>days</b>";
    s.DESCRIPTION = "What is on";
    s.REPLYTO = "club@example.org";
    s.AUTHOR = "Mira";
    s.ADDMONTHTOTITLE = false;
    // The leading comma gives an empty first keyword row, then "sailing" and "club" in rows 2 and
    // 3.
    s.KEYWORDS = ",sailing,club";
    s.HTMLOPTION = 2;
    s.HEADERFILE = "head.html";
    s.FOOTERFILE = "foot.html";
  }
};

// Every control of every tab shows its field from Settings, the language is loaded, and the first
// page shown is the meta tags page.
TEST_F(FormCfgSettingsTest, OpeningFillsEveryControlFromSettings) {
  SetDistinctSettings();
  OpenWindow();
  // The streamed message runs only when the expectation fails, that is when Shown is not empty, so
  // front() is never called on an empty list.
  EXPECT_TRUE(answers.Shown.empty()) << answers.Shown.front().Text;
  // The calendar's name is followed by the word " calendar.", which with this calendar's name
  // gives the word twice.
  EXPECT_EQ(FromQt(Cfg->windowTitle()), "Configuration settings for default calendar calendar.");
  EXPECT_EQ(Cfg->SavedCalendarName, "default calendar");

  // One row per control: a label for failure reports, a lambda that reads what the control shows,
  // and the expected text. The lambdas capture by reference, so they read Cfg only when called,
  // after the window has opened.
  const struct {
    const char* control;
    TShown shown;
    std::string expected;
  } rows[] = {
      {"rgNewCfg", [&] { return Item(Cfg->rgNewCfg); }, "0"},
      {"DateTimePickerPurge", [&] { return DateText(Cfg->DateTimePickerPurge); }, "2003-02-28"},
      {"EditPath", [&] { return Cfg->EditPath->Text(); }, "/srv/pages/"},
      {"rgStartyear", [&] { return Item(Cfg->rgStartyear); }, "2"},
      {"rgHTMLfilename", [&] { return Item(Cfg->rgHTMLfilename); }, "2"},
      {"rgFilenameExtension", [&] { return Item(Cfg->rgFilenameExtension); }, "0"},
      {"rgStartweek", [&] { return Item(Cfg->rgStartweek); }, "3"},
      {"cbAddYear", [&] { return Checked(Cfg->cbAddYear); }, "ticked"},
      {"cbAllowLink", [&] { return Checked(Cfg->cbAllowLink); }, "clear"},
      {"DateTimePickerSelectStart", [&] { return DateText(Cfg->DateTimePickerSelectStart); }, "2004-11-01"},
      {"start picker enabled", [&] { return Cfg->DateTimePickerSelectStart->isEnabled() ? "on" : "off"; }, "on"},
      {"LabelSelectStart enabled", [&] { return Cfg->LabelSelectStart->isEnabled() ? "on" : "off"; }, "on"},
      {"EditFTPUsername", [&] { return Cfg->EditFTPUsername->Text(); }, "anna"},
      {"EditFTPhost", [&] { return Cfg->EditFTPhost->Text(); }, "ftp.example.org"},
      {"EditFTPport", [&] { return Cfg->EditFTPport->Text(); }, "2121"},
      {"EditFTPPassword", [&] { return Cfg->EditFTPPassword->Text(); }, "pw"},
      {"EditFTPPassword shown", [&] { return FromQt(Cfg->EditFTPPassword->displayText()); }, "**"},
      {"EditFTPpath", [&] { return Cfg->EditFTPpath->Text(); }, "/www/cal/"},
      {"EditLanguage", [&] { return Cfg->EditLanguage->Text(); }, "Deutsch"},
      {"rgLanguage", [&] { return Item(Cfg->rgLanguage); }, "2"},
      {"cbLanguage text", [&] { return Cfg->cbLanguage->Text(); }, ""},
      {"EditSun", [&] { return Cfg->EditSun->Text(); }, "Sonntag"},
      {"EditSat", [&] { return Cfg->EditSat->Text(); }, "Samstag"},
      {"EditJan", [&] { return Cfg->EditJan->Text(); }, "Januar"},
      {"EditMar", [&] { return Cfg->EditMar->Text(); }, "M\xE4rz"},
      {"EditDec", [&] { return Cfg->EditDec->Text(); }, "Dezember"},
      {"rgAlignTable", [&] { return Item(Cfg->rgAlignTable); }, "2"},
      {"rgAlignDate", [&] { return Item(Cfg->rgAlignDate); }, "1"},
      {"rgMonthLinks", [&] { return Item(Cfg->rgMonthLinks); }, "1"},
      {"rgYearLabel", [&] { return Item(Cfg->rgYearLabel); }, "0"},
      {"rgMonthLabel", [&] { return Item(Cfg->rgMonthLabel); }, "2"},
      {"cbHeadingYear", [&] { return Cfg->cbHeadingYear->Text(); }, "H2"},
      {"cbHeadingMonth", [&] { return Cfg->cbHeadingMonth->Text(); }, "H4"},
      {"cbHeadingDay", [&] { return Cfg->cbHeadingDay->Text(); }, "B"},
      {"EditStyleSheet", [&] { return Cfg->EditStyleSheet->Text(); }, "/css/cal.css"},
      {"SpinEditBorderWidth", [&] { return Cfg->SpinEditBorderWidth->Text(); }, "7"},
      {"SpinEditWidth", [&] { return Cfg->SpinEditWidth->Text(); }, "80"},
      {"EditbgImage", [&] { return Cfg->EditbgImage->Text(); }, "/img/bg.jpg"},
      {"EditFont", [&] { return Cfg->EditFont->Text(); }, "Georgia"},
      {"cbDisplayTitle", [&] { return Checked(Cfg->cbDisplayTitle); }, "ticked"},
      {"cbLastUpdate", [&] { return Checked(Cfg->cbLastUpdate); }, "clear"},
      {"cbBorderColor", [&] { return Checked(Cfg->cbBorderColor); }, "ticked"},
      {"cbColumnWidth", [&] { return Checked(Cfg->cbColumnWidth); }, "clear"},
      {"cbRowHeight", [&] { return Checked(Cfg->cbRowHeight); }, "ticked"},
      {"cbNoteDivider", [&] { return Cfg->cbNoteDivider->Text(); }, "<HR>"},
      {"EditTitle", [&] { return Cfg->EditTitle->Text(); }, "Club <b>days</b>"},
      {"EditDescription", [&] { return Cfg->EditDescription->Text(); }, "What is on"},
      {"EditReplyTo", [&] { return Cfg->EditReplyTo->Text(); }, "club@example.org"},
      {"EditAuthor", [&] { return Cfg->EditAuthor->Text(); }, "Mira"},
      {"cbAddMonthToTitle", [&] { return Checked(Cfg->cbAddMonthToTitle); }, "clear"},
      {"sgKeywords row 1", [&] { return Cell(Cfg->sgKeywords, 1, 1); }, ""},
      {"sgKeywords row 2", [&] { return Cell(Cfg->sgKeywords, 1, 2); }, "sailing"},
      {"sgKeywords row 3", [&] { return Cell(Cfg->sgKeywords, 1, 3); }, "club"},
      {"rgHTML", [&] { return Item(Cfg->rgHTML); }, "2"},
      {"EditHeaderfile", [&] { return Cfg->EditHeaderfile->Text(); }, "head.html"},
      {"EditFooterfile", [&] { return Cfg->EditFooterfile->Text(); }, "foot.html"},
  };
  // Each row is checked with EXPECT rather than ASSERT, so every mismatching control is reported
  // in one run, each under its own label.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.control);
    EXPECT_EQ(row.shown(), row.expected);
  }
  // The language was loaded at once, the main window relabelled with it.
  EXPECT_EQ(DayNames[0].str(), "Sonntag");
  // The main window's Configure caption comes from the language file's formMain.ButtonCfg line, so
  // relabelling happened during the opening.
  EXPECT_EQ(FromQt(FormMain->ButtonCfg->text()), "Einstellungen");
  // The first opening shows the "Meta tags" page.
  EXPECT_EQ(Cfg->PageControlConfiguration->currentWidget(), Cfg->TabSheetMeta);
}

// Stored values with no matching item show the last item, and OK then stores that item's index.
// For example, a start week of 9 or 255 shows item 6 and is stored as 6; HTML option 7 or 3 shows
// item 2; any extension other than exactly ".htm", capitals included, shows item 1 and is stored
// as ".html".
TEST_F(FormCfgSettingsTest, ChoicesBeyondTheItemsAndOtherExtensionsShowTheLastItem) {
  const struct {
    const char* name;
    const char* extension;
    uint8_t startWeek;
    uint8_t htmlOption;
    int extensionItem;
    int weekItem;
    int htmlItem;
    const char* storedExtension;
  } cases[] = {
      {"exactly .htm", ".htm", 0, 0, 0, 0, 0, ".htm"},
      {"the default", ".html", 6, 0, 1, 6, 0, ".html"},
      {"a number", "1", 9, 7, 1, 6, 2, ".html"},
      {"capitals", ".HTM", 255, 3, 1, 6, 2, ".html"},
  };
  // OK closes the window at the end of each case, so the next OpenWindow opens it afresh and
  // refills every control from the changed settings.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings.FILEEXTENSION = c.extension;
    Settings.STARTWEEK = c.startWeek;
    Settings.HTMLOPTION = c.htmlOption;
    OpenWindow();
    EXPECT_EQ(Cfg->rgFilenameExtension->ItemIndex(), c.extensionItem);
    EXPECT_EQ(Cfg->rgStartweek->ItemIndex(), c.weekItem);
    EXPECT_EQ(Cfg->rgHTML->ItemIndex(), c.htmlItem);
    // OK stores what the groups show, not what was stored, which is why the out-of-range values do
    // not survive.
    Cfg->ButtonOk->click();
    ASSERT_FALSE(Cfg->isVisible());
    EXPECT_EQ(Settings.FILEEXTENSION.str(), c.storedExtension);
    EXPECT_EQ(Settings.STARTWEEK, c.weekItem);
    EXPECT_EQ(Settings.HTMLOPTION, c.htmlItem);
  }
}

// Opening splits KEYWORDS at each comma into rows of column 1; OK joins the non-empty rows, each
// preceded by a comma. Traced: "sailing,club" gives rows "sailing" and "club" and is stored as
// ",sailing,club"; ",a,,b" keeps its empty row in the grid but stores ",a,b"; spaces around words
// are kept.
TEST_F(FormCfgSettingsTest, KeywordsSplitAtCommasIntoRowsAndJoinWithALeadingComma) {
  const struct {
    const char* keywords;
    std::vector<std::string> rows;  // the first rows; the others are empty
    const char* stored;
  } cases[] = {
      {",sailing,club", {"", "sailing", "club"}, ",sailing,club"},
      {"sailing,club", {"sailing", "club"}, ",sailing,club"},
      {",a,,b", {"", "a", "", "b"}, ",a,b"},
      {" a , b", {" a ", " b"}, ", a , b"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keywords);
    Settings.KEYWORDS = c.keywords;
    OpenWindow();
    // Rows run from 1 to KeywordRows; i is the zero-based index into the expected rows, and any
    // row past them must be empty.
    for (int k = 1; k <= TFormCfg::KeywordRows; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 1);
      EXPECT_EQ(Cell(Cfg->sgKeywords, 1, k), i < c.rows.size() ? c.rows[i] : "") << "row " << k;
    }
    // OK closes the window, so the next case's OpenWindow refills the grid from the new KEYWORDS.
    Cfg->ButtonOk->click();
    EXPECT_EQ(Settings.KEYWORDS.str(), c.stored);
  }

  // Keywords that would fall below the 50th row are not shown, nor kept by OK.
  std::string many;
  // Builds ",k1" to ",k52": nine of 3 characters and forty-three of 4, 199 characters in all, so
  // the cut to 255 below leaves it whole.
  for (int k = 1; k <= 52; ++k) many += ",k" + std::to_string(k);
  // The leading comma leaves row 1 empty and puts k1 in row 2, so row 50 holds k49 and k50 to k52
  // have no row.
  Settings.KEYWORDS = many.substr(0, 255);
  OpenWindow();
  EXPECT_EQ(Cell(Cfg->sgKeywords, 1, 1), "");
  EXPECT_EQ(Cell(Cfg->sgKeywords, 1, 50), "k49");
  // Ten characters in each of the 50 rows: joined with a comma before each, that is 50 times 11,
  // 550 characters, more than the field takes.
  for (int k = 1; k <= TFormCfg::KeywordRows; ++k) Cfg->sgKeywords->SetCells(1, k, QString(10, QChar('w')));
  Cfg->ButtonOk->click();
  EXPECT_EQ(Settings.KEYWORDS.size(), 255u);  // 50 times 11 characters, cut
}

// Each control is set away from its stored value, then OK must store each one cut to its field's
// width, keep every field no control touches, and write a settings file that reads back to the
// same record.
TEST_F(FormCfgSettingsTest, OkStoresEveryControlWithItsCutAndWritesTheSettingsFile) {
  OpenWindow();
  // The test's own folder exists, so OK asks nothing about the output path.
  Cfg->EditPath->SetText(Folder());
  Choose(Cfg->rgStartyear, 1);
  Choose(Cfg->rgHTMLfilename, 2);
  Choose(Cfg->rgFilenameExtension, 0);
  Choose(Cfg->rgStartweek, 1);
  Cfg->cbAllowLink->setChecked(false);
  Cfg->DateTimePickerSelectStart->setDate(QDate(2005, 7, 19));
  Cfg->DateTimePickerPurge->setDate(QDate(2004, 2, 29));
  Cfg->EditFTPUsername->SetText("anna");
  Cfg->EditFTPhost->SetText("ftp.example.org");
  // Letters in the port box are stored as typed.
  Cfg->EditFTPport->SetText("abc");
  Cfg->EditFTPpath->SetText("www");
  Cfg->EditLanguage->SetText("");
  Choose(Cfg->rgAlignTable, 0);
  Choose(Cfg->rgAlignDate, 2);
  Choose(Cfg->rgMonthLinks, 0);
  Choose(Cfg->rgYearLabel, 2);
  Choose(Cfg->rgMonthLabel, 0);
  // Seven characters where the field holds five: stored as "H1234".
  Cfg->cbHeadingYear->SetText("H123456");
  Cfg->cbHeadingMonth->SetText("H2");
  Cfg->cbHeadingDay->SetText("H3");
  Cfg->EditStyleSheet->SetText("s.css");
  // The border field holds two characters, so "100" becomes "10"; the width field holds three, so
  // "1234" becomes "123".
  Cfg->SpinEditBorderWidth->SetText("100");
  Cfg->SpinEditWidth->SetText("1234");
  Cfg->EditbgImage->SetText("bg.png");
  Cfg->EditFont->SetText("Arial");
  Cfg->cbLastUpdate->setChecked(false);
  Cfg->cbDisplayTitle->setChecked(true);
  Cfg->cbBorderColor->setChecked(true);
  Cfg->cbColumnWidth->setChecked(true);
  Cfg->cbRowHeight->setChecked(true);
  // Twelve characters cut to the field's eight: "<BR><BR>".
  Cfg->cbNoteDivider->SetText("<BR><BR><BR>");
  Cfg->EditTitle->SetText("T");
  Cfg->EditDescription->SetText("D");
  Cfg->EditReplyTo->SetText("R");
  Cfg->EditAuthor->SetText("A");
  Cfg->cbAddMonthToTitle->setChecked(false);
  // Rows 1 and 3 filled with row 2 left empty: the join skips the empty row and stores ",one,two".
  Cfg->sgKeywords->SetCells(1, 1, "one");
  Cfg->sgKeywords->SetCells(1, 3, "two");
  Choose(Cfg->rgHTML, 2);
  Cfg->EditHeaderfile->SetText("h.html");
  Cfg->EditFooterfile->SetText("f.html");
  // A copy taken before OK, so expected starts from every field the window leaves alone, such as
  // the colours, and lists only the changed ones.
  const TCalendarSettings before = Settings;

  Cfg->ButtonOk->click();
  // As in the opening test, front() is reached only when a dialog was shown.
  EXPECT_TRUE(answers.Shown.empty()) << answers.Shown.front().Text;
  EXPECT_FALSE(Cfg->isVisible());

  TCalendarSettings expected = before;
  expected.PURGEYEAR = 2004;
  expected.PURGEMONTH = 2;
  expected.PURGEDAY = 29;
  expected.HTMLPATH = Folder();
  expected.STARTYEAR = 1;
  expected.HTMLFILENAME = 2;
  expected.FILEEXTENSION = ".htm";
  expected.STARTWEEK = 1;
  expected.ALLOWLINK = false;
  expected.SELECTEDSTARTMONTH = 7;
  expected.SELECTEDSTARTYEAR = 2005;
  expected.FTPUSER = "anna";
  expected.FTPHOST = "ftp.example.org";
  expected.FTPPORT = "abc";  // no number check
  // "www" was typed without a trailing slash; OK appends one.
  expected.FTPREMOTEDIR = "www/";
  expected.LANGUAGESELECTED = "";
  expected.ALIGNTABLE = 0;
  expected.ALIGNDATE = 2;
  expected.MONTHLINKS = 0;
  expected.YEARLABEL = 2;
  expected.MONTHLABEL = 0;
  expected.HEADINGTAGYEAR = "H1234";
  expected.HEADINGTAGMONTH = "H2";
  expected.HEADINGTAGDAY = "H3";
  expected.STYLESHEET = "s.css";
  expected.BORDER = "10";
  expected.WIDTH = "123";
  expected.BACKGROUNDIMAGE = "bg.png";
  expected.FONTFACE = "Arial";
  expected.LASTUPDATE = false;
  expected.DISPLAYWEBPAGETITLE = true;
  expected.USEBORDERCOLOR = true;
  expected.COLUMNWIDTH = true;
  expected.ROWHEIGHT = true;
  expected.NOTEDIVIDER = "<BR><BR>";
  expected.TITLE = "T";
  expected.DESCRIPTION = "D";
  expected.REPLYTO = "R";
  expected.AUTHOR = "A";
  expected.ADDMONTHTOTITLE = false;
  expected.KEYWORDS = ",one,two";
  expected.HTMLOPTION = 2;
  expected.HEADERFILE = "h.html";
  expected.FOOTERFILE = "f.html";
  // Compares the whole record at once, so a field changed by mistake fails here too.
  EXPECT_TRUE(Settings == expected);
  // OK hands the new start of week to the main window's month grid.
  EXPECT_EQ(FormMain->Calendar1->StartOfWeek(), 1);

  // The file holds what Settings holds: read back, it gives the same record.
  const std::string file = ReadBytes(Path("calendars/default calendar.cfg"));
  // Lines end in CR LF, so a match that starts with "\r\n" can only be a whole line that begins
  // with this key, never the end of another key.
  EXPECT_NE(file.find("\r\nFTPREMOTEDIR=www/\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nKEYWORDS=,one,two\r\n"), std::string::npos);
  // Reads the file written by OK back into Settings; equality again shows every field survives the
  // round trip.
  LoadConfig();
  EXPECT_TRUE(Settings == expected);
}

// OK appends "/" to the remote folder unless it already ends with one or the field is full.
// Traced: "" becomes "/", "pub" becomes "pub/", 127 characters become 128 with the slash, while
// 128 characters are stored as typed because the field holds no more.
TEST_F(FormCfgSettingsTest, TheRemoteFolderEndsWithASlashWhereItHasRoom) {
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"", "/"},
      {"pub", "pub/"},
      {"pub/", "pub/"},
      {"/", "/"},
      {std::string(127, 'a'), std::string(127, 'a') + "/"},
      {std::string(128, 'a'), std::string(128, 'a')},
  };
  // Each case opens the window again, because OK closed it in the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenWindow();
    Cfg->EditFTPpath->SetText(c.typed);
    Cfg->ButtonOk->click();
    EXPECT_EQ(Settings.FTPREMOTEDIR.str(), c.stored);
  }
}

// OK appends "/" to an output path that has no separator at its end, in the box and in HTMLPATH,
// except where the setting's width leaves no room.
TEST_F(FormCfgSettingsTest, TheOutputPathGetsItsSeparatorInTheBoxAndInTheSetting) {
  std::filesystem::create_directory(Path("out"));
  OpenWindow();
  Cfg->EditPath->SetText(Path("out"));
  Cfg->ButtonOk->click();
  EXPECT_TRUE(answers.Shown.empty());  // an existing folder asks nothing
  EXPECT_EQ(Cfg->EditPath->Text(), Path("out/"));
  EXPECT_EQ(Settings.HTMLPATH.str(), Path("out/"));

  // A path of the setting's full width shows its separator in the box only.
  const std::string longName = Folder() + std::string(128 - Folder().size(), 'x');
  ASSERT_EQ(longName.size(), 128u);
  std::filesystem::create_directory(longName);
  OpenWindow();
  Cfg->EditPath->SetText(longName);
  // The box takes all 128 characters, so the slash seen after OK is added by OK itself.
  EXPECT_EQ(Cfg->EditPath->Text(), longName);
  Cfg->ButtonOk->click();
  EXPECT_TRUE(answers.Shown.empty());
  // The box shows 129 characters, while the setting keeps the 128 it can hold, without the slash.
  EXPECT_EQ(Cfg->EditPath->Text(), longName + "/");
  EXPECT_EQ(Settings.HTMLPATH.str(), longName);

  // A stored path with "\" separators keeps them.
  OpenWindow();
  // Reopened, the box shows the stored value, so the slash added to the box before is gone.
  EXPECT_EQ(Cfg->EditPath->Text(), longName);
  // A trailing backslash counts as a separator here: OK stores the path as typed, with no "/"
  // added and no question shown.
  Cfg->EditPath->SetText(Folder() + "out\\");
  Cfg->ButtonOk->click();
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(Settings.HTMLPATH.str(), Folder() + "out\\");
}

// A missing output folder is asked about; No keeps the window open, Yes makes the whole path and
// lets OK go on. OK has already stored the purge date and put the separator in the box when it
// asks, while later fields such as the title wait for the answer.
TEST_F(FormCfgSettingsTest, AMissingOutputFolderIsCreatedOnlyAfterYes) {
  const std::string cfgBefore = ReadBytes(Path("calendars/default calendar.cfg"));
  const std::string missing = Path("pages/2003");
  // The path in the question already ends with "/", because the separator is added before the
  // check.
  const std::string question =
      "The path \"" + missing + "/\" does not exist. Would you like to create this directory?";

  // No: the window stays open, the box already ends with the separator, the
  // purge date is already taken, and nothing is written.
  OpenWindow();
  Cfg->EditPath->SetText(missing);
  Cfg->DateTimePickerPurge->setDate(QDate(2001, 6, 15));
  Cfg->EditTitle->SetText("not yet");
  Cfg->ButtonOk->click();
  // Texts lists the shown dialogs of one kind; this one is the only Yes/No dialog, and the answer
  // given left the window open.
  EXPECT_EQ(answers.Texts(TDialogKind::YesNo), std::vector<std::string>{question});
  EXPECT_TRUE(Cfg->isVisible());
  EXPECT_EQ(Cfg->EditPath->Text(), missing + "/");
  EXPECT_EQ(Settings.PURGEYEAR, 2001);
  EXPECT_EQ(Settings.PURGEMONTH, 6);
  EXPECT_EQ(Settings.PURGEDAY, 15);
  // "Calendar" is the default title, so the title typed before this OK was not yet stored.
  EXPECT_EQ(Settings.TITLE.str(), "Calendar");
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar.cfg")), cfgBefore);

  // Yes: the folder and its parent are made, and OK goes on.
  answers.Shown.clear();
  // From here every Yes/No question is answered Yes.
  answers.AnswerYesNo = [](const std::string&) { return true; };
  // The window is still open from the answered No, so this second OK runs on the same controls,
  // with the box already ending in "/".
  Cfg->ButtonOk->click();
  EXPECT_EQ(answers.Texts(TDialogKind::YesNo), std::vector<std::string>{question});
  EXPECT_EQ(answers.Texts(TDialogKind::Information), std::vector<std::string>{"New directory created"});
  EXPECT_TRUE(std::filesystem::is_directory(missing));
  EXPECT_FALSE(Cfg->isVisible());
  EXPECT_EQ(Settings.HTMLPATH.str(), missing + "/");
  EXPECT_EQ(Settings.TITLE.str(), "not yet");

  // A folder that cannot be made: the warning, and the window stays open.
  WriteBytes(Path("plain"), "a file");
  answers.Shown.clear();
  OpenWindow();
  Cfg->EditPath->SetText(Path("plain/sub"));
  Cfg->ButtonOk->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Warning), std::vector<std::string>{"Cannot create directory. Check syntax"});
  EXPECT_TRUE(answers.Texts(TDialogKind::Information).empty());
  EXPECT_TRUE(Cfg->isVisible());
  // HTMLPATH still holds the value stored by the previous successful OK.
  EXPECT_EQ(Settings.HTMLPATH.str(), missing + "/");
}

// Paths typed in their boxes, named in UTF-8 as the desktop names them, are
// the folder and the files used, byte for byte: an existing folder asks
// nothing, a missing one is asked about by its name and made under that name,
// and the pages land there; external files named so are found.
TEST_F(FormCfgSettingsTest, PathsTypedInUtf8AreTheFolderAndFilesUsed) {
  const std::string there = Path("B\xC3\xBC" "cher");      // "Bücher"
  const std::string missing = there + "/Neu \xC3\xBC";    // "Neu ü"
  const std::string header = Path("Kopf \xC3\xBC.html");  // "Kopf ü.html"
  const std::string footer = Path("Fu\xC3\x9F.html");     // "Fuß.html"
  std::filesystem::create_directory(there);
  WriteBytes(header, "<html><!-- head -->\r\n");
  WriteBytes(footer, "</html>\r\n");
  // Yes to every question, so the missing folder of the second case is created.
  answers.AnswerYesNo = [](const std::string&) { return true; };
  // Empties the box and enters the path through TypeText, unlike the SetText used in the other
  // tests, so the box is changed as by typing.
  const auto type = [](TEdit* box, const std::string& path) {
    box->clear();
    TypeText(box, QString::fromUtf8(path));
  };
  const struct {
    const char* name;
    std::string folder;
    std::vector<std::string> questions;
  } cases[] = {
      {"existing", there, {}},
      {"missing", missing,
       {"The path \"" + Path("B\xFC" "cher/Neu \xFC/") + "\" does not exist. Would you like to create this directory?"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answers.Shown.clear();
    OpenWindow();
    type(Cfg->EditPath, c.folder);
    // Option 1 with both file boxes filled makes OK check that both files exist, and makes the
    // written page start with the header file's content.
    Choose(Cfg->rgHTML, 1);
    type(Cfg->EditHeaderfile, header);
    type(Cfg->EditFooterfile, footer);
    Cfg->ButtonOk->click();
    EXPECT_EQ(answers.Texts(TDialogKind::YesNo), c.questions);
    // No plain message shown means neither file was reported missing: both were found under the
    // bytes typed.
    EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{});
    EXPECT_FALSE(Cfg->isVisible());
    // text() is the box's QString, compared with the UTF-8 decoding of the expected folder plus
    // its added "/".
    EXPECT_EQ(Cfg->EditPath->text(), QString::fromUtf8(c.folder + "/"));
    EXPECT_EQ(Settings.HTMLPATH.str(), c.folder + "/");
    EXPECT_EQ(Settings.HEADERFILE.str(), header);
    EXPECT_EQ(Settings.FOOTERFILE.str(), footer);
    const std::string cfg = ReadBytes(Path("calendars/default calendar.cfg"));
    EXPECT_NE(cfg.find("\r\nHTMLPATH=" + c.folder + "/\r\n"), std::string::npos);
    EXPECT_NE(cfg.find("\r\nHEADERFILE=" + header + "\r\n"), std::string::npos);
    // A write run uses the new settings: the year page lands in the chosen folder and starts with
    // the header file.
    FormMain->ButtonWrite->click();
    EXPECT_TRUE(answers.Texts(TDialogKind::Error).empty());
    EXPECT_TRUE(ReadBytes(c.folder + "/calendar.html").starts_with("<html><!-- head -->"));
  }
  // No folder of another name was made.
  std::vector<std::string> folders;
  // Collects every folder under the existing one; only the folder created in the missing case may
  // be there.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(there)) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  EXPECT_EQ(folders, std::vector<std::string>{missing});
  // No folder under the other spelling of the same name was made beside it.
  EXPECT_FALSE(std::filesystem::exists(Path("B\xFC" "cher")));
}

// Paths stored by an earlier version, named in Latin-1, keep working: the
// boxes show them, and OK writes them back byte for byte unless the user
// changes them.
TEST_F(FormCfgSettingsTest, PathsStoredInLatin1AreWrittenBackUnchangedUntilTheUserChangesThem) {
  const std::string stored = Path("Alt\xFC/");         // "Altü/" in Latin-1
  const std::string header = Path("Kopf \xFC.html");  // "Kopf ü.html" in Latin-1
  std::filesystem::create_directory(stored);
  WriteBytes(header, "<html><!-- old head -->\r\n");
  WriteBytes(Path("foot.html"), "</html>\r\n");
  // Set directly in Settings, bypassing the settings file, so the stored bytes are exactly these.
  Settings.HTMLPATH = stored;
  Settings.HTMLOPTION = 1;
  Settings.HEADERFILE = header;
  Settings.FOOTERFILE = Path("foot.html");
  OpenWindow();
  // Cleared after the opening, so only what OK shows is counted below.
  answers.Shown.clear();
  // The box shows the stored bytes decoded for display, not as they are stored.
  EXPECT_EQ(Cfg->EditPath->text(), QString::fromUtf8(Path("Altü/")));
  EXPECT_EQ(Cfg->EditHeaderfile->text(), QString::fromUtf8(Path("Kopf ü.html")));
  Cfg->ButtonOk->click();
  // OK asks nothing, so the folder was checked under its stored bytes, which exist.
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(Settings.HTMLPATH.str(), stored);
  EXPECT_EQ(Settings.HEADERFILE.str(), header);
  const std::string cfg = ReadBytes(Path("calendars/default calendar.cfg"));
  EXPECT_NE(cfg.find("\r\nHTMLPATH=" + stored + "\r\n"), std::string::npos);
  EXPECT_NE(cfg.find("\r\nHEADERFILE=" + header + "\r\n"), std::string::npos);
  FormMain->ButtonWrite->click();
  // The write run finds the folder and the header file under the stored bytes.
  EXPECT_TRUE(ReadBytes(stored + "calendar.html").starts_with("<html><!-- old head -->"));

  // Changed by the user, the box names the folder of its text, in UTF-8.
  answers.AnswerYesNo = [](const std::string&) { return true; };
  OpenWindow();
  // Moves the cursor to the end without selecting, so the typed "neu" is appended to the shown
  // text.
  Cfg->EditPath->end(false);
  TypeText(Cfg->EditPath, QString::fromUtf8("neu"));
  // Option 0 needs no header or footer file, so OK checks neither here.
  Choose(Cfg->rgHTML, 0);
  Cfg->ButtonOk->click();
  // After the edit, the whole path, including the part that was stored before, is taken from the
  // box's text in UTF-8, and OK appends the separator.
  EXPECT_EQ(Settings.HTMLPATH.str(), Path("Alt\xC3\xBC/neu/"));
  EXPECT_TRUE(std::filesystem::is_directory(Path("Alt\xC3\xBC/neu")));
}

// A blank output path stops OK with one plain message and the window left open. The purge date is
// stored before that check, so it is kept even though nothing else is.
TEST_F(FormCfgSettingsTest, ABlankOutputPathStopsOkAfterThePurgeDate) {
  OpenWindow();
  Cfg->EditPath->SetText("");
  Cfg->DateTimePickerPurge->setDate(QDate(1999, 12, 31));
  Cfg->ButtonOk->click();
  ASSERT_EQ(answers.Shown.size(), 1u);
  // A plain dialog, shown under the application's title.
  EXPECT_EQ(answers.Shown[0].Kind, TDialogKind::Plain);
  EXPECT_EQ(answers.Shown[0].Text, "Path for HTML output cannot be blank.");
  EXPECT_EQ(answers.Shown[0].Title, "Quillmont");
  EXPECT_TRUE(Cfg->isVisible());
  EXPECT_EQ(Settings.PURGEYEAR, 1999);
  EXPECT_EQ(Settings.PURGEDAY, 31);
  // The output path keeps its earlier value, the fixture's folder.
  EXPECT_EQ(Settings.HTMLPATH.str(), Folder());
}

// With option 1, OK stops on a header or footer file that does not exist: it shows one plain
// message, sets the option box back to 0 and writes no file. Fields stored earlier in OK, such as
// the option itself and the title, stay stored.
TEST_F(FormCfgSettingsTest, ExternalFilesMustExistBeforeAnythingIsSaved) {
  WriteBytes(Path("head.html"), "<p>head</p>");
  const std::string cfgBefore = ReadBytes(Path("calendars/default calendar.cfg"));
  OpenWindow();
  Choose(Cfg->rgHTML, 1);
  Cfg->EditHeaderfile->SetText("head.html");
  Cfg->EditFooterfile->SetText("missing.html");
  Cfg->EditTitle->SetText("taken");
  Cfg->ButtonOk->click();
  // The header file exists, so only the footer is reported.
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"Footer file specified does not exist."});
  EXPECT_EQ(Cfg->rgHTML->ItemIndex(), 0);
  // The option was taken before the file check, so Settings holds 1 although the box now shows 0.
  EXPECT_EQ(Settings.HTMLOPTION, 1);  // until the next OK
  EXPECT_EQ(Settings.TITLE.str(), "taken");
  EXPECT_TRUE(Cfg->isVisible());
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar.cfg")), cfgBefore);
  // No snippet file was written: the file check comes before the saves.
  EXPECT_FALSE(std::filesystem::exists(Path("dayquill.header")));

  // A missing header file is told first; a folder is no file.
  std::filesystem::create_directory(Path("folder.html"));
  answers.Shown.clear();
  // Option 1 has to be chosen again, because the failed OK put the box back to 0.
  Choose(Cfg->rgHTML, 1);
  Cfg->EditHeaderfile->SetText("folder.html");
  Cfg->ButtonOk->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"Header file specified does not exist."});
  EXPECT_EQ(Cfg->rgHTML->ItemIndex(), 0);

  // The next OK takes the option from the box again.
  answers.Shown.clear();
  // The box still shows 0, so this OK skips the file check and stores option 0.
  Cfg->ButtonOk->click();
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_FALSE(Cfg->isVisible());
  EXPECT_EQ(Settings.HTMLOPTION, 0);

  // With both files there, option 1 is saved.
  WriteBytes(Path("foot.html"), "<p>foot</p>");
  OpenWindow();
  Choose(Cfg->rgHTML, 1);
  Cfg->EditHeaderfile->SetText("head.html");
  Cfg->EditFooterfile->SetText("foot.html");
  Cfg->ButtonOk->click();
  EXPECT_FALSE(Cfg->isVisible());
  EXPECT_EQ(Settings.HTMLOPTION, 1);
}

// OK saves the header and footer snippets, then the recurring entries, then the settings file, and
// stops at the first save that fails with one error and the window left open. A folder placed at a
// file's path is what makes a save fail.
TEST_F(FormCfgSettingsTest, OkSavesTheSnippetsThenTheRecurringEntriesThenTheSettings) {
  const std::string rcr = Path("calendars/default calendar.rcr");
  const std::string cfg = Path("calendars/default calendar.cfg");
  const std::string cfgBefore = ReadBytes(cfg);
  OpenWindow();
  Cfg->MemoHeader->setPlainText("<p>top</p>\n<hr>");
  Cfg->MemoFooter->setPlainText("<p>end</p>\n");
  Cfg->sgRecurring->SetCells(1, 1, "12");
  Cfg->sgRecurring->SetCells(2, 1, "25");
  Cfg->sgRecurring->SetCells(3, 1, "Christmas");
  Cfg->EditTitle->SetText("Saved");

  // The header snippet file cannot be written: nothing after it is.
  std::filesystem::create_directory(Path("dayquill.header"));
  Cfg->ButtonOk->click();
  ASSERT_EQ(answers.Texts(TDialogKind::Error).size(), 1u);
  EXPECT_TRUE(Cfg->isVisible());
  EXPECT_EQ(Settings.TITLE.str(), "Saved");  // taken before the saves
  EXPECT_FALSE(std::filesystem::exists(Path("dayquill.footer")));
  // The recurring entries file is still empty: nothing after the header was saved.
  EXPECT_EQ(ReadBytes(rcr), "");
  EXPECT_EQ(ReadBytes(cfg), cfgBefore);

  // The recurring entries file cannot be written: the snippets are saved,
  // the settings are not.
  std::filesystem::remove(Path("dayquill.header"));
  std::filesystem::remove(rcr);
  std::filesystem::create_directory(rcr);
  answers.Shown.clear();
  Cfg->ButtonOk->click();
  ASSERT_EQ(answers.Texts(TDialogKind::Error).size(), 1u);
  EXPECT_TRUE(Cfg->isVisible());
  // Each "\n" of a memo is written as "\r\n"; no line break is added at the end.
  EXPECT_EQ(ReadBytes(Path("dayquill.header")), "<p>top</p>\r\n<hr>");
  EXPECT_EQ(ReadBytes(Path("dayquill.footer")), "<p>end</p>\r\n");
  EXPECT_EQ(ReadBytes(cfg), cfgBefore);

  // Everything writable: all three, and the window closes.
  std::filesystem::remove(rcr);
  answers.Shown.clear();
  Cfg->ButtonOk->click();
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_FALSE(Cfg->isVisible());
  // One line per entry, each field in double quotes, separated by commas without spaces, ending in
  // CR LF.
  EXPECT_EQ(ReadBytes(rcr), "\"12\",\"25\",\"Christmas\"\r\n");
  EXPECT_NE(ReadBytes(cfg).find("\r\nTITLE=Saved\r\n"), std::string::npos);
}

// Cancel closes the window, enables the calendar selector again on the same calendar, and leaves
// Settings, the month grid and the fixture's Snapshot as they were.
TEST_F(FormCfgSettingsTest, CancelTakesNothingAndGivesTheSelectorBack) {
  const auto before = Snapshot();
  const TCalendarSettings settingsBefore = Settings;
  OpenWindow();
  // While the window is open, the selector is disabled but the main window itself stays enabled.
  EXPECT_FALSE(FormMain->cbSelectCalendar->isEnabled());
  EXPECT_TRUE(FormMain->isEnabled());
  Cfg->EditTitle->SetText("dropped");
  Cfg->DateTimePickerPurge->setDate(QDate(2010, 1, 1));
  Choose(Cfg->rgStartweek, 5);
  Cfg->ButtonCancel->click();
  EXPECT_FALSE(Cfg->isVisible());
  EXPECT_TRUE(FormMain->cbSelectCalendar->isEnabled());
  EXPECT_EQ(FormMain->cbSelectCalendar->Text(), "default calendar");
  EXPECT_TRUE(Settings == settingsBefore);
  // The start of week chosen before Cancel never reached the month grid.
  EXPECT_EQ(FormMain->Calendar1->StartOfWeek(), 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(answers.Shown.empty());

  // The next opening shows the settings again, not the dropped edits.
  OpenWindow();
  // Reopening refills the controls from Settings, so the dropped title and start week are gone.
  EXPECT_EQ(Cfg->EditTitle->Text(), "Calendar");
  EXPECT_EQ(Cfg->rgStartweek->ItemIndex(), 0);
}

TEST_F(FormCfgSettingsTest, OkSetsTheMonthGridsWeekStartAndGivesTheSelectorBack) {
  OpenWindow();
  EXPECT_FALSE(FormMain->cbSelectCalendar->isEnabled());
  Choose(Cfg->rgStartweek, 4);
  Cfg->ButtonOk->click();
  EXPECT_EQ(FormMain->Calendar1->StartOfWeek(), 4);
  EXPECT_EQ(Settings.STARTWEEK, 4);
  EXPECT_TRUE(FormMain->cbSelectCalendar->isEnabled());
  EXPECT_EQ(FormMain->cbSelectCalendar->Text(), "default calendar");
  EXPECT_EQ(FromQt(FormMain->windowTitle()), "Norvell Software - Quillmont");  // no switch ran
}

// A failing step of the opening is told, and the controls after it are still
// filled: left as they were, OK would store what the window never showed.
TEST_F(FormCfgSettingsTest, AnInvalidDateIsToldAndEveryOtherControlIsFilled) {
  // Opened and cancelled once, so the window exists and holds filled controls before the failing
  // opening.
  OpenWindow();
  Cfg->ButtonCancel->click();
  // A value the next opening must overwrite; if it were still there, that step would have been
  // skipped.
  Cfg->EditFTPhost->SetText("left as it was");
  // Month 0 is no date, so the opening's start date step fails.
  Settings.SELECTEDSTARTMONTH = 0;
  Settings.SELECTEDSTARTYEAR = 2004;
  Settings.STARTWEEK = 5;
  Settings.FTPHOST = "shown";
  FormMain->ButtonCfg->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"Invalid argument to date encode"});
  EXPECT_TRUE(Cfg->isVisible());
  EXPECT_EQ(FromQt(Cfg->windowTitle()), "Configuration settings for default calendar calendar.");
  EXPECT_EQ(Cfg->rgStartweek->ItemIndex(), 5);
  EXPECT_EQ(Cfg->EditFTPhost->Text(), "shown");
  // The nearest date is shown; OK keeps the stored month while no date is picked.
  EXPECT_EQ(DateText(Cfg->DateTimePickerSelectStart), "2004-01-01");
  Cfg->ButtonOk->click();
  EXPECT_FALSE(Cfg->isVisible());
  // The picker was not changed, so OK writes the stored month 0 and year 2004 back.
  EXPECT_EQ(Settings.SELECTEDSTARTMONTH, 0);
  EXPECT_EQ(Settings.SELECTEDSTARTYEAR, 2004);

  // An invalid purge date: the same, and the start month that is no date is
  // told again.
  answers.Shown.clear();
  // 30 February makes the purge date step fail as well, and the start month is still 0 from
  // before.
  Settings.PURGEMONTH = 2;
  Settings.PURGEDAY = 30;
  Settings.STARTWEEK = 2;
  FormMain->ButtonCfg->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Error),
            (std::vector<std::string>{"Invalid argument to date encode", "Invalid argument to date encode"}));
  EXPECT_EQ(Cfg->rgStartweek->ItemIndex(), 2);
  // The purge picker shows the last day of February in its year.
  EXPECT_EQ(DateText(Cfg->DateTimePickerPurge), "2000-02-29");  // a leap year
  // A date the user picks is taken, even the one the picker showed.
  Cfg->DateTimePickerPurge->setDate(QDate(2001, 3, 1));
  // The picker shows 2004-01-01 already, so it is moved away and back: setting a date equal to the
  // shown one would not change it.
  Cfg->DateTimePickerSelectStart->setDate(QDate(2005, 1, 1));
  Cfg->DateTimePickerSelectStart->setDate(QDate(2004, 1, 1));
  Cfg->ButtonOk->click();
  EXPECT_EQ(Settings.PURGEMONTH, 3);
  EXPECT_EQ(Settings.PURGEDAY, 1);
  // The picked date is stored: month 1 instead of the month 0 that was kept while nothing was
  // picked.
  EXPECT_EQ(Settings.SELECTEDSTARTMONTH, 1);
  EXPECT_EQ(Settings.SELECTEDSTARTYEAR, 2004);
}

// A language with no language file reports "File not found" once, and the opening goes on with the
// names already in use, the remaining fields and the recurring entries file.
TEST_F(FormCfgSettingsTest, AMissingLanguageFileIsToldAndTheOpeningGoesOn) {
  WriteBytes(Path("calendars/default calendar.rcr"), "\"1\",\"1\",\"New year\"\r\n");
  Settings.LANGUAGESELECTED = "Klingon";
  Settings.TITLE = "shown";
  FormMain->ButtonCfg->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File not found"});
  // The box shows the language name as stored, although nothing was loaded for it.
  EXPECT_EQ(Cfg->EditLanguage->Text(), "Klingon");
  EXPECT_EQ(Cfg->EditSun->Text(), "Sunday");  // the names still in use
  EXPECT_EQ(Cfg->EditTitle->Text(), "shown");
  EXPECT_EQ(Cell(Cfg->sgRecurring, 3, 1), "New year");
  EXPECT_EQ(RecurringEntries[0].Description, "New year");
}

// The recurring grid has Month, Day and Description headers in row 0, 500 rows, and shows each
// entry in its own row. OK writes every row that has a description, in grid order, each field in
// double quotes.
TEST_F(FormCfgSettingsTest, TheRecurringGridShowsTheFileAndOkWritesItBackWithoutDoubleQuotes) {
  WriteBytes(Path("calendars/default calendar.rcr"),
             "\"1\",\"1\",\"New year\"\r\n\"7\", \"4\", \"Picnic\"\r\n\"May\",\"x\",\"Odd\"\r\n");
  OpenWindow();
  EXPECT_EQ(Cell(Cfg->sgRecurring, 1, 0), "Month");
  EXPECT_EQ(Cell(Cfg->sgRecurring, 2, 0), "Day");
  EXPECT_EQ(Cell(Cfg->sgRecurring, 3, 0), "Description");
  EXPECT_EQ(Cfg->sgRecurring->RowCount(), 500);
  EXPECT_EQ(Cell(Cfg->sgRecurring, 3, 1), "New year");
  EXPECT_EQ(Cell(Cfg->sgRecurring, 2, 2), "4");
  EXPECT_EQ(Cell(Cfg->sgRecurring, 1, 3), "May");

  // A double quote typed into a cell would break the file's fields.
  Cfg->sgRecurring->SetCells(3, 2, "The \"big\" picnic");
  // Moves row 3 to row 1, so the entries shift down by one and the file is written in the new
  // order.
  Cfg->sgRecurring->MoveRow(3, 1);
  // A row after an empty one is written too: only rows without description are left out.
  Cfg->sgRecurring->SetCells(1, 5, "9");
  Cfg->sgRecurring->SetCells(3, 5, "Kept");
  Cfg->ButtonOk->click();
  EXPECT_FALSE(Cfg->isVisible());
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar.rcr")),
            "\"May\",\"x\",\"Odd\"\r\n\"1\",\"1\",\"New year\"\r\n\"7\",\"4\",\"The 'big' picnic\"\r\n"
            "\"9\",\"\",\"Kept\"\r\n");
  // OK also refreshes the entries in memory: index 2 is the third row of the grid.
  EXPECT_EQ(RecurringEntries[2].Description, "The 'big' picnic");
}

// A write run while the window is open reloads the entries from their file,
// as every run does, and the grid shows them again: a line another program
// added meanwhile is in the grid, so OK writes it back instead of the grid's
// older rows over it. Rows typed and not saved go with the reload.
TEST_F(FormCfgSettingsTest, AWriteRunWhileTheWindowIsOpenShowsTheEntriesItLoaded) {
  const std::string rcr = Path("calendars/default calendar.rcr");
  WriteBytes(rcr, "\"1\",\"1\",\"New year\"\r\n");
  OpenWindow();
  // Typed into the grid's second row but not saved.
  Cfg->sgRecurring->SetCells(1, 2, "12");
  Cfg->sgRecurring->SetCells(2, 2, "24");
  Cfg->sgRecurring->SetCells(3, 2, "Typed feast");
  const std::string added = "\"1\",\"1\",\"New year\"\r\n\"12\",\"25\",\"Christmas added elsewhere\"\r\n";
  // The file changes behind the open window: a second entry is added.
  WriteBytes(rcr, added);
  // The write run reloads the entries from the file, so the page shows the added entry and not the
  // typed one.
  FormMain->ButtonWrite->click();
  ASSERT_TRUE(answers.Texts(TDialogKind::Error).empty()) << answers.Texts(TDialogKind::Error).front();
  const std::string yearPage = ReadBytes(Path("calendar.html"));
  EXPECT_NE(yearPage.find("Christmas added elsewhere"), std::string::npos);
  EXPECT_EQ(yearPage.find("Typed feast"), std::string::npos);
  // The grid was refilled from the reload: the typed row is replaced by the entry from the file.
  EXPECT_EQ(Cell(Cfg->sgRecurring, 3, 1), "New year");
  EXPECT_EQ(Cell(Cfg->sgRecurring, 1, 2), "12");
  EXPECT_EQ(Cell(Cfg->sgRecurring, 2, 2), "25");
  EXPECT_EQ(Cell(Cfg->sgRecurring, 3, 2), "Christmas added elsewhere");

  Cfg->ButtonOk->click();
  EXPECT_FALSE(Cfg->isVisible());
  // OK writes the grid's rows, which are now the file's own entries, so the file keeps its bytes.
  EXPECT_EQ(ReadBytes(rcr), added);
  // No file named after the entries file with ".kept" appended is left behind.
  EXPECT_FALSE(std::filesystem::exists(rcr + ".kept"));
  EXPECT_TRUE(answers.Texts(TDialogKind::Plain).empty());
}

// Each opening loads the snippets from the calendars folder when a snippet file is there, and
// otherwise leaves the snippet as it is. Text set in a memo becomes the snippet at once, with CR
// LF line breaks, and Cancel does not undo it.
TEST_F(FormCfgSettingsTest, SnippetsOfTheCalendarsFolderReplaceTheMemosAtEveryOpening) {
  OpenWindow();
  Cfg->MemoHeader->setPlainText("typed\nhere");
  EXPECT_EQ(HeaderSnippet, "typed\r\nhere");  // the memo is the snippet
  Cfg->ButtonCancel->click();

  // No file in the calendars folder: the snippet keeps its text.
  OpenWindow();
  // No snippet file was found, so the memo shows the text typed before Cancel.
  EXPECT_EQ(FromQt(Cfg->MemoHeader->toPlainText()), "typed\nhere");
  Cfg->ButtonCancel->click();

  // One "\n" and one lone "\r" as line breaks: both become CR LF in the snippet and "\n" in the
  // memo.
  WriteBytes(Path("calendars/dayquill.header"), "<div>\nshared\r</div>");
  OpenWindow();
  EXPECT_EQ(HeaderSnippet, "<div>\r\nshared\r\n</div>");
  EXPECT_EQ(FromQt(Cfg->MemoHeader->toPlainText()), "<div>\nshared\n</div>");
  // No footer file in the calendars folder, so the footer snippet keeps its empty text.
  EXPECT_EQ(FooterSnippet, "");
  Cfg->ButtonOk->click();
  // OK writes the snippets into the main folder, not the calendars folder, with their CR LF
  // breaks.
  EXPECT_EQ(ReadBytes(Path("dayquill.header")), "<div>\r\nshared\r\n</div>");
  EXPECT_EQ(ReadBytes(Path("dayquill.footer")), "");
}

// Every byte of a snippet file comes back from its memo as it was after the
// user typed one character into it: 0xA0 too, which a memo's plain text gives
// back as a blank. CR LF line breaks stay; a snippet writes Ctrl-Z as it is.
TEST_F(FormCfgSettingsTest, EveryByteOfASnippetSurvivesAKeystrokeInItsMemo) {
  std::string bytes;
  // Every byte from 1 to 255, leaving out CR and LF and with a CR LF after bytes 64, 128 and 192,
  // so the text has several lines.
  for (int b = 1; b <= 0xFF; ++b) {
    if (b == '\r' || b == '\n') continue;
    bytes += static_cast<char>(b);
    if (b % 64 == 0) bytes += "\r\n";
  }
  // A last line of two 0xA0 bytes, the byte the plain text of a memo gives back as a blank.
  bytes += "\r\n\xA0\xA0\r\n";
  const struct {
    const char* file;
    // A pointer to the memo member, so one loop serves both the header and the footer.
    QPlainTextEdit* TFormCfg::*memo;
  } memos[] = {{"dayquill.header", &TFormCfg::MemoHeader}, {"dayquill.footer", &TFormCfg::MemoFooter}};
  for (const auto& m : memos) WriteBytes(Path(m.file), bytes);
  // Restart reads the snippet files from the start, and Cfg has to be fetched again afterwards, as
  // SetUp does after Start.
  Restart();
  Cfg = FormCfg.Window();
  OpenWindow();
  for (const auto& m : memos) {
    QPlainTextEdit* memo = Cfg->*m.memo;
    // One "x" typed at the start of each memo, so each snippet is rebuilt from an edit rather than
    // from the loaded file.
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClicks(memo, "x");
  }
  // The header snippet is the file's bytes with the "x" in front, with no byte changed.
  EXPECT_EQ(HeaderSnippet, "x" + bytes);
  Cfg->ButtonOk->click();
  ASSERT_FALSE(Cfg->isVisible());
  for (const auto& m : memos) {
    SCOPED_TRACE(m.file);
    const std::string written = ReadBytes(Path(m.file));
    // One byte longer than the file, for the typed "x".
    ASSERT_EQ(written.size(), bytes.size() + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Compares each byte at an offset of one, past the "x", and names the index of the first
      // mismatch.
      ASSERT_EQ(static_cast<unsigned char>(written[i + 1]), static_cast<unsigned char>(bytes[i])) << "at " << i;
    }
    EXPECT_EQ(written[0], 'x');
  }
}

// A file that exists and cannot be opened, for root too: a socket.
void MakeUnopenableFile(const std::string& osPath) {
  // Binding a Unix domain socket to the path creates the socket file there; closing the descriptor
  // leaves the file behind.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its terminating NUL must fit in sun_path, which the copy of size plus one below
  // relies on.
  ASSERT_LT(osPath.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, osPath.c_str(), osPath.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
}

using TLines = std::vector<std::pair<std::string, std::string>>;

// An opening that fails part-way, then OK: the settings file must come back
// with every value the user did not touch, and an old file's password must
// move to the credential store.
class FormCfgFailedOpeningTest : public FormCfgTest {
 protected:
  // Two entries that OK must write back byte for byte in every case.
  static constexpr const char* Recurring = "\"12\",\"25\",\"Christmas\"\r\n\"7\",\"4\",\"Picnic\"\r\n";

  // Every kind of control away from its default, as OK writes it, but for the
  // password that a file from before the credential store holds.
  TLines DistinctFile() const {
    // The duplicate NOTEPATH line and the order of the keys are part of the expected file:
    // ExpectSaved compares whole files, so this list has to match what OK writes.
    return {{"NOTEPATH", "calendars\\"},
            {"NOTEPATH", "calendars\\"},
            {"PURGEYEAR", "2003"},
            {"PURGEMONTH", "2"},
            {"PURGEDAY", "28"},
            {"HTMLPATH", Folder()},
            {"STARTYEAR", "2"},
            {"HTMLFILENAME", "2"},
            {"FILEEXTENSION", ".htm"},
            {"STARTWEEK", "3"},
            {"ADDYEAR", "TRUE"},
            {"ALLOWLINK", "FALSE"},
            {"SELECTEDSTARTMONTH", "11"},
            {"SELECTEDSTARTYEAR", "2004"},
            {"FTPUSER", "anna"},
            {"FTPHOST", "ftp.example.org"},
            {"FTPPORT", "2121"},
            {"FTPPASSWORD", "old secret"},
            {"FTPREMOTEDIR", "/www/cal/"},
            {"LANGUAGESELECTED", "Deutsch"},
            {"LANGUAGEOPTIONS", "2"},
            {"ALIGNTABLE", "2"},
            {"ALIGNDATE", "1"},
            {"MONTHLINKS", "1"},
            {"COLUMNWIDTH", "FALSE"},
            {"ROWHEIGHT", "TRUE"},
            {"YEARLABEL", "0"},
            {"MONTHLABEL", "2"},
            {"HEADINGTAGYEAR", "H2"},
            {"HEADINGTAGMONTH", "H4"},
            {"HEADINGTAGDAY", "B"},
            {"STYLESHEET", "/css/cal.css"},
            {"BORDER", "7"},
            {"WIDTH", "80"},
            {"BACKGROUNDIMAGE", "/img/bg.jpg"},
            {"FONTFACE", "Georgia"},
            {"DISPLAYWEBPAGETITLE", "TRUE"},
            {"LASTUPDATE", "FALSE"},
            {"USEBORDERCOLOR", "TRUE"},
            {"NOTEDIVIDER", "<HR>"},
            {"COLORMAINBG", "102030"},
            {"COLORMAINFG", "405060"},
            {"COLORMONTHNAMEBG", "708090"},
            {"COLORMONTHNAMEFG", "A0B0C0"},
            {"COLORDAYNAMEBG", "D0E0F0"},
            {"COLORDAYNAMEFG", "010203"},
            {"COLORBLANKCELLBG", "040506"},
            {"COLORDATESBG", "070809"},
            {"COLORDATESFG", "0A0B0C"},
            {"COLORNOTESBG", "0D0E0F"},
            {"COLORNOTESFG", "112233"},
            {"COLORBORDER", "445566"},
            {"TITLE", "Club <b>days</b>"},
            {"DESCRIPTION", "What is on"},
            {"REPLYTO", "club@example.org"},
            {"AUTHOR", "Mira"},
            {"ADDMONTHTOTITLE", "FALSE"},
            {"KEYWORDS", ",sailing,club"},
            {"HTMLOPTION", "2"},
            {"FOOTERFILE", "foot.html"},
            {"HEADERFILE", "head.html"}};
  }

  // lines with the value of each key in changes replaced.
  static TLines With(TLines lines, const TLines& changes) {
    // Replaces the value of every line with the key, so both NOTEPATH lines would change together;
    // a key with no line fails the expectation. For example, With(lines, {{"FTPPASSWORD", ""}})
    // empties the password line.
    for (const auto& [key, value] : changes) {
      bool found = false;
      for (auto& line : lines) {
        if (line.first == key) {
          line.second = value;
          found = true;
        }
      }
      EXPECT_TRUE(found) << key;
    }
    return lines;
  }

  static std::string Bytes(const TLines& lines) {
    std::string bytes;
    // One key=value line per pair, each ending in CR LF, as the settings file is written.
    for (const auto& [key, value] : lines) bytes += key + "=" + value + "\r\n";
    return bytes;
  }

  // The calendar's three files, and no password kept for it yet.
  void WriteCalendar(const std::string& calendar, const TLines& lines) {
    // An empty file named after the calendar, its settings file and its recurring entries file;
    // the stored password is then removed, so the only password is the one in the settings file.
    const std::string cfg = Path("calendars/" + calendar + ".cfg");
    WriteBytes(Path("calendars/" + calendar), "");
    WriteBytes(cfg, Bytes(lines));
    WriteBytes(Path("calendars/" + calendar + ".rcr"), Recurring);
    RemovePassword(cfg);
  }

  // OK has written lines, the recurring entries are as they were, and the
  // file's password is in the credential store, not in the process.
  void ExpectSaved(const std::string& calendar, const TLines& lines) {
    const std::string cfg = Path("calendars/" + calendar + ".cfg");
    // The file comes back with an empty FTPPASSWORD and every other line as given.
    EXPECT_EQ(ReadBytes(cfg), Bytes(With(lines, {{"FTPPASSWORD", ""}})));
    EXPECT_EQ(ReadBytes(Path("calendars/" + calendar + ".rcr")), Recurring);
    // Reset before the lookup, so the password has to come from the credential store, not from
    // anything the process still holds.
    ResetCredentialStoreForTests();
    EXPECT_EQ(LookupPassword(cfg).Password, "old secret");
  }

  // Controls of every tab that a stopped opening used to leave unfilled.
  void ExpectFilled() const {
    EXPECT_EQ(Cfg->EditFTPUsername->Text(), "anna");
    EXPECT_EQ(Cfg->EditFTPPassword->Text(), "old secret");
    EXPECT_EQ(Cfg->EditFont->Text(), "Georgia");
    EXPECT_EQ(Cfg->EditTitle->Text(), "Club <b>days</b>");
    EXPECT_EQ(Cell(Cfg->sgKeywords, 1, 3), "club");
    EXPECT_EQ(Cfg->EditHeaderfile->Text(), "head.html");
    EXPECT_EQ(Cell(Cfg->sgRecurring, 3, 2), "Picnic");
  }
};

// For each way an opening can fail, the errors are shown and the controls are still filled; OK
// after one change must write back the file with only that change. Each case writes its own
// calendar files and restarts, so cases do not share state.
TEST_F(FormCfgFailedOpeningTest, OkWritesBackEveryValueTheUserDidNotTouch) {
  const char* const badDate = "Invalid argument to date encode";
  // The snippet path in this message is written with a backslash.
  const char* const badSnippet = "Cannot open file calendars\\dayquill.header";
  const struct {
    const char* name;
    TLines file;  // the distinct file's lines replaced
    bool unreadableSnippet;
    std::vector<std::string> errors;
    std::string startShown;  // the start date picker after the opening
    std::function<void(TFormCfg*)> change;
    TLines changed;  // what the change writes
  } cases[] = {
      {"no failure", {}, false, {}, "2004-11-01",
       [](TFormCfg* cfg) { cfg->EditTitle->SetText("Changed"); }, {{"TITLE", "Changed"}}},
      {"start month 0", {{"SELECTEDSTARTMONTH", "0"}}, false, {badDate}, "2004-01-01",
       [](TFormCfg* cfg) { cfg->EditFTPhost->SetText("ftp.changed.org"); }, {{"FTPHOST", "ftp.changed.org"}}},
      {"start month 0, a start date picked", {{"SELECTEDSTARTMONTH", "0"}}, false, {badDate}, "2004-01-01",
       [](TFormCfg* cfg) { cfg->DateTimePickerSelectStart->setDate(QDate(2006, 3, 15)); },
       {{"SELECTEDSTARTMONTH", "3"}, {"SELECTEDSTARTYEAR", "2006"}}},
      {"no start date at all", {{"SELECTEDSTARTMONTH", "0"}, {"SELECTEDSTARTYEAR", "0"}}, false, {badDate},
       "0001-01-01", [](TFormCfg* cfg) { cfg->cbRowHeight->click(); }, {{"ROWHEIGHT", "FALSE"}}},
      {"start year 10000", {{"SELECTEDSTARTYEAR", "10000"}}, false, {badDate}, "9999-11-01",
       [](TFormCfg* cfg) { cfg->cbAddMonthToTitle->click(); }, {{"ADDMONTHTOTITLE", "TRUE"}}},
      {"purge date 30 February", {{"PURGEDAY", "30"}}, false, {badDate}, "2004-11-01",
       [](TFormCfg* cfg) { Choose(cfg->rgAlignTable, 0); }, {{"ALIGNTABLE", "0"}}},
      {"language without a file", {{"LANGUAGESELECTED", "Klingon"}}, false, {"File not found"}, "2004-11-01",
       [](TFormCfg* cfg) { cfg->DateTimePickerSelectStart->setDate(QDate(2006, 3, 1)); },
       {{"SELECTEDSTARTMONTH", "3"}, {"SELECTEDSTARTYEAR", "2006"}}},
      {"unreadable snippet file", {}, true, {badSnippet}, "2004-11-01",
       [](TFormCfg* cfg) { cfg->EditAuthor->SetText("Someone"); }, {{"AUTHOR", "Someone"}}},
      {"every step failing",
       {{"PURGEDAY", "30"}, {"SELECTEDSTARTMONTH", "0"}, {"LANGUAGESELECTED", "Klingon"}},
       true,
       {badDate, badDate, "File not found", badSnippet},
       "2004-01-01",
       [](TFormCfg* cfg) { cfg->sgKeywords->SetCells(1, 4, "regatta"); },
       {{"KEYWORDS", ",sailing,club,regatta"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The distinct file with this case's lines replaced.
    const TLines file = With(DistinctFile(), c.file);
    WriteCalendar("default calendar", file);
    // A socket at the header snippet's path exists but cannot be opened, so the opening's snippet
    // step fails.
    if (c.unreadableSnippet) MakeUnopenableFile(Path("calendars/dayquill.header"));
    Restart();
    Cfg = FormCfg.Window();
    // A missing language is also reported when Restart starts the program, so the list is cleared
    // before the opening is counted.
    answers.Shown.clear();  // a missing language is told at start-up too

    OpenWindow();
    EXPECT_EQ(answers.Texts(TDialogKind::Error), c.errors);
    // The only dialogs shown are the expected errors, in the order of the opening's steps.
    EXPECT_EQ(answers.Shown.size(), c.errors.size());
    ExpectFilled();
    // The purge picker shows 2003-02-28 in every case, also for 30 February: 2003 is no leap year,
    // so the nearest day is the 28th.
    EXPECT_EQ(DateText(Cfg->DateTimePickerPurge), "2003-02-28");
    EXPECT_EQ(DateText(Cfg->DateTimePickerSelectStart), c.startShown);

    answers.Shown.clear();
    c.change(Cfg);
    Cfg->ButtonOk->click();
    EXPECT_TRUE(answers.Shown.empty()) << answers.Shown.front().Text;
    EXPECT_FALSE(Cfg->isVisible());
    // Only the keys the change sets differ, so values the opening could not show, such as month 0
    // or 30 February, are written back as they were read.
    ExpectSaved("default calendar", With(file, c.changed));
    // Removes the socket, so the next case starts without it.
    std::filesystem::remove(Path("calendars/dayquill.header"));
  }
}

// The controls held another calendar's values when this one's opening failed.
TEST_F(FormCfgFailedOpeningTest, AFailedOpeningAfterAnotherCalendarsShowsThisOne) {
  // Month 0 makes this calendar's opening fail at its start date step.
  const TLines file = With(DistinctFile(), {{"SELECTEDSTARTMONTH", "0"}});
  WriteCalendar("club", file);
  Restart();
  Cfg = FormCfg.Window();
  // Taken before the club calendar's OK, to show that OK writes no file but the chosen calendar's.
  const std::string defaultBefore = ReadBytes(Path("calendars/default calendar.cfg"));
  OpenWindow();
  Cfg->ButtonCancel->click();
  // The controls now hold the default calendar's values, such as the default title, which the
  // failing opening must replace.
  EXPECT_EQ(Cfg->EditTitle->Text(), "Calendar");
  // ChooseCalendar and IndexOf come from the fixture; they select the club calendar in the main
  // window.
  ChooseCalendar(IndexOf("club"));
  ASSERT_EQ(FormMain->cbSelectCalendar->Text(), "club");

  OpenWindow();
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"Invalid argument to date encode"});
  EXPECT_EQ(FromQt(Cfg->windowTitle()), "Configuration settings for club calendar.");
  ExpectFilled();
  answers.Shown.clear();
  Cfg->EditReplyTo->SetText("new@example.org");
  Cfg->ButtonOk->click();
  EXPECT_TRUE(answers.Shown.empty()) << answers.Shown.front().Text;
  // The club calendar's file changes only in the reply-to line, and its password moved to the
  // credential store.
  ExpectSaved("club", With(file, {{"REPLYTO", "new@example.org"}}));
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar.cfg")), defaultBefore);
}

}  // namespace
