// The configuration window's set-up, its choosers, and the commands that act at
// once: calendar creation and deletion, the colour buttons, the language tab.
#include "tests/desktop/formcfg_fixture.h"

#include "data/colours.h"
#include "data/notes.h"
#include "data/settings.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "widgets/combobox.h"
#include "widgets/edits.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

namespace {

// Joins the lines as the calendar and language files hold them, with "\r\n" after each line
// including the last, so {"A", "B"} gives "A\r\nB\r\n" and an empty vector gives "".
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The colour a preview shows is read from its palette: the Window role for the fill, and
// WindowText for the font colour.
QColor Background(const QWidget* w) { return w->palette().color(QPalette::Window); }
QColor FontColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
// Splits a 0xRRGGBB number into its channels: for example, 0x102030 gives red 0x10, green 0x20 and
// blue 0x30.
QColor Rgb(uint32_t rrggbb) { return QColor((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }

// Lists only the names directly inside folder, with no recursion. They are sorted so that
// comparisons do not depend on the order the directory iterator yields. std::filesystem throws if
// the folder is missing.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The fixture adds no state to FormCfgTest. It only wraps one typed-and-pressed command, so that a
// test can compare every box that command raised.
class FormCfgCommandsTest : public FormCfgTest {
 protected:
  // The boxes shown by one press of button with name typed into box.
  template <typename TBox>
  std::vector<TShownDialog> Press(TBox* box, QPushButton* button, const std::string& name) {
    // The list is cleared first, so the returned copy holds only the boxes of this press and none
    // from earlier steps.
    answers.Shown.clear();
    box->SetText(name);
    button->click();
    return answers.Shown;
  }
};

// The next control of the focus chain that Tab can stop at, past the inner
// parts of from.
QWidget* NextTabStop(QWidget* from) {
  // Walks the focus chain and skips two kinds of widget: those inside from, such as the inner line
  // edit of a combo box, and those that Tab cannot stop at. If the chain comes back round to from,
  // from itself is returned.
  QWidget* widget = from->nextInFocusChain();
  while (widget != from && (from->isAncestorOf(widget) || !(widget->focusPolicy() & Qt::TabFocus))) {
    widget = widget->nextInFocusChain();
  }
  return widget;
}

// ---- set-up and choosers

TEST_F(FormCfgCommandsTest, SetUpCopiesTheCalendarListAndLoadsTheWorkingFoldersSnippets) {
  // Each calendar needs both its notes file and its ".cfg" file here, so that start-up lists it
  // next to the default calendar.
  for (const char* name : {"work", "Alpha"}) {
    WriteBytes(Path(std::string("calendars/") + name), "");
    WriteBytes(Path(std::string("calendars/") + name + ".cfg"), "");
  }
  WriteBytes(Path("dayquill.header"), "<b>top</b>\n");
  WriteBytes(Path("dayquill.footer"), "bottom");
  // The program is rebuilt over the files just written. The window is fetched again so that Cfg
  // points into the new instance.
  Restart();
  Cfg = FormCfg.Window();
  EXPECT_EQ(Cfg->cbDeleteCalendar->Items(), (std::vector<std::string>{"Alpha", "default calendar", "work"}));
  EXPECT_EQ(Cfg->cbDeleteCalendar->Text(), "");
  // The snippet kept for the page writer holds "\r\n" line ends, while the memo shows the file's
  // text with its "\n" unchanged.
  EXPECT_EQ(HeaderSnippet, "<b>top</b>\r\n");
  EXPECT_EQ(FromQt(Cfg->MemoHeader->toPlainText()), "<b>top</b>\n");
  EXPECT_EQ(FromQt(Cfg->MemoFooter->toPlainText()), "bottom");
  EXPECT_EQ(FromQt(Cfg->windowTitle()), "Configuration");
  EXPECT_FALSE(Cfg->isVisible());
  EXPECT_EQ(Cfg->sgRecurring->ColWidth(0), 18);
  EXPECT_EQ(Cfg->sgRecurring->ColWidth(3), 355);

  // Later changes of the selector do not reach the delete list.
  FormMain->cbSelectCalendar->AddItem("Beta");
  EXPECT_EQ(Cfg->cbDeleteCalendar->Items().size(), 3u);
}

// The selector and the snippet are changed after the restart but before the first call to
// Window(). This shows that the controls take their contents from what the creation read, and not
// from the state at first use.
TEST_F(FormCfgCommandsTest, ControlsMadeAtTheFirstUseShowWhatTheCreationFound) {
  WriteBytes(Path("dayquill.header"), "<b>top</b>\n");
  Restart();
  // The snippets are read at creation, for the page writer, before anything uses the window.
  EXPECT_EQ(HeaderSnippet, "<b>top</b>\r\n");
  // "Beta" is added before the window is first used, yet the delete list below still holds only
  // the default calendar.
  FormMain->cbSelectCalendar->AddItem("Beta");
  HeaderSnippet = "changed";
  Cfg = FormCfg.Window();
  EXPECT_EQ(Cfg->cbDeleteCalendar->Items(), std::vector<std::string>{"default calendar"});
  EXPECT_EQ(FromQt(Cfg->MemoHeader->toPlainText()), "<b>top</b>\n");
  // Made quietly: the memo's text is no edit of the snippet.
  EXPECT_EQ(HeaderSnippet, "changed");
}

// At the created size the tab control is 8 pixels narrower and 70 pixels lower than the window
// (512 by 460 against 504 by 390). Resizing to 600 by 500 keeps both gaps, giving 592 by 430.
TEST_F(FormCfgCommandsTest, TheTabControlFollowsTheWindowSize) {
  OpenWindow();
  EXPECT_EQ(Cfg->size(), QSize(512, 460));
  EXPECT_EQ(Cfg->PageControlConfiguration->geometry(), QRect(0, 0, 504, 390));
  Cfg->resize(600, 500);
  EXPECT_EQ(Cfg->PageControlConfiguration->geometry(), QRect(0, 0, 592, 430));
  // QRect::right() is x plus width minus one, so 591 means the button ends 8 pixels inside the
  // right edge of a window 600 wide.
  EXPECT_EQ(Cfg->ButtonCancel->geometry().right(), 600 - 8 - 1);
  EXPECT_GT(Cfg->ButtonCancel->geometry().top(), 430);
  EXPECT_LT(Cfg->ButtonOk->geometry().right(), Cfg->ButtonCancel->geometry().left());
  EXPECT_EQ(Cfg->ButtonOk->geometry().top(), Cfg->ButtonCancel->geometry().top());
  // The lambda is called at once; it collects the caption of each tab in index order.
  const QStringList tabs = [&] {
    QStringList texts;
    for (int i = 0; i < Cfg->PageControlConfiguration->count(); ++i) texts << Cfg->PageControlConfiguration->tabText(i);
    return texts;
  }();
  EXPECT_EQ(tabs, (QStringList{"Calendars", "Output", "Language", "Appearance", "Colors", "Meta tags",
                               "Additional HTML", "Recurring"}));
}

TEST_F(FormCfgCommandsTest, TabsThatDoNotFitInOneRowWrapOntoASecond) {
  OpenWindow();
  QTabWidget* tabs = Cfg->PageControlConfiguration;
  QTabBar* bar = tabs->tabBar();
  // At 1000 pixels all eight tabs fit in one row, which gives the height of a single row to
  // compare against.
  Cfg->resize(1000, 460);
  const int oneRow = bar->height();
  Cfg->resize(512, 460);
  // ASSERT stops the test here, because the clicks below assume two rows of tabs.
  ASSERT_EQ(bar->height(), 2 * oneRow);
  EXPECT_LE(bar->geometry().right(), tabs->width() - 1);

  // Every tab can be chosen with the mouse: none is hidden past the edge.
  std::set<int> reached;
  // Clicks a grid across the bar, every 10 pixels across and every 6 pixels down from (2, 2). The
  // set collects each tab that became current, so a tab that no click could reach would be missing
  // from it.
  for (int y = 2; y < bar->height(); y += 6) {
    for (int x = 2; x < bar->width(); x += 10) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, y));
      reached.insert(tabs->currentIndex());
    }
  }
  EXPECT_EQ(reached.size(), static_cast<std::size_t>(tabs->count()));

