// Dayquill's start-up: the calendars folder, the default calendar's files, the
// calendar list, and what a failed step leaves.
#include "tests/desktop/dayquill_fixture.h"
#include "tests/support/specialfiles.h"

#include "data/notes.h"
#include "desktop/formaddnote.h"
#include "desktop/formcfg.h"
#include "desktop/formabout.h"
#include "desktop/formpurge.h"
#include "widgets/gauge.h"
#include "widgets/monthgrid.h"
#include "widgets/stringgrid.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <unistd.h>

#include <algorithm>

namespace {

// The default settings file, as the first start writes it for a program in folder.
std::string DefaultSettingsFile(const std::string& folder) {
  // The entries are compared in this order and with their repeats, NOTEPATH first empty and then
  // "calendars\", so the list must match the written file line for line.
  const std::vector<std::string> lines = {
      "NOTEPATH=", "NOTEPATH=calendars\\", "PURGEYEAR=2000", "PURGEMONTH=1", "PURGEDAY=1", "HTMLPATH=" + folder,
      "STARTYEAR=0", "HTMLFILENAME=0", "FILEEXTENSION=.html", "STARTWEEK=0", "ADDYEAR=FALSE", "ALLOWLINK=TRUE",
      "SELECTEDSTARTMONTH=1", "SELECTEDSTARTYEAR=1", "FTPUSER=", "FTPHOST=", "FTPPORT=21", "FTPPASSWORD=",
      "FTPREMOTEDIR=", "LANGUAGESELECTED=English", "LANGUAGEOPTIONS=0", "ALIGNTABLE=1", "ALIGNDATE=0",
      "MONTHLINKS=3", "COLUMNWIDTH=", "ROWHEIGHT=", "YEARLABEL=1", "MONTHLABEL=1", "HEADINGTAGYEAR=H1",
      "HEADINGTAGMONTH=H3", "HEADINGTAGDAY=H4", "STYLESHEET=", "BORDER=5", "WIDTH=100", "BACKGROUNDIMAGE=",
      "FONTFACE=Verdana", "DISPLAYWEBPAGETITLE=FALSE", "LASTUPDATE=TRUE", "USEBORDERCOLOR=FALSE",
      "NOTEDIVIDER=<BR><BR>", "COLORMAINBG=FFFFFF", "COLORMAINFG=000000", "COLORMONTHNAMEBG=FFFFFF",
      "COLORMONTHNAMEFG=000000", "COLORDAYNAMEBG=FFFFFF", "COLORDAYNAMEFG=000000", "COLORBLANKCELLBG=FFFFFF",
      "COLORDATESBG=FFFFFF", "COLORDATESFG=000000", "COLORNOTESBG=FFFFFF", "COLORNOTESFG=000000",
      "COLORBORDER=C0C0C0", "TITLE=Calendar", "DESCRIPTION=", "REPLYTO=webmaster", "AUTHOR=Arnvik",
      "ADDMONTHTOTITLE=TRUE", "KEYWORDS=", "HTMLOPTION=0", "FOOTERFILE=", "HEADERFILE=",
  };
  std::string bytes;
  // Each entry ends in CR LF, the last one too; "STARTWEEK=0" becomes "STARTWEEK=0\r\n".
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

class StartupTest : public DayquillTest {};

TEST_F(StartupTest, AFirstStartMakesTheDefaultCalendarAndASecondStartChangesNoFile) {
  // Start here is the first start of the test, so the files checked below are the ones it makes:
  // the notes file and the recurring-entries file with no bytes at all.
  Start();
  EXPECT_TRUE(std::filesystem::is_directory(Path("calendars")));
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar")), "");
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar.rcr")), "");
  // HTMLPATH in the expected file is Folder(), the program folder of the test, so the comparison
  // is byte for byte against what DefaultSettingsFile(Folder()) builds.
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar.cfg")), DefaultSettingsFile(Folder()));

  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), std::vector<std::string>{"default calendar"});
  EXPECT_EQ(FormMain->cbSelectCalendar->Text(), "default calendar");
  EXPECT_EQ(FormMain->GaugeUsage->Progress(), 0);
  EXPECT_EQ(FormMain->windowTitle().toStdString(), "Norvell Software - Quillmont");
  EXPECT_TRUE(FormMain->isVisible());
  // answers records every dialog shown, so an empty list means no box came up during a first
  // start.
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(ProgramDir, Folder());
  EXPECT_EQ(Settings.NOTEPATH.str(), "calendars\\");