  // The chosen tab's row lies next to the page, and each row fills the width:
  // "Calendars" and "Recurring" begin and end their rows.
  const QPoint lowLeft(4, bar->height() - 4);
  // lowLeft sits in the row next to the page and highRight in the far end of the row away from it.
  // After Recurring is chosen its row moves down next to the page, so the same high-right click
  // then lands on Meta tags, which ends the other row.
  const QPoint highRight(bar->width() - 4, 4);
  tabs->setCurrentWidget(Cfg->TabSheetCalendars);
  QTest::mouseClick(bar, Qt::LeftButton, {}, lowLeft);
  EXPECT_EQ(tabs->currentWidget(), Cfg->TabSheetCalendars);
  QTest::mouseClick(bar, Qt::LeftButton, {}, highRight);
  EXPECT_EQ(tabs->currentWidget(), Cfg->TabSheetRecurring);
  QTest::mouseClick(bar, Qt::LeftButton, {}, highRight);
  EXPECT_EQ(tabs->currentWidget(), Cfg->TabSheetMeta);
}

// At the created size each page holds its controls at their full size: no
// caption is cut and the instructions show all their lines.
TEST_F(FormCfgCommandsTest, EveryPageShowsItsControlsWholeAtTheCreatedSize) {
  // For each page, the layout is activated before its geometry is checked, so that the sizes
  // compared are those the layout sets. Hidden children are skipped.
  OpenWindow();
  QTabWidget* tabs = Cfg->PageControlConfiguration;
  for (int i = 0; i < tabs->count(); ++i) {
    SCOPED_TRACE(tabs->tabText(i).toStdString());
    tabs->setCurrentIndex(i);
    QWidget* page = tabs->widget(i);
    page->layout()->activate();
    EXPECT_LE(page->minimumSizeHint().width(), page->width());
    EXPECT_LE(page->minimumSizeHint().height(), page->height());
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(page)) continue;
      const auto* label = qobject_cast<QLabel*>(w);
      // Push buttons must fit their caption plus 6 pixels of margin. Check boxes, radio buttons
      // and labels that do not wrap must be at least as wide as their size hint. Labels that wrap
      // are not checked for width.
      if (auto* button = qobject_cast<QPushButton*>(w)) {
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(button->text()) + 6) << button->text().toStdString();
      } else if (qobject_cast<QAbstractButton*>(w) || (label && !label->wordWrap())) {
        EXPECT_GE(w->width(), w->sizeHint().width())
            << (label ? label->text() : static_cast<QAbstractButton*>(w)->text()).toStdString();
      }
    }
  }
  tabs->setCurrentWidget(Cfg->TabSheetLang);
  Cfg->TabSheetLang->layout()->activate();
  // Scroll bar maxima of 0 mean that the instructions memo needs no scrolling in either direction,
  // so all its lines show.
  EXPECT_EQ(Cfg->Memo1->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(Cfg->Memo1->horizontalScrollBar()->maximum(), 0);
}

TEST_F(FormCfgCommandsTest, TheStartDatePickerIsEnabledExactlyWhileSelectedMonthIsChosen) {
  OpenWindow();
  EXPECT_FALSE(Cfg->DateTimePickerSelectStart->isEnabled());
  // Item 2 of the start-year group is the choice that enables the picker and its label. Item 1
  // disables both again.
  Choose(Cfg->rgStartyear, 2);
  EXPECT_TRUE(Cfg->DateTimePickerSelectStart->isEnabled());
  EXPECT_TRUE(Cfg->LabelSelectStart->isEnabled());
  Choose(Cfg->rgStartyear, 1);
  EXPECT_FALSE(Cfg->DateTimePickerSelectStart->isEnabled());
  EXPECT_FALSE(Cfg->LabelSelectStart->isEnabled());
  // The default start month of year 1 is shown and taken back as it is.
  EXPECT_EQ(Cfg->DateTimePickerSelectStart->date(), QDate(1, 1, 1));
  Cfg->ButtonOk->click();
  EXPECT_EQ(Settings.SELECTEDSTARTYEAR, 1);
  EXPECT_EQ(Settings.SELECTEDSTARTMONTH, 1);
}