  const QDate today = QDate::currentDate();
  // TDate takes month, day and year in that order, unlike QDate's year-first order.
  EXPECT_EQ(Today, (TDate{today.month(), today.day(), today.year()}));
  EXPECT_EQ(FormMain->Calendar1->Year(), Today.Year);
  EXPECT_EQ(FormMain->Calendar1->Month(), Today.Month);
  EXPECT_EQ(FormMain->Calendar1->Day(), Today.Day);
  // For 5 March 2002 the label is EnglishMonthNames[2] + " 5, 2002", the month index being Month -
  // 1.
  EXPECT_EQ(FormMain->LabelDate->text().toStdString(),
            EnglishMonthNames[Today.Month - 1] + " " + std::to_string(Today.Day) + ", " + std::to_string(Today.Year));
  // MonthOrder is the plain order of the months: k = 0 holds 1 and k = 11 holds 12.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(MonthOrder[k], k + 1);

  // The other four windows exist, hidden.
  for (QWidget* window : std::initializer_list<QWidget*>{FormCfg.Window(), FormAddNote.Window(), FormPurge.Window(),
                                                         FormAbout.Window()}) {
    // ASSERT ends the test before a null window would be dereferenced by isVisible.
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
  }

  // Whatever Snapshot records of the folder must be the same after the second start, so Restart
  // may rewrite none of the files made by the first.
  const auto before = Snapshot();
  Restart();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(answers.Shown.empty());
}

// Start-up stays quick: the other four windows make their controls at their
// first use, not while the main window shows its first frames.
TEST_F(StartupTest, TheOtherWindowsMakeNoControlsAtStartUp) {
  Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMain));
  // The extra 50 ms let the first frames be painted after exposure, the time in which the other
  // windows must still be unbuilt.
  QTest::qWait(50);
  // IfBuilt is asked rather than Window(), which hands back a built window each time in the first
  // test.
  EXPECT_EQ(FormCfg.IfBuilt(), nullptr);
  EXPECT_EQ(FormAddNote.IfBuilt(), nullptr);
  EXPECT_EQ(FormPurge.IfBuilt(), nullptr);
  EXPECT_EQ(FormAbout.IfBuilt(), nullptr);
}

TEST_F(StartupTest, OnlyAMissingSettingsFileIsWrittenAnew) {
  Start();
  std::string notes;
  // k % 12 and k % 28 repeat together every 84 steps, so dates repeat within a year (k = 1 and k =
  // 85 both give February 2, 2001); all 250 lines still count as used entries.
  for (int k = 1; k <= 250; ++k) notes += NoteLine(1 + k % 12, 1 + k % 28, 2001 + k / 100);
  // The windows are torn down before the files change, and Restart then reads the files written
  // here.
  DestroyWindows();
  WriteBytes(Path("calendars/default calendar"), notes);
  std::filesystem::remove(Path("calendars/default calendar.cfg"));
  // The write times show that the notes and recurring files are left alone; equal contents alone
  // would not rule out a rewrite with the same bytes.
  const auto notesTime = std::filesystem::last_write_time(Path("calendars/default calendar"));
  const auto recurringTime = std::filesystem::last_write_time(Path("calendars/default calendar.rcr"));

  Restart();
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar.cfg")), DefaultSettingsFile(Folder()));
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar")), notes);
  EXPECT_EQ(std::filesystem::last_write_time(Path("calendars/default calendar")), notesTime);
  EXPECT_EQ(std::filesystem::last_write_time(Path("calendars/default calendar.rcr")), recurringTime);
  EXPECT_EQ(FormMain->GaugeUsage->Progress(), 250);
  // 250 of the gauge's maximum of 1000 reads "25%".
  EXPECT_EQ(FormMain->GaugeUsage->text().toStdString(), "25%");
}

TEST_F(StartupTest, TheCalendarListHoldsTheNamesWithoutADotSorted) {
  for (const char* file : {"default calendar", "default calendar.cfg", "default calendar.rcr", "work", "work.cfg",
                           "work.rcr", "Alpha"}) {
    // All the files are empty; only their names matter to the list.
    WriteBytes(Path(std::string("calendars/") + file), "");
  }
  // A folder inside calendars is listed like a calendar, as "old" below shows.
  std::filesystem::create_directory(Path("calendars/old"));
  Start();
  // Names holding a dot are left out, each remaining name appears once, and "Alpha" sorts before
  // "default calendar" since the capital comes first.
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(),
            (std::vector<std::string>{"Alpha", "default calendar", "old", "work"}));
  // Listing is no switch.
  EXPECT_EQ(FormMain->windowTitle().toStdString(), MainCaption);
  // The settings file stays that of the default calendar although "Alpha" is first in the list,
  // written with a backslash as separator.
  EXPECT_EQ(CfgFile, "calendars\\default calendar.cfg");
}