TEST_F(FormCfgCommandsTest, TheFocusFollowsTheOrderOfEachPage) {
  OpenWindow();
  const std::vector<QWidget*> expected = {Cfg->ButtonBrowseHTMLOutput, Cfg->rgStartyear->Button(0),
                                          Cfg->rgStartyear->Button(1),  Cfg->rgStartyear->Button(2),
                                          Cfg->rgHTMLfilename->Button(0)};
  // Each step starts from the widget actually reached, so a wrong stop is reported at its index k,
  // and the steps after it are reported as well.
  QWidget* widget = expected.front();
  for (std::size_t k = 1; k < expected.size(); ++k) {
    widget = NextTabStop(widget);
    EXPECT_EQ(widget, expected[k]) << k;
  }
  // The FTP boxes come after the start picker and before the extension choice.
  EXPECT_EQ(NextTabStop(Cfg->rgStartweek->Button(6)), static_cast<QWidget*>(Cfg->DateTimePickerSelectStart));
  EXPECT_EQ(NextTabStop(Cfg->cbAddYear), static_cast<QWidget*>(Cfg->EditFTPUsername));
  EXPECT_EQ(NextTabStop(Cfg->EditFTPpath), Cfg->rgFilenameExtension->Button(0));
  EXPECT_EQ(NextTabStop(Cfg->rgFilenameExtension->Button(1)), static_cast<QWidget*>(Cfg->cbAllowLink));
  // On the Appearance page the month links come last.
  EXPECT_EQ(NextTabStop(Cfg->cbNoteDivider), Cfg->rgMonthLinks->Button(0));
}

TEST_F(FormCfgCommandsTest, TheFolderChooserSetsThePathAndPutsTheWorkingFolderBack) {
  OpenWindow();
  Cfg->EditPath->SetText("kept");
  const std::string elsewhere = Path("elsewhere");
  std::filesystem::create_directory(elsewhere);
  // A chooser that moves the working folder, and is cancelled.
  answers.AnswerFolder = [&](const std::string&) -> std::optional<std::string> {
    std::filesystem::current_path(elsewhere);
    return std::nullopt;
  };
  Cfg->ButtonBrowseHTMLOutput->click();
  // The record of the last box shown must be a folder box with "" and "/" as its texts.
  EXPECT_EQ(answers.Shown.back(), (TShownDialog{TDialogKind::Folder, "", "/"}));
  EXPECT_EQ(Cfg->EditPath->Text(), "kept");
  EXPECT_EQ(WorkingFolder(), Folder());

  // Second round: the chooser again moves the working folder, and this time it answers with that
  // folder. The path box must take that folder, and the working folder must still be restored.
  answers.AnswerFolder = [&](const std::string&) -> std::optional<std::string> {
    std::filesystem::current_path(elsewhere);
    return elsewhere;
  };
  Cfg->ButtonBrowseHTMLOutput->click();
  EXPECT_EQ(Cfg->EditPath->Text(), elsewhere);
  EXPECT_EQ(WorkingFolder(), Folder());
}

TEST_F(FormCfgCommandsTest, TheFileChoosersFillTheirBoxAndStartFromTheLastChoice) {
  OpenWindow();
  std::vector<TFileRequest> requests;
  const std::string chosen = Path("parts/head.html");
  // The second request, made by the first footer click, is answered as cancelled. The other two
  // choose the same file with filter index 1.
  answers.AnswerFile = [&](const TFileRequest& request) -> std::optional<TFileChoice> {
    requests.push_back(request);
    if (requests.size() == 2) return std::nullopt;
    return TFileChoice{chosen, 1};
  };
  Cfg->BrowseHeaderfile->click();
  Cfg->ButtonBrowseFooterfile->click();  // cancelled
  Cfg->ButtonBrowseFooterfile->click();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].FilterNames, (std::vector<std::string>{"HTML files (*.html)", "All files (*.*)"}));
  EXPECT_EQ(requests[0].FilterPatterns[0], "*.htm;*.html");
  EXPECT_EQ(requests[0].FilterIndex, 0);
  EXPECT_EQ(requests[0].FileName, "");
  EXPECT_TRUE(requests[0].MustExist);
  // The footer's first request already starts from the header's choice, with its file name and
  // filter index. So both choosers share one last choice, and a cancel leaves that choice in
  // place.
  EXPECT_EQ(requests[1].FilterIndex, 1);
  EXPECT_EQ(requests[1].FileName, chosen);
  EXPECT_EQ(Cfg->EditHeaderfile->Text(), chosen);
  EXPECT_EQ(Cfg->EditFooterfile->Text(), chosen);
  EXPECT_EQ(WorkingFolder(), Folder());
}

TEST_F(FormCfgCommandsTest, TheFontChooserStartsOnItsLastFaceAndFillsTheFaceOnly) {
  OpenWindow();
  std::vector<std::string> starts;
  // Records the face each opening starts on. The second opening is cancelled, and the other two
  // answer with a face name.
  answers.AnswerFont = [&](const std::string& start) -> std::optional<std::string> {
    starts.push_back(start);
    if (starts.size() == 2) return std::nullopt;
    return starts.size() == 1 ? "Georgia" : "Courier New";
  };
  Cfg->ButtonFont->click();
  EXPECT_EQ(Cfg->EditFont->Text(), "Georgia");
  Cfg->EditFont->SetText("typed");
  Cfg->ButtonFont->click();  // cancelled
  EXPECT_EQ(Cfg->EditFont->Text(), "typed");
  Cfg->ButtonFont->click();
  // The second and third openings start on "Georgia", the last face chosen. They do not start on
  // the text typed into the box, and the cancelled opening does not change the start face.
  EXPECT_EQ(starts, (std::vector<std::string>{"Comic Sans MS", "Georgia", "Georgia"}));
  EXPECT_EQ(Cfg->EditFont->Text(), "Courier New");
}

// ---- calendar creation and deletion