TEST_F(StartupTest, AMissingLanguageFileIsReportedAndStartUpGoesOn) {
  // Only the language file is missing; the calendar files below are all present, so one "File not
  // found" box is the only error while the two notes and STARTWEEK=1 are still read.
  std::filesystem::remove(Path("English.lang"));
  WriteBytes(Path("calendars/default calendar.cfg"), "STARTWEEK=1\r\n");
  WriteBytes(Path("calendars/default calendar"), NoteLine(3, 5, 2002) + NoteLine(3, 6, 2002));
  WriteBytes(Path("calendars/default calendar.rcr"), "");
  Start();
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File not found"});
  EXPECT_EQ(CountUsedSlots(), 2);
  EXPECT_EQ(FormMain->GaugeUsage->Progress(), 2);
  EXPECT_EQ(FormMain->Calendar1->StartOfWeek(), 1);
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), std::vector<std::string>{"default calendar"});
}

TEST_F(StartupTest, ACalendarsFolderThatCannotBeMadeEndsTheProgramBeforeAnyWindow) {
  // A working folder that no longer exists: nothing can be created in it, whoever runs the test.
  const std::string gone = Path("gone/");
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  // The working folder is removed while it is current, so the calendars folder cannot be made in
  // it.
  std::filesystem::remove(gone);
  // InitializeMainUnit returns false when start-up stops.
  EXPECT_FALSE(InitializeMainUnit());
  // The working folder is set back before the checks, so later steps of the fixture work in
  // Folder() again.
  std::filesystem::current_path(Folder());
  EXPECT_EQ(answers.Shown, (std::vector<TShownDialog>{
                               {TDialogKind::Warning, ApplicationTitle(), "FATAL ERROR: Cannot create calendars directory."}}));
  // No main window was made, since start-up ended before any window.
  EXPECT_EQ(FormMain, nullptr);
}

TEST_F(StartupTest, TheProgramFolderIsTheExecutablesPathUpToItsLastSeparator) {
  EXPECT_EQ(ProgramDirFromExecutable("/opt/quillmont/dayquill"), "/opt/quillmont/");
  EXPECT_EQ(ProgramDirFromExecutable("/opt/quillmont/"), "/opt/");
  // A bare name with no separator gives the empty string.
  EXPECT_EQ(ProgramDirFromExecutable("dayquill"), "");
}

// The widgets of list that take the keyboard focus, in the order of window's focus chain.
std::vector<QWidget*> FocusChain(QWidget* window, const std::vector<QWidget*>& list) {
  std::vector<QWidget*> chain;
  QWidget* widget = window;
  do {
    // The walk starts at the widget after the window and ends on reaching the window again; the
    // do-while lets the window itself be tested last.
    widget = widget->nextInFocusChain();
    // Only widgets of list are kept, in the order of the chain, so a misordered chain shows up as
    // a different vector.
    if (std::find(list.begin(), list.end(), widget) != list.end()) chain.push_back(widget);
  } while (widget != window);
  return chain;
}

TEST_F(StartupTest, TheWindowsCarryTheirCaptionsHintsAndFocusOrders) {
  Start();
  // An empty hint means the control carries no tooltip.
  const struct {
    QWidget* control;
    const char* caption;
    const char* hint;
  } texts[] = {
      {FormMain->ButtonAbout, "About", "About the program"},
      {FormMain->ButtonCfg, "Configure", "Set configuration options"},
      {FormMain->ButtonWrite, "Write", "Write out .html files"},
      {FormMain->ButtonPublish, "Publish", "Send calender to web server via FTP"},
      {FormMain->ButtonHelp, "Help", "Program documentation via html"},
      {FormMain->cbSelectCalendar, "default calendar", "Select calendar from list"},
      {FormMain->ButtonPurge, "Purge", "Remove old calendar entries"},
      {FormMain->ButtonExit, "Exit", "Terminate the program"},
      {FormMain->ButtonPrev, "Previous month", "Display previous month"},
      {FormMain->ButtonNext, "Next month", "Display next month"},
      {FormMain->Calendar1, "", "DoubleClick on date to add note"},
      {FormMain->GaugeUsage, "0%", "Percentage of available entries used"},
      {FormAddNote.Window()->sgNotes, "", "Re-arrange the notes by dragging the grey box on left"},
      {FormAddNote.Window()->LabelDateURL, "(optional) Enter a URL for this date.", ""},
      {FormAddNote.Window()->LabelDateImage, "Image to be displayed in this date cell", ""},
      {FormAddNote.Window()->ButtonOk, "Ok", ""},
      {FormAddNote.Window()->ButtonCancel, "Cancel", ""},
      {FormPurge.Window()->LabelPercentage, "Percentage of date entries used", ""},
      {FormPurge.Window()->LabelPurge, "Purge entries before:", ""},
      {FormPurge.Window()->LabelPurgeDate, "date", ""},
      {FormPurge.Window()->Button1, "Purge old entries", ""},
      {FormPurge.Window()->ButtonDone, "Done", ""},
      {FormAbout.Window()->ButtonOk, "Ok", ""},
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t.caption);
    QString caption;
    if (auto* button = qobject_cast<QPushButton*>(t.control)) caption = button->text();
    if (auto* label = qobject_cast<QLabel*>(t.control)) caption = label->text();
    if (auto* box = qobject_cast<TComboBox*>(t.control)) caption = box->currentText();
    // A control that is none of these four types keeps an empty caption, which is why Calendar1
    // and sgNotes expect "".
    if (auto* gauge = qobject_cast<TGauge*>(t.control)) caption = gauge->text();
    EXPECT_EQ(caption.toStdString(), t.caption);
    EXPECT_EQ(t.control->toolTip().toStdString(), t.hint);
  }
  EXPECT_EQ(FormMain->GaugeUsage->MinValue(), 0);
  // With this range, Progress is the number of used entries, as the other tests compare it with
  // CountUsedSlots.
  EXPECT_EQ(FormMain->GaugeUsage->MaxValue(), 1000);
  EXPECT_EQ(FormAddNote.Window()->windowTitle().toStdString(), "Note editor");
  EXPECT_EQ(FormPurge.Window()->windowTitle().toStdString(), "Purge old items");
  EXPECT_EQ(FormAbout.Window()->windowTitle().toStdString(), "About Quillmont");

  // Each focus order read from the window on, so its first control is the first to get the focus.
  const std::vector<QWidget*> mainOrder = {
      FormMain->ButtonAbout, FormMain->ButtonCfg,  FormMain->ButtonWrite, FormMain->ButtonPublish,
      FormMain->ButtonHelp,  FormMain->cbSelectCalendar, FormMain->ButtonPurge, FormMain->ButtonExit,
      FormMain->ButtonPrev,  FormMain->ButtonNext, FormMain->Calendar1};
  EXPECT_EQ(FocusChain(FormMain, mainOrder), mainOrder);
  // The editor's opening puts the focus into the grid; from Ok on its order runs round as given.
  const std::vector<QWidget*> editorOrder = {FormAddNote.Window()->ButtonOk, FormAddNote.Window()->ButtonCancel,
                                             FormAddNote.Window()->sgNotes, FormAddNote.Window()->EditDateURL,
                                             FormAddNote.Window()->EditDateImage};
  std::vector<QWidget*> editorChain = FocusChain(FormAddNote.Window(), editorOrder);
  // The size check makes sure ButtonOk is in the chain, so the find below never returns end.
  ASSERT_EQ(editorChain.size(), editorOrder.size());
  // The chain is rotated to start at ButtonOk: sgNotes, EditDateURL, EditDateImage, ButtonOk,
  // ButtonCancel becomes ButtonOk, ButtonCancel, sgNotes, EditDateURL, EditDateImage.
  std::rotate(editorChain.begin(), std::find(editorChain.begin(), editorChain.end(), FormAddNote.Window()->ButtonOk),
              editorChain.end());
  EXPECT_EQ(editorChain, editorOrder);
  const std::vector<QWidget*> purgeOrder = {FormPurge.Window()->ButtonDone, FormPurge.Window()->Button1};
  EXPECT_EQ(FocusChain(FormPurge.Window(), purgeOrder), purgeOrder);
}