TEST_F(FormCfgCommandsTest, CreatingACalendarWritesItsThreeFilesAndLeavesTheCalendarInUse) {
  OpenWindow();
  // The title is typed but never confirmed with OK. The default choice of rgNewCfg writes the
  // default set, so this text must not reach work.cfg.
  Cfg->EditTitle->SetText("not taken by creation");
  const TCalendarSettings settingsBefore = Settings;
  const std::string cfgFile = CfgFile;
  const std::string notesFile = NotesFile;
  Cfg->EditNewCalendar->SetText("work");
  Cfg->ButtonCreate->click();
  EXPECT_TRUE(answers.Shown.empty());

  // A new calendar's settings file holds the NOTEPATH line followed by the default set, with CRLF
  // after each line.
  std::vector<std::string> defaults = {"NOTEPATH=calendars\\"};
  for (const std::string& line : DefaultSetLines()) defaults.push_back(line);
  EXPECT_EQ(ReadBytes(Path("calendars/work.cfg")), Lines(defaults));
  EXPECT_EQ(ReadBytes(Path("calendars/work")), "");
  EXPECT_EQ(ReadBytes(Path("calendars/work.rcr")), "");
  // The selector gains the new name but stays on the calendar in use. The delete list is not
  // refreshed, and the settings and file names in memory stay as they were.
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), (std::vector<std::string>{"default calendar", "work"}));
  EXPECT_EQ(FormMain->cbSelectCalendar->Text(), "default calendar");
  EXPECT_EQ(FromQt(FormMain->windowTitle()), "Norvell Software - Quillmont");
  EXPECT_EQ(Cfg->cbDeleteCalendar->Items(), std::vector<std::string>{"default calendar"});
  EXPECT_EQ(Cfg->EditNewCalendar->Text(), "work");
  EXPECT_TRUE(Settings == settingsBefore);
  EXPECT_EQ(CfgFile, cfgFile);
  EXPECT_EQ(NotesFile, notesFile);

  // "Use current settings" writes the settings in memory.
  Settings.TITLE = "Current";
  // Item 1 of rgNewCfg writes the settings in memory. The result is compared byte for byte with
  // SaveConfig writing the same settings to a reference file.
  Choose(Cfg->rgNewCfg, 1);
  Cfg->EditNewCalendar->SetText("Club");
  Cfg->ButtonCreate->click();
  const std::string club = ReadBytes(Path("calendars/Club.cfg"));
  SaveConfig(1, "calendars\\reference.cfg");
  EXPECT_EQ(club, ReadBytes(Path("calendars/reference.cfg")));
  EXPECT_NE(club.find("\r\nTITLE=Current\r\n"), std::string::npos);
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), (std::vector<std::string>{"Club", "default calendar", "work"}));

  // OK afterwards writes the calendar in use, not the new one.
  Cfg->ButtonOk->click();
  EXPECT_EQ(ReadBytes(Path("calendars/work.cfg")), Lines(defaults));
  EXPECT_NE(ReadBytes(Path("calendars/default calendar.cfg")).find("TITLE=not taken by creation"), std::string::npos);
  // The next opening selects the default settings again.
  OpenWindow();
  EXPECT_EQ(Cfg->rgNewCfg->ItemIndex(), 0);
}

TEST_F(FormCfgCommandsTest, CreatingAnExistingCalendarChangesNothing) {
  // A notes file with one entry and no settings file. Because a calendar counts as existing only
  // through its ".cfg" file, creating "left" must go ahead, write that file, and keep the entry.
  WriteBytes(Path("calendars/left"), "\"1\",\"2\",\"2003\"\r\n");
  OpenWindow();
  // The snapshot taken before a refused creation must match the one after it: nothing is written.
  const auto before = Snapshot();
  Cfg->EditNewCalendar->SetText("default calendar");
  Cfg->ButtonCreate->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"A calendar with that name already exists"});
  EXPECT_EQ(Snapshot(), before);

  // A notes file left without its settings file keeps its entries.
  Cfg->EditNewCalendar->SetText("left");
  Cfg->ButtonCreate->click();
  EXPECT_EQ(ReadBytes(Path("calendars/left")), "\"1\",\"2\",\"2003\"\r\n");
  EXPECT_TRUE(std::filesystem::exists(Path("calendars/left.cfg")));
  EXPECT_EQ(ReadBytes(Path("calendars/left.rcr")), "");
}

TEST_F(FormCfgCommandsTest, NamesThatLeaveTheCalendarsFolderAreRefused) {
  // A subfolder, and a calendar-like pair of files one level up, give the refused names something
  // real to reach. Writing or erasing through them would then show in the snapshot or in the
  // folder listing.
  std::filesystem::create_directory(Path("calendars/sub"));
  WriteBytes(Path("outside.cfg"), "NOTEPATH=calendars\\\r\n");
  WriteBytes(Path("outside"), "notes");
  OpenWindow();
  const auto before = Snapshot();
  const std::vector<std::string> entriesBefore = FolderEntries(Folder());
  const char* refusal = "A calendar name cannot be empty, \".\" or \"..\" and cannot hold \"\\\" or \"/\".";
  // Each name is tried with Create and then with Delete. The boxes are cleared before each press,
  // so that each press must show exactly the one refusal.
  for (const char* name : {"", ".", "..", "../outside", "sub/x", "sub\\x", "..\\outside"}) {
    SCOPED_TRACE(name);
    answers.Shown.clear();
    Cfg->EditNewCalendar->SetText(name);
    Cfg->ButtonCreate->click();
    EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{refusal});
    answers.Shown.clear();
    Cfg->cbDeleteCalendar->SetText(name);
    Cfg->ButtonDeleteCalendar->click();
    EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{refusal});
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(FolderEntries(Folder()), entriesBefore);
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), std::vector<std::string>{"default calendar"});
}

// A calendar is its name, the name with ".cfg" and the name with ".rcr": a
// name with a dot could make one calendar's file another calendar's (creating
// "default calendar.cfg" would make the default calendar's settings file the new
// calendar's notes file), and the calendar list at start-up leaves it out.
TEST_F(FormCfgCommandsTest, NamesWithADotAreRefusedByCreateAndDelete) {
  // Every one of these names is refused. The refusal is a single plain box titled "Quillmont".
  const std::vector<std::string> dotted = {"default calendar.cfg", "default calendar.rcr", "St. Mary", "work.",
                                           ".hidden", "a.b.c"};
  const std::vector<TShownDialog> refusal = {
      {TDialogKind::Plain, "Quillmont",
       "A calendar name cannot hold \".\": such a name is left out of the calendar list, and one ending in "
       "\".cfg\" or \".rcr\" names another calendar's file."}};
  OpenWindow();
  auto before = Snapshot();
  for (const std::string& name : dotted) {
    EXPECT_EQ(Press(Cfg->EditNewCalendar, Cfg->ButtonCreate, name), refusal) << name;
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), std::vector<std::string>{"default calendar"});

  // Files left by such names: deleting the name erases none of them, nor the
  // default calendar's settings or recurring entries file.
  for (const std::string& name : dotted) {
    // Only missing files are written, so the default calendar's own files, such as "default
    // calendar.cfg" for the empty suffix, keep their contents. Each new file holds its own name,
    // so any file erased or rewritten shows up in the snapshot.
    for (const char* suffix : {"", ".cfg", ".rcr"}) {
      if (!std::filesystem::exists(Path("calendars/" + name + suffix))) {
        WriteBytes(Path("calendars/" + name + suffix), name + suffix);
      }
    }
  }
  // The snapshot is retaken, so that the files just written are part of what the refused deletions
  // must leave untouched.
  before = Snapshot();
  for (const std::string& name : dotted) {
    EXPECT_EQ(Press(Cfg->cbDeleteCalendar, Cfg->ButtonDeleteCalendar, name), refusal) << name;
  }
  EXPECT_EQ(Snapshot(), before);
}