TEST_F(StartupTest, TheOtherWindowsOpenFromTheMainWindowAndDisableIt) {
  Start();
  FormMain->Calendar1->SetDate(2002, 3, 5);
  // A double click on that cell opens the note editor for the date set above, as the window title
  // then shows.
  QTest::mouseDClick(FormMain->Calendar1, Qt::LeftButton, {}, FormMain->Calendar1->CellRect(-1, 0).center());
  EXPECT_TRUE(FormAddNote.Window()->isVisible());
  EXPECT_FALSE(FormMain->isEnabled());
  EXPECT_EQ(FormAddNote.Window()->windowTitle().toStdString(), "Adding note for March 5, 2002");
  FormAddNote.Window()->ButtonCancel->click();
  EXPECT_TRUE(FormMain->isEnabled());

  FormMain->ButtonPurge->click();
  EXPECT_TRUE(FormPurge.Window()->isVisible());
  EXPECT_FALSE(FormMain->isEnabled());
  // The purge date comes from the default PURGEMONTH, PURGEDAY and PURGEYEAR, shown in
  // month/day/year order.
  EXPECT_EQ(FormPurge.Window()->LabelPurgeDate->text().toStdString(), "1/1/2000");
  FormPurge.Window()->ButtonDone->click();

  FormMain->ButtonAbout->click();
  EXPECT_TRUE(FormAbout.Window()->isVisible());
  EXPECT_FALSE(FormMain->isEnabled());
  FormAbout.Window()->ButtonOk->click();
  EXPECT_TRUE(FormMain->isEnabled());

  // Each stays above the main window while it is shown.
  for (QWidget* window :
       std::initializer_list<QWidget*>{FormAddNote.Window(), FormPurge.Window(), FormAbout.Window()}) {
    // The handle must exist before its transient parent is read.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), FormMain->windowHandle());
  }
}

// A stray FIFO or a link to a device among the files that start-up reads:
// each is refused at once with the message of a file that cannot be opened,
// every other step of start-up runs, the window answers, and memory stays
// bounded (a link to /dev/zero was read for ever before).
TEST_F(StartupTest, FilesThatAreNotRegularAreRefusedAtOnceAndTheWindowAnswers) {
  // English.lang is read once here, because each case removes it and writes it back.
  const std::string english = ReadBytes(Path("English.lang"));
  const struct {
    const char* name;
    std::string file;  // made a FIFO, or a link to target
    std::string target;
    std::string error;
    int usedSlots;
  } cases[] = {
      {"notes file a FIFO", "calendars/default calendar", "", "File access denied", 0},
      {"notes file a link to /dev/zero", "calendars/default calendar", "/dev/zero", "File access denied", 0},
      {"settings file a FIFO", "calendars/default calendar.cfg", "", "File access denied", 2},
      {"settings file a link to /dev/zero", "calendars/default calendar.cfg", "/dev/zero", "File access denied", 2},
      {"language file a FIFO", "English.lang", "", "File access denied", 2},
      {"header snippet a FIFO", "dayquill.header", "", "Cannot open file dayquill.header", 2},
      {"footer snippet a link to /dev/zero", "dayquill.footer", "/dev/zero", "Cannot open file dayquill.footer", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Windows, data and page state and the dialog log are reset so that each case starts up as a
    // first run, with nothing left over from the case before.
    DestroyWindows();
    ResetDataState();
    ResetPagesState();
    answers.Shown.clear();
    for (const char* name : {"calendars", "English.lang", "dayquill.header", "dayquill.footer"}) {
      // remove_all clears the calendars folder and a FIFO or link made by the previous case alike.
      std::filesystem::remove_all(Path(name));
    }
    WriteBytes(Path("English.lang"), english);
    WriteBytes(Path("calendars/default calendar"), NoteLine(3, 5, 2002) + NoteLine(3, 6, 2002));
    WriteBytes(Path("calendars/default calendar.cfg"), "STARTWEEK=1\r\n");
    WriteBytes(Path("calendars/default calendar.rcr"), "");
    // The regular file just written is removed so that the FIFO or link can take its name.
    std::filesystem::remove(Path(c.file));
    if (c.target.empty()) {
      MakeFifo(Path(c.file));
    } else {
      std::filesystem::create_symlink(c.target, Path(c.file));
    }
    // The node is recorded after it is made, so that the check below sees whether start-up
    // replaced or removed it.
    const TNodeState node = NodeState(Path(c.file));
    {
      // The watch covers only Start, so its peak growth measures the reading of the bad file.
      const TStepWatch watch(c.name);
      Start();
      EXPECT_LT(watch.PeakGrowth(), TStepWatch::MemoryLimit);
    }
    EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{c.error});
    // The two notes written above count as used unless the notes file itself is the bad one, when
    // none are read.
    EXPECT_EQ(CountUsedSlots(), c.usedSlots);
    EXPECT_EQ(FormMain->GaugeUsage->Progress(), c.usedSlots);
    EXPECT_EQ(FormMain->cbSelectCalendar->Text(), "default calendar");
    EXPECT_EQ(NodeState(Path(c.file)), node);  // start-up replaces nothing
    // The window answers: the next month is shown at a click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMain));
    const int month = FormMain->Calendar1->Month();
    QTest::mouseClick(FormMain->ButtonNext, Qt::LeftButton);
    // month % 12 + 1 wraps December, 12, to 1; March, 3, gives 4.
    EXPECT_EQ(FormMain->Calendar1->Month(), month % 12 + 1);
  }
}

}  // namespace