// Blanks, Latin-1 letters and long names make calendars as before, listed again
// at the next start and deleted whole.
TEST_F(FormCfgCommandsTest, NamesWithoutADotStillMakeCalendars) {
  // The names include blanks at both ends, single Latin-1 bytes (\xFC, \xE9, \xE8) and a name 200
  // characters long. Each name must produce the same three files as a plain name.
  const std::vector<std::string> names = {"my calendar", "  blanks around  ", "Z\xFCrich", "Caf\xE9 cr\xE8me",
                                          std::string(200, 'n')};
  std::vector<std::string> defaults = {"NOTEPATH=calendars\\"};
  for (const std::string& line : DefaultSetLines()) defaults.push_back(line);
  // The selector's items are sorted before comparing, so the test does not depend on where the
  // selector inserts new names.
  const auto listedCalendars = [] {
    std::vector<std::string> items = FormMain->cbSelectCalendar->Items();
    std::sort(items.begin(), items.end());
    return items;
  };
  OpenWindow();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Press(Cfg->EditNewCalendar, Cfg->ButtonCreate, name).empty());
    EXPECT_EQ(ReadBytes(Path("calendars/" + name + ".cfg")), Lines(defaults));
    EXPECT_EQ(ReadBytes(Path("calendars/" + name)), "");
    EXPECT_EQ(ReadBytes(Path("calendars/" + name + ".rcr")), "");
  }
  std::vector<std::string> listed = names;
  listed.push_back("default calendar");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listedCalendars(), listed);

  // After a restart, the start-up scan of the calendars folder must find every calendar just
  // created.
  Restart();
  Cfg = FormCfg.Window();
  EXPECT_EQ(listedCalendars(), listed);
  OpenWindow();
  for (const std::string& name : names) {
    EXPECT_TRUE(Press(Cfg->cbDeleteCalendar, Cfg->ButtonDeleteCalendar, name).empty()) << name;
  }
  // After deleting each of the new calendars, only the default calendar's three files remain. This
  // shows that deletion erased all three files of each new name.
  EXPECT_EQ(FolderEntries(Path("calendars")),
            (std::vector<std::string>{"default calendar", "default calendar.cfg", "default calendar.rcr"}));
}

TEST_F(FormCfgCommandsTest, DeletingACalendarErasesItsFilesOnly) {
  OpenWindow();
  Cfg->EditNewCalendar->SetText("work");
  Cfg->ButtonCreate->click();
  // "workshop" shares the prefix "work", and it has no ".rcr" file. Deleting "work" must leave
  // both of its files alone.
  WriteBytes(Path("calendars/workshop"), "");
  WriteBytes(Path("calendars/workshop.cfg"), "");

  // Not in the delete list, but typed.
  Cfg->cbDeleteCalendar->SetText("work");
  Cfg->ButtonDeleteCalendar->click();
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(FolderEntries(Path("calendars")),
            (std::vector<std::string>{"default calendar", "default calendar.cfg", "default calendar.rcr",
                                      "workshop", "workshop.cfg"}));
  // The selector still lists the deleted "work", and the delete box keeps its text.
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), (std::vector<std::string>{"default calendar", "work"}));
  EXPECT_EQ(Cfg->cbDeleteCalendar->Text(), "work");

  // Without its settings file a calendar is not there, whatever else is.
  WriteBytes(Path("calendars/work"), "notes");
  // With work.cfg gone, a notes file alone does not count as a calendar. Delete refuses it, and
  // the notes are left in place.
  Cfg->ButtonDeleteCalendar->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"No calendar with that name exists"});
  EXPECT_EQ(ReadBytes(Path("calendars/work")), "notes");

  // A missing recurring entries file is no error.
  answers.Shown.clear();
  Cfg->cbDeleteCalendar->SetText("workshop");
  Cfg->ButtonDeleteCalendar->click();
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_FALSE(std::filesystem::exists(Path("calendars/workshop")));
  EXPECT_FALSE(std::filesystem::exists(Path("calendars/workshop.cfg")));
}

TEST_F(FormCfgCommandsTest, DeletingTheCalendarInUseKeepsItInUse) {
  OpenWindow();
  const TCalendarSettings settingsBefore = Settings;
  // The calendar in use can be deleted. All three of its files go, yet the settings in memory and
  // CfgFile still name it.
  Cfg->cbDeleteCalendar->SetText("default calendar");
  Cfg->ButtonDeleteCalendar->click();
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_TRUE(FolderEntries(Path("calendars")).empty());
  EXPECT_TRUE(Settings == settingsBefore);
  EXPECT_EQ(CfgFile, "calendars\\default calendar.cfg");
  EXPECT_EQ(FormMain->cbSelectCalendar->Text(), "default calendar");
  // The next OK writes its recurring entries and settings files anew.
  Cfg->ButtonOk->click();
  EXPECT_TRUE(std::filesystem::exists(Path("calendars/default calendar.cfg")));
  EXPECT_TRUE(std::filesystem::exists(Path("calendars/default calendar.rcr")));
}

// ---- colours

TEST_F(FormCfgCommandsTest, TheOpeningPaintsThePreviewsFromTheColourSettings) {
  // Each colour setting gets a different value, so that a preview painted from the wrong setting
  // shows up as a mismatch.
  Settings.COLORMAINBG = "102030";
  Settings.COLORMAINFG = "405060";
  Settings.COLORMONTHNAMEBG = "A00000";
  Settings.COLORMONTHNAMEFG = "00A000";
  Settings.COLORDAYNAMEBG = "0000A0";
  Settings.COLORDAYNAMEFG = "A0A000";
  Settings.COLORBLANKCELLBG = "00A0A0";
  Settings.COLORDATESBG = "A000A0";
  Settings.COLORDATESFG = "111111";
  Settings.COLORNOTESBG = "222222";
  Settings.COLORNOTESFG = "333333";
  Settings.COLORBORDER = "444444";
  OpenWindow();
  EXPECT_EQ(Background(Cfg->PanelMain), Rgb(0x102030));
  EXPECT_EQ(FontColour(Cfg->LabelMainFG), Rgb(0x405060));  // shown through the panel
  EXPECT_EQ(Background(Cfg->PanelMonth), Rgb(0xA00000));
  EXPECT_EQ(FontColour(Cfg->PanelMonth), Rgb(0x00A000));
  for (QLabel* day : Cfg->PanelDays) {
    EXPECT_EQ(Background(day), Rgb(0x0000A0));
    EXPECT_EQ(FontColour(day), Rgb(0xA0A000));
  }
  for (QLabel* blank : Cfg->PanelBlanks) EXPECT_EQ(Background(blank), Rgb(0x00A0A0));
  // Dates 0, 1, 3, 4, 6 and 8 are painted as plain dates, and dates 2, 5 and 7 as dates with
  // notes.
  for (int k : {0, 1, 3, 4, 6, 8}) {
    EXPECT_EQ(Background(Cfg->PanelDates[k]), Rgb(0xA000A0)) << k;
    EXPECT_EQ(FontColour(Cfg->PanelDates[k]), Rgb(0x111111)) << k;
  }
  for (int k : {2, 5, 7}) {
    EXPECT_EQ(Background(Cfg->PanelDates[k]), Rgb(0x222222)) << k;
    EXPECT_EQ(FontColour(Cfg->PanelDates[k]), Rgb(0x333333)) << k;
  }
  for (QLabel* note : Cfg->LabelNotes) EXPECT_EQ(FontColour(note), Rgb(0x333333));
  EXPECT_EQ(Background(Cfg->PanelBorder), Rgb(0x444444));
}

TEST_F(FormCfgCommandsTest, AColourButtonWritesItsSettingAtOnce) {
  OpenWindow();
  std::vector<uint32_t> starts;
  std::optional<uint32_t> answer;
  // starts records the colour each chooser opening begins on. answer is what the chooser returns,
  // and an empty answer stands for a cancel.
  answers.AnswerColour = [&](uint32_t start) {
    starts.push_back(start);
    return answer;
  };
  const struct {
    const char* name;
    QPushButton* button;
    TFixedText<6>* setting;
    std::vector<QWidget*> previews;
    QPalette::ColorRole role;
    // chosen is given in 00BBGGRR order, and written is the setting's RRGGBB text. For example,
    // 0x123456 has red 0x56, green 0x34 and blue 0x12, so it is written as "563412".
    uint32_t chosen;       // 00BBGGRR
    const char* written;   // RRGGBB
  } buttons[] = {
      {"BG main", Cfg->ButtonBGmain, &Settings.COLORMAINBG, {Cfg->PanelMain}, QPalette::Window, 0x0000FF, "FF0000"},
      {"FG main", Cfg->ButtonFGmain, &Settings.COLORMAINFG, {Cfg->LabelMainFG}, QPalette::WindowText, 0xFF0000,
       "0000FF"},
      {"BG month", Cfg->ButtonBGmonth, &Settings.COLORMONTHNAMEBG, {Cfg->PanelMonth}, QPalette::Window, 0x123456,
       "563412"},
      {"FG month", Cfg->ButtonFGmonth, &Settings.COLORMONTHNAMEFG, {Cfg->PanelMonth}, QPalette::WindowText,
       0x00FF00, "00FF00"},
      {"BG day", Cfg->ButtonBGday, &Settings.COLORDAYNAMEBG, {Cfg->PanelDays.begin(), Cfg->PanelDays.end()},
       QPalette::Window, 0xABCDEF, "EFCDAB"},
      {"FG day", Cfg->ButtonFGday, &Settings.COLORDAYNAMEFG, {Cfg->PanelDays.begin(), Cfg->PanelDays.end()},
       QPalette::WindowText, 0x010203, "030201"},
      {"BG blank", Cfg->ButtonBGblank, &Settings.COLORBLANKCELLBG,
       {Cfg->PanelBlanks.begin(), Cfg->PanelBlanks.end()}, QPalette::Window, 0x0A0B0C, "0C0B0A"},
      {"BG date", Cfg->ButtonBGdate, &Settings.COLORDATESBG,
       {Cfg->PanelDates[0], Cfg->PanelDates[1], Cfg->PanelDates[3], Cfg->PanelDates[4], Cfg->PanelDates[6],
        Cfg->PanelDates[8]},
       QPalette::Window, 0x808080, "808080"},
      {"FG date: all nine numbers", Cfg->ButtonFGdate, &Settings.COLORDATESFG,
       {Cfg->PanelDates.begin(), Cfg->PanelDates.end()}, QPalette::WindowText, 0x0000AA, "AA0000"},
      {"BG note", Cfg->ButtonBGnote, &Settings.COLORNOTESBG,
       {Cfg->PanelDates[2], Cfg->PanelDates[5], Cfg->PanelDates[7]}, QPalette::Window, 0x00AA00, "00AA00"},
      {"FG note", Cfg->ButtonFGnote, &Settings.COLORNOTESFG, {Cfg->LabelNotes.begin(), Cfg->LabelNotes.end()},
       QPalette::WindowText, 0xAA0000, "0000AA"},
      {"Border", Cfg->ButtonBorder, &Settings.COLORBORDER, {Cfg->PanelBorder}, QPalette::Window, 0x102030, "302010"},
  };
  // The table is walked in order, because every opening must start on the colour chosen by the
  // previous button, whatever the button edits. Only the first opening starts on 0.
  uint32_t last = 0;  // the chooser starts on black
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    starts.clear();
    answer = b.chosen;
    b.button->click();
    EXPECT_EQ(starts, std::vector<uint32_t>{last});  // not the colour being edited
    EXPECT_EQ(b.setting->str(), b.written);
    // Each preview must show the written colour, parsed back as hex through StrToInt with a "$"
    // prefix.
    for (QWidget* preview : b.previews) EXPECT_EQ(preview->palette().color(b.role), Rgb(StrToInt(std::string("$") + b.written)));
    last = b.chosen;
  }
  // The FG date button leaves the note labels their own colour.
  for (QLabel* note : Cfg->LabelNotes) EXPECT_EQ(FontColour(note), Rgb(0x0000AA));

  // In memory at once, and Cancel keeps it; the file changes only with an OK.
  EXPECT_NE(ReadBytes(Path("calendars/default calendar.cfg")).find("COLORMAINBG=FFFFFF"), std::string::npos);
  Cfg->ButtonCancel->click();
  EXPECT_EQ(Settings.COLORMAINBG.str(), "FF0000");

  // The label of the main panel has a colour of its own now: the panel's font
  // colour no longer reaches it.
  Settings.COLORMAINFG = "00FF00";
  OpenWindow();
  EXPECT_EQ(FontColour(Cfg->PanelMain), Rgb(0x00FF00));
  EXPECT_EQ(FontColour(Cfg->LabelMainFG), Rgb(0x0000FF));

  // A cancelled chooser repaints with the colour as read, and writes it back
  // in its six-digit form.
  answer.reset();
  const struct {
    const char* setting;
    const char* after;
  } cancels[] = {{"ffffff", "FFFFFF"}, {"12345", "123405"}, {"12G456", "560000"}};
  for (const auto& c : cancels) {
    SCOPED_TRACE(c.setting);
    Settings.COLORBORDER = c.setting;
    starts.clear();
    Cfg->ButtonBorder->click();
    EXPECT_EQ(starts, std::vector<uint32_t>{0x102030});  // the last colour given with OK
    EXPECT_EQ(Settings.COLORBORDER.str(), c.after);
    EXPECT_EQ(Background(Cfg->PanelBorder), Rgb(StrToInt("$" + std::string(c.after))));
  }

  // The button of blank cells' font colour is disabled and does nothing.
  EXPECT_FALSE(Cfg->ButtonFGblank->isEnabled());
  starts.clear();
  // The click handler is called directly, because clicking a disabled button does nothing in Qt
  // either way. Calling the handler shows that the handler itself opens no chooser.
  Cfg->ButtonFGblankClick();
  EXPECT_TRUE(starts.empty());
}

// ---- language tab

TEST_F(FormCfgCommandsTest, TheLanguageListHoldsTheNamesOfTheLanguageFiles) {
  // A name with two dots, a folder, and a backup file. The expected list shows "my" and "folder"
  // as items, while the ".bak" file adds no item of its own.
  WriteBytes(Path("my.old.lang"), "");
  std::filesystem::create_directory(Path("folder.lang"));
  WriteBytes(Path("English.lang.bak"), "");
  OpenWindow();
  EXPECT_EQ(Cfg->cbLanguage->Items(), (std::vector<std::string>{"Deutsch", "English", "folder", "my"}));
  // No language is selected at opening: the text is empty and the index is -1.
  EXPECT_EQ(Cfg->cbLanguage->Text(), "");
  EXPECT_EQ(Cfg->cbLanguage->currentIndex(), -1);
}

TEST_F(FormCfgCommandsTest, ChoosingALanguageLoadsItAtOnce) {
  OpenWindow();
  const int deutsch = 0;
  ASSERT_EQ(Cfg->cbLanguage->Items()[deutsch], "Deutsch");
  // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to stand
  // for a choice made with the mouse.
  Cfg->cbLanguage->setCurrentIndex(deutsch);
  emit Cfg->cbLanguage->activated(deutsch);  // the user's choice from the list
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(Cfg->EditLanguage->Text(), "Deutsch");
  EXPECT_EQ(Cfg->EditMon->Text(), "Montag");
  EXPECT_EQ(Cfg->EditMar->Text(), "M\xE4rz");
  // Loading changes the global month names and the main window's caption at once. LANGUAGESELECTED
  // changes only on OK.
  EXPECT_EQ(MonthNames[2].str(), "M\xE4rz");
  EXPECT_EQ(FromQt(FormMain->ButtonCfg->text()), "Einstellungen");
  EXPECT_EQ(Settings.LANGUAGESELECTED.str(), "English");  // until OK

  // Typed letter by letter: each name without a file fails and changes nothing.
  Cfg->EditMon->SetText("edited");
  Cfg->cbLanguage->setFocus();
  Cfg->cbLanguage->SetText("");
  // Each keystroke tries to load the text typed so far. "E", "En" and "Eng" each fail with "File
  // not found", and the boxes and the names in use keep their values.
  QTest::keyClicks(Cfg->cbLanguage, "Eng");
  EXPECT_EQ(answers.Texts(TDialogKind::Error), (std::vector<std::string>(3, "File not found")));
  EXPECT_EQ(Cfg->EditLanguage->Text(), "Deutsch");
  EXPECT_EQ(Cfg->EditMon->Text(), "edited");
  EXPECT_EQ(DayNames[1].str(), "Montag");
  answers.Shown.clear();
  // Four more keystrokes: the three partial names fail, and "English" loads. The boxes then show
  // the English names and replace the edited day name.
  QTest::keyClicks(Cfg->cbLanguage, "lish");
  EXPECT_EQ(answers.Texts(TDialogKind::Error).size(), 3u);  // "Engl", "Engli", "Englis"
  EXPECT_EQ(Cfg->EditLanguage->Text(), "English");
  EXPECT_EQ(Cfg->EditMon->Text(), "Monday");

  // Emptied: nothing is loaded, the boxes show the names in use again.
  Cfg->EditMon->SetText("edited");
  answers.Shown.clear();
  // Selecting all and pressing Delete empties the box. An empty name loads nothing and raises no
  // box, but the boxes show the names in use again.
  Cfg->cbLanguage->lineEdit()->selectAll();
  QTest::keyClick(Cfg->cbLanguage, Qt::Key_Delete);
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(Cfg->EditMon->Text(), "Monday");
  EXPECT_EQ(Cfg->EditLanguage->Text(), "English");

  // Cancel keeps the language loaded; the next opening loads the setting's.
  Cfg->cbLanguage->setCurrentIndex(deutsch);
  emit Cfg->cbLanguage->activated(deutsch);
  Cfg->ButtonCancel->click();
  EXPECT_EQ(DayNames[0].str(), "Sonntag");
  OpenWindow();
  EXPECT_EQ(DayNames[0].str(), "Sunday");
  EXPECT_EQ(Cfg->EditLanguage->Text(), "English");
}

TEST_F(FormCfgCommandsTest, AddNewLanguageWritesTheNamesOfTheBoxes) {
  OpenWindow();
  const char* months[12] = {"Jan.", "Feb.", "Mar.", "Apr.", "May", "June", "July", "Aug.", "Sep.", "Oct.", "Nov.",
                            "Dec."};
  const char* days[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  // MonthEdits has 12 boxes and DayEdits has 7. Their texts, in order, make the file's MONTH1 to
  // MONTH12 and DAY1 to DAY7 lines.
  for (int k = 0; k < 12; ++k) Cfg->MonthEdits[k]->SetText(months[k]);
  for (int k = 0; k < 7; ++k) Cfg->DayEdits[k]->SetText(days[k]);
  Cfg->EditLanguage->SetText("Short");
  Cfg->ButtonAddLang->click();
  EXPECT_TRUE(answers.Shown.empty());
  std::vector<std::string> lines;
  for (int k = 0; k < 12; ++k) lines.push_back("MONTH" + std::to_string(k + 1) + "=" + months[k]);
  for (int k = 0; k < 7; ++k) lines.push_back("DAY" + std::to_string(k + 1) + "=" + days[k]);
  EXPECT_EQ(ReadBytes(Path("Short.lang")), Lines(lines));
  // The new name joins the list in sorted position between the existing names.
  EXPECT_EQ(Cfg->cbLanguage->Items(), (std::vector<std::string>{"Deutsch", "English", "Short"}));
  // Nothing is loaded by adding.
  EXPECT_EQ(MonthNames[0].str(), "January");
  EXPECT_EQ(Cfg->EditLanguage->Text(), "Short");

  // Chosen afterwards, it fills the boxes with the names just written.
  for (TEdit* edit : Cfg->MonthEdits) edit->SetText("");
  Cfg->cbLanguage->setCurrentIndex(2);
  emit Cfg->cbLanguage->activated(2);
  EXPECT_EQ(Cfg->EditJan->Text(), "Jan.");
  EXPECT_EQ(Cfg->EditSat->Text(), "Sa");

  // OK stores the name; the names in use stay those loaded last.
  Cfg->ButtonOk->click();
  EXPECT_EQ(Settings.LANGUAGESELECTED.str(), "Short");

  // A name already listed replaces its file after a Yes and is listed twice.
  OpenWindow();
  answers.AnswerYesNo = [](const std::string&) { return true; };
  Cfg->EditLanguage->SetText("English");
  Cfg->ButtonAddLang->click();
  EXPECT_EQ(answers.Texts(TDialogKind::YesNo).size(), 1u);
  EXPECT_EQ(ReadBytes(Path("English.lang")), Lines(lines));
  EXPECT_EQ(Cfg->cbLanguage->Items(), (std::vector<std::string>{"Deutsch", "English", "English", "Short"}));

  // An empty name writes ".lang" in the program folder.
  Cfg->EditLanguage->SetText("");
  Cfg->ButtonAddLang->click();
  EXPECT_TRUE(std::filesystem::exists(Path(".lang")));
  EXPECT_EQ(Cfg->cbLanguage->Items().front(), "");
}

// The language box shows the language in use: Add pressed without a new name
// would replace that language's file, and the captions it holds with it.
TEST_F(FormCfgCommandsTest, AddNewLanguageAsksBeforeReplacingALanguageFile) {
  // An extra caption line is added to English.lang, so a rewrite that drops it can be told apart
  // from the file left untouched.
  const std::string english = ReadBytes(Path("English.lang")) + "formMain.ButtonCfg=Settings\r\n";
  WriteBytes(Path("English.lang"), english);
  OpenWindow();
  ASSERT_EQ(Cfg->EditLanguage->Text(), "English");
  const std::string question = "The language file English.lang already exists. Do you want to replace it?";

  // The answer is read through a reference, so the same handler first answers No and then Yes.
  bool answer = false;
  answers.AnswerYesNo = [&](const std::string&) { return answer; };
  const auto before = Snapshot();
  // No is answered: exactly one Yes/No box titled "Quillmont" is shown, and nothing on disk or in
  // the list changes.
  Cfg->ButtonAddLang->click();
  EXPECT_EQ(answers.Shown, (std::vector<TShownDialog>{{TDialogKind::YesNo, "Quillmont", question}}));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(ReadBytes(Path("English.lang")), english);
  EXPECT_EQ(Cfg->cbLanguage->Items(), (std::vector<std::string>{"Deutsch", "English"}));
  EXPECT_EQ(Cfg->EditLanguage->Text(), "English");

  // Yes: the file holds the nineteen names of the boxes, as without the question.
  answers.Shown.clear();
  answer = true;
  Cfg->ButtonAddLang->click();
  EXPECT_EQ(answers.Texts(TDialogKind::YesNo), std::vector<std::string>{question});
  std::string names;
  for (int k = 0; k < 12; ++k) names += "MONTH" + std::to_string(k + 1) + "=" + EnglishMonthNames[k] + "\r\n";
  const char* days[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int k = 0; k < 7; ++k) names += "DAY" + std::to_string(k + 1) + "=" + days[k] + "\r\n";
  // After the Yes, the file holds only the nineteen names of the boxes, so the extra caption line
  // is gone.
  EXPECT_EQ(ReadBytes(Path("English.lang")), names);
  EXPECT_EQ(Cfg->cbLanguage->Items(), (std::vector<std::string>{"Deutsch", "English", "English"}));
}

TEST_F(FormCfgCommandsTest, ALanguageNameThatLeavesTheProgramFolderIsRefused) {
  // A real subfolder exists, so "sub/x" and "sub\x" would name a writable place if they were not
  // refused.
  std::filesystem::create_directory(Path("sub"));
  OpenWindow();
  const auto before = Snapshot();
  for (const char* name : {"../elsewhere", "sub/x", "sub\\x"}) {
    SCOPED_TRACE(name);
    answers.Shown.clear();
    Cfg->EditLanguage->SetText(name);
    Cfg->ButtonAddLang->click();
    EXPECT_EQ(answers.Texts(TDialogKind::Plain),
              std::vector<std::string>{"A language name cannot hold \"\\\" or \"/\"."});
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(std::filesystem::exists(Path("../elsewhere.lang")));
  // The list keeps only its two entries, Deutsch and English: no refused name is added.
  EXPECT_EQ(Cfg->cbLanguage->Items().size(), 2u);
}

}  // namespace
