// Nothing that stood in a calendar's files is lost by the next save: a
// calendar switch that fails part-way, notes and recurring files that a load
// could not take whole, and files changed by another program meanwhile. Each
// case goes through the windows as a user does and compares the files.
#include "tests/desktop/formcfg_fixture.h"
#include "tests/support/specialfiles.h"

#include "desktop/formaddnote.h"
#include "widgets/edits.h"
#include "platform/credentials.h"
#include "widgets/gauge.h"
#include "widgets/monthgrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A notes line with the first note set.
std::string NotesLine(const std::string& month, const std::string& day, const std::string& year,
                      const std::string& note) {
  std::string line = "\"" + month + "\",\"" + day + "\",\"" + year + "\",\"" + note + "\"";
  for (int k = 0; k < 21; ++k) line += ",\"\"";
  return line + "\r\n";
}

std::size_t LineCount(const std::string& bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

class KeptLinesTest : public FormCfgTest {
 protected:
  void MakeCalendar(const std::string& name, const std::string& notes, const std::string& settings) {
    WriteBytes(Path("calendars/" + name), notes);
    WriteBytes(Path("calendars/" + name + ".cfg"), "HTMLPATH=" + Folder() + "\r\n" + settings);
    WriteBytes(Path("calendars/" + name + ".rcr"), "");
  }
  // A switch made as the user makes it: the calendar's name picked from the list.
  void Switch(const std::string& name) {
    FormMain->cbSelectCalendar->AddItem(name);
    ChooseCalendar(IndexOf(name));
  }
  // A double click on the day of the grid's month, a note typed, OK; a store
  // that is refused keeps the editor open, and it is then cancelled.
  void StoreNote(int year, int month, int day, const QString& note, bool stored = true) {
    TCalendar* grid = FormMain->Calendar1;
    grid->SetDate(year, month, day);
    const TMonthGrid& layout = grid->Layout();
    for (int row = 0; row < 6; ++row) {
      for (int col = 0; col < 7; ++col) {
        if (layout.Days[row][col] != day) continue;
        QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->CellRect(row, col).center());
        ASSERT_TRUE(FormAddNote.Window()->isVisible());
        FormAddNote.Window()->sgNotes->SetCells(1, 1, note);
        FormAddNote.Window()->ButtonOk->click();
        ASSERT_EQ(FormAddNote.Window()->isVisible(), !stored);
        if (!stored) FormAddNote.Window()->ButtonCancel->click();
        return;
      }
    }
    FAIL() << "no cell for day " << day;
  }
  std::string Notes(const std::string& name) { return ReadBytes(Path("calendars/" + name)); }
  // The kept copies beside the calendar files, by name.
  std::vector<std::string> KeptFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path("calendars"))) {
      const std::string name = entry.path().filename().string();
      if (name.find(".kept") != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Caption() const { return FormMain->windowTitle().toStdString(); }
  // How many plain boxes named what.
  int Telling(const std::string& what) const {
    const std::vector<std::string> told = answers.Texts(TDialogKind::Plain);
    return static_cast<int>(
        std::count_if(told.begin(), told.end(), [&](const std::string& text) { return text.find(what) != std::string::npos; }));
  }
};

// The worst of them: the language load fails, and before, the notes load was
// skipped while the notes file already named the new calendar.
TEST_F(KeptLinesTest, ASwitchWhoseLanguageFileIsMissingStillLoadsTheNotes) {
  const std::string notes = NotesLine("4", "1", "2003", "one") + NotesLine("4", "2", "2003", "two") +
                            NotesLine("4", "3", "2003", "three");
  MakeCalendar("work", notes, "LANGUAGESELECTED=Missing\r\n");
  Switch("work");
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File not found"});
  EXPECT_EQ(CountUsedSlots(), 3);
  EXPECT_EQ(FormMain->GaugeUsage->Progress(), 3);
  EXPECT_EQ(Caption(), "Quillmont - work");

  StoreNote(2003, 4, 20, "four");
  const std::string saved = Notes("work");
  EXPECT_EQ(LineCount(saved), 1000u);
  EXPECT_EQ(saved.substr(0, notes.size()), notes);
  EXPECT_EQ(saved.substr(notes.size(), NotesLine("4", "20", "2003", "four").size()), NotesLine("4", "20", "2003", "four"));
  EXPECT_TRUE(KeptFiles().empty());  // the table held the whole file: no copy
  EXPECT_TRUE(answers.Texts(TDialogKind::Plain).empty());
}

// A missing settings or recurring file fails its own step only.
TEST_F(KeptLinesTest, ASwitchWithAMissingSettingsOrRecurringFileStillLoadsTheNotes) {
  for (const std::string missing : {".cfg", ".rcr"}) {
    SCOPED_TRACE(missing);
    const std::string name = "cal" + missing.substr(1);
    const std::string notes = NotesLine("4", "1", "2003", "one") + NotesLine("4", "2", "2003", "two");
    MakeCalendar(name, notes, "STARTWEEK=1\r\n");
    fs::remove(Path("calendars/" + name + missing));
    answers.Shown.clear();
    Switch(name);
    EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File not found"});
    EXPECT_EQ(CountUsedSlots(), 2);
    EXPECT_EQ(Caption(), "Quillmont - " + name);
    StoreNote(2003, 4, 21, "new");
    EXPECT_EQ(Notes(name).substr(0, notes.size()), notes);
  }
}

// The cases where a load leaves lines out: before the first rewrite the file
// is kept as it stood, beside itself, and the user is told where, once.
TEST_F(KeptLinesTest, LinesALoadLeftOutAreKeptBeforeTheNextStore) {
  // Two free slots first in each, so that both stores below find room.
  const std::string twoFree = NotesLine("0", "0", "0", "") + NotesLine("0", "0", "0", "");
  std::string past1000 = twoFree, farPast1000 = twoFree;
  for (int k = 3; k <= 1002; ++k) past1000 += NotesLine("1", std::to_string(1 + k % 28), std::to_string(1000 + k), "n");
  for (int k = 3; k <= 6000; ++k) farPast1000 += NotesLine("2", std::to_string(1 + k % 28), std::to_string(k), "n");
  const struct {
    const char* what;
    std::string notes;
    std::vector<std::string> loadErrors;
    int loadMessages;  // "Maximum entries exceeded. Purge old entries."
  } cases[] = {
      {"a bad date field",
       NotesLine("12", "1", "2026", "one") + NotesLine("5q", "2", "2026", "bad") + NotesLine("12", "3", "2026", "three"),
       {"'5q' is not a valid integer value"},
       0},
      {"a hexadecimal date field",
       NotesLine("12", "1", "2026", "one") + NotesLine("$3", "2", "2026", "hex") + NotesLine("12", "3", "2026", "three"),
       {"'$3' is not a valid integer value"},
       0},
      // Lines past the table are told of once per load, not once per line.
      {"1002 lines", past1000, {}, 1},
      {"6000 lines", farPast1000, {}, 1},
      // A month-0 slot is free and the store takes it: its text (an old
      // record converted by hand) would go without a copy.
      {"a month-0 line holding text",
       NotesLine("0", "5", "2001", "by hand") + NotesLine("12", "3", "2026", "three"),
       {},
       0},
      // A Ctrl-Z left by an old editor, with lines added after it: the
      // reader ends at the Ctrl-Z, so the lines after it reach no slot.
      {"lines after a Ctrl-Z",
       NotesLine("12", "1", "2026", "one") + "\x1A" + NotesLine("12", "3", "2026", "three"),
       {},
       0},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "calendar" + std::to_string(++n);
    MakeCalendar(name, c.notes, "");
    answers.Shown.clear();
    Switch(name);
    EXPECT_EQ(answers.Texts(TDialogKind::Error), c.loadErrors);
    EXPECT_EQ(answers.Texts(TDialogKind::Plain).size(), static_cast<std::size_t>(c.loadMessages));
    answers.Shown.clear();

    StoreNote(2026, 12, 20, "stored");
    const std::string kept = "calendars/" + name + ".kept";
    EXPECT_EQ(ReadBytes(Path(kept)), c.notes);  // every original line, byte for byte
    EXPECT_EQ(Telling(Path(kept)), 1);
    EXPECT_EQ(LineCount(Notes(name)), 1000u);

    // The copy is made once: the next store writes the file as it always does.
    answers.Shown.clear();
    StoreNote(2026, 12, 21, "again");
    EXPECT_EQ(Telling(".kept"), 0);
    EXPECT_FALSE(fs::exists(Path(kept + "2")));
  }
}

// A name typed into the selector that no calendar can have would bind another
// file as the notes file: it is no switch, and a note stored after it goes to
// the calendar still in use, whose name the caption shows.
TEST_F(KeptLinesTest, ATypedNameThatNoCalendarCanHaveBindsNoOtherFile) {
  WriteBytes(Path("calendars/default calendar.rcr"), "\"1\",\"1\",\"New year\"\r\n");
  WriteBytes(Path("notes"), NotesLine("4", "1", "2003", "not a calendar"));
  const std::string work = NotesLine("4", "2", "2003", "work");
  MakeCalendar("work", work, "");
  const struct {
    const char* typed;
    std::string inUse;  // the calendar the last switch on the way chose
    std::string notes;  // its notes
  } cases[] = {
      {"work.cfg", "work", work},
      {"work.rcr", "work", work},
      {"../notes", "work", work},
      {"default calendar.cfg", "default calendar", ""},  // on the way: "default calendar"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Switch("work");
    const auto before = Snapshot();
    answers.Shown.clear();
    QLineEdit* text = FormMain->cbSelectCalendar->lineEdit();
    text->selectAll();
    QTest::keyClicks(text, c.typed);
    for (const std::string& error : answers.Texts(TDialogKind::Error)) EXPECT_EQ(error, "File not found");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(NotesFile, Folder() + "calendars\\" + c.inUse);
    EXPECT_EQ(Caption(), "Quillmont - " + c.inUse);

    StoreNote(2003, 4, 3, "stored");
    const std::string expected = c.notes + NotesLine("4", "3", "2003", "stored");
    EXPECT_EQ(Notes(c.inUse).substr(0, expected.size()), expected);
    for (const auto& [file, content] : before) {
      if (file != Path("calendars/" + c.inUse)) {
        EXPECT_EQ(ReadBytes(file), content.first) << file;
      }
    }
    EXPECT_TRUE(KeptFiles().empty());
    WriteBytes(Path("calendars/" + c.inUse), c.notes);
  }
}

// Start-up reads the default calendar the same way: a bad line at start keeps
// the lines after it too.
TEST_F(KeptLinesTest, ABadLineAtStartUpIsKeptBeforeTheNextStore) {
  const std::string notes =
      NotesLine("12", "1", "2026", "one") + NotesLine("x5", "2", "2026", "bad") + NotesLine("12", "3", "2026", "three");
  WriteBytes(Path("calendars/default calendar"), notes);
  Restart();
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"'x5' is not a valid integer value"});
  EXPECT_EQ(FormMain->GaugeUsage->Progress(), 1);
  StoreNote(2026, 12, 24, "eve");
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar.kept")), notes);
  EXPECT_EQ(KeptFiles(), std::vector<std::string>{"default calendar.kept"});
  // The copy is no calendar: the selector does not list it after a restart.
  Restart();
  const std::vector<std::string> items = FormMain->cbSelectCalendar->Items();
  EXPECT_EQ(std::count(items.begin(), items.end(), "default calendar.kept"), 0);
}

// Another program appending to the notes file (Vantrel converting a year)
// or rewriting it (a second Dayquill) while the calendar is open.
TEST_F(KeptLinesTest, ANotesFileChangedByAnotherProgramIsKeptBeforeTheNextStore) {
  const std::string notes = NotesLine("4", "1", "2003", "one");
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "appended" : "rewritten");
    const std::string name = append ? "appended" : "rewritten";
    MakeCalendar(name, notes, "");
    Switch(name);
    const std::string other = append ? notes + NotesLine("7", "7", "1999", "converted") : NotesLine("9", "9", "2009", "other");
    if (append) {
      WriteBytes(Path("calendars/" + name), other);
    } else {
      WriteBytes(Path("calendars/" + name + ".new"), other);
      fs::rename(Path("calendars/" + name + ".new"), Path("calendars/" + name));
    }
    answers.Shown.clear();
    StoreNote(2003, 4, 5, "mine");
    EXPECT_EQ(ReadBytes(Path("calendars/" + name + ".kept")), other);
    ASSERT_EQ(answers.Texts(TDialogKind::Plain).size(), 1u);
    EXPECT_NE(answers.Texts(TDialogKind::Plain)[0].find("changed by another program"), std::string::npos);
  }
}

// The normal path: a file read whole and unchanged is rewritten as always,
// with no copy and no message.
TEST_F(KeptLinesTest, AWholeLoadStoresWithoutACopy) {
  MakeCalendar("plain", NotesLine("4", "1", "2003", "one"), "");
  Switch("plain");
  StoreNote(2003, 4, 1, "changed");
  StoreNote(2003, 4, 2, "added");
  EXPECT_TRUE(KeptFiles().empty());
  EXPECT_TRUE(answers.Texts(TDialogKind::Plain).empty());
  const std::string expected = NotesLine("4", "1", "2003", "changed") + NotesLine("4", "2", "2003", "added");
  EXPECT_EQ(Notes("plain").substr(0, expected.size()), expected);
}

// Recurring entries past the 499th: the configuration window's OK keeps the
// file before it writes the 499 entries the grid held.
TEST_F(KeptLinesTest, RecurringEntriesPastTheGridAreKeptByTheConfigurationOk) {
  std::string recurring;
  for (int k = 1; k <= 600; ++k) recurring += "\"1\",\"1\",\"entry " + std::to_string(k) + "\"\r\n";
  WriteBytes(Path("calendars/default calendar.rcr"), recurring);
  OpenWindow();
  Cfg->ButtonOk->click();
  ASSERT_FALSE(Cfg->isVisible());
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar.rcr.kept")), recurring);
  EXPECT_EQ(LineCount(ReadBytes(Path("calendars/default calendar.rcr"))), 499u);
  ASSERT_EQ(answers.Texts(TDialogKind::Plain).size(), 1u);
  EXPECT_NE(answers.Texts(TDialogKind::Plain)[0].find(Path("calendars/default calendar.rcr.kept")), std::string::npos);

  // A file of 499 entries read whole is written back without a copy.
  answers.Shown.clear();
  OpenWindow();
  Cfg->ButtonOk->click();
  EXPECT_TRUE(answers.Texts(TDialogKind::Plain).empty());
  EXPECT_EQ(KeptFiles(), std::vector<std::string>{"default calendar.rcr.kept"});
}

// A settings file whose load stopped at a bad number, or at a Ctrl-Z inside a
// value (a title saved before such bytes were written as blanks): the
// configuration window's OK keeps the file as it stood before replacing it.
TEST_F(KeptLinesTest, ASettingsFileReadInPartIsKeptByTheConfigurationOk) {
  const struct {
    const char* name;
    std::string settings;
    std::vector<std::string> loadErrors;
  } cases[] = {
      {"club", "HTMLPATH=" + Folder() + "\r\nSTARTYEAR=first\r\nTITLE=Club days\r\n",
       {"'first' is not a valid integer value"}},
      {"cut", "HTMLPATH=" + Folder() + "\r\nTITLE=Club\x1A" "days\r\nAUTHOR=Mira\r\nHEADERFILE=head.html\r\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeCalendar(c.name, "", "");
    WriteBytes(Path("calendars/" + std::string(c.name) + ".cfg"), c.settings);
    answers.Shown.clear();
    Switch(c.name);
    EXPECT_EQ(answers.Texts(TDialogKind::Error), c.loadErrors);
    answers.Shown.clear();
    OpenWindow();
    Cfg->ButtonOk->click();
    EXPECT_EQ(ReadBytes(Path("calendars/" + std::string(c.name) + ".cfg.kept")), c.settings);
    EXPECT_EQ(answers.Texts(TDialogKind::Plain).size(), 1u);
  }
}

// A calendar whose files are links to a device node (a user's link left to
// /dev/null): the load is refused, and so is every save through the link,
// which leaves the node and the link as they were. The node is the test's
// own, or a FIFO where no node can be made.
TEST_F(KeptLinesTest, ASaveThroughALinkToADeviceIsRefusedAndReplacesNothing) {
  MakeCalendar("linked", "", "SELECTEDSTARTMONTH=1\r\nSELECTEDSTARTYEAR=2003\r\n");
  if (!MakeDeviceNode(Path("device"))) MakeFifo(Path("device"));
  fs::remove(Path("calendars/linked"));
  fs::create_symlink(Path("device"), Path("calendars/linked"));
  Switch("linked");
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File access denied"});
  // The settings file is made a link after it was read.
  fs::remove(Path("calendars/linked.cfg"));
  fs::create_symlink(Path("device"), Path("calendars/linked.cfg"));
  const TNodeState device = NodeState(Path("device"));
  const TNodeState notesLink = NodeState(Path("calendars/linked"));
  const TNodeState settingsLink = NodeState(Path("calendars/linked.cfg"));

  answers.Shown.clear();
  {
    const TStepWatch watch("storing a note");
    StoreNote(2003, 4, 5, "mine", false);
  }
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File access denied"});
  answers.Shown.clear();
  OpenWindow();
  {
    const TStepWatch watch("the configuration window's OK");
    Cfg->ButtonOk->click();
  }
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File access denied"});
  EXPECT_EQ(NodeState(Path("device")), device);
  EXPECT_EQ(NodeState(Path("calendars/linked")), notesLink);
  EXPECT_EQ(NodeState(Path("calendars/linked.cfg")), settingsLink);
  EXPECT_TRUE(KeptFiles().empty());
}

// Calendars with names of 247 to 255 characters made in the configuration
// window: a name whose settings file could not be named is refused with a
// plain message before anything is written; every other one can be saved,
// also when each of its files must first be kept because another program
// changed it, under kept names that the folder takes.
TEST_F(KeptLinesTest, CalendarsWithLongNamesAreSavedOrRefusedAtCreation) {
  const std::string refusal = "That calendar name is too long: its settings file, the name with \".cfg\", would be "
                              "longer than the 255 bytes a file name can have.";
  for (std::size_t length = 247; length <= 255; ++length) {
    SCOPED_TRACE(length);
    const std::string name(length, static_cast<char>('a' + length % 26));
    const std::string base = "calendars/" + name;
    answers.Shown.clear();
    OpenWindow();
    Cfg->EditNewCalendar->SetText(name);
    Cfg->ButtonCreate->click();
    Cfg->ButtonCancel->click();
    if (length + 4 > 255) {
      EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{refusal});
      EXPECT_FALSE(fs::exists(Path(base)));
      const std::vector<std::string> listed = FormMain->cbSelectCalendar->Items();
      EXPECT_EQ(std::find(listed.begin(), listed.end(), name), listed.end());
      continue;
    }
    ASSERT_TRUE(answers.Shown.empty());
    ChooseCalendar(IndexOf(name));
    ASSERT_EQ(Caption(), "Quillmont - " + name);

    // Another program writes to the notes file after the switch read it.
    const std::string notes = NotesLine("7", "7", "1999", "converted");
    WriteBytes(Path(base), notes);
    {
      const TStepWatch watch("storing a note", std::chrono::seconds(5));
      StoreNote(2003, 4, 5, "mine");
    }
    EXPECT_EQ(Notes(name).substr(0, NotesLine("4", "5", "2003", "mine").size()), NotesLine("4", "5", "2003", "mine"));

    // And to the settings and recurring entries files while the window is open.
    OpenWindow();
    const std::string settings = ReadBytes(Path(base + ".cfg")) + "AUTHOR=Other\r\n";
    const std::string recurring = "\"1\",\"1\",\"New year\"\r\n";
    WriteBytes(Path(base + ".cfg"), settings);
    WriteBytes(Path(base + ".rcr"), recurring);
    {
      const TStepWatch watch("the configuration window's OK", std::chrono::seconds(5));
      Cfg->ButtonOk->click();
    }
    EXPECT_FALSE(Cfg->isVisible());
    EXPECT_TRUE(answers.Texts(TDialogKind::Error).empty());
    EXPECT_EQ(ReadBytes(Path(base + ".rcr")), "");

    // Three kept copies, each named in a box, each holding what the other program wrote.
    std::vector<std::string> kept;
    for (const std::string& file : KeptFiles()) {
      if (file.starts_with(name.substr(0, 200))) kept.push_back(file);
    }
    ASSERT_EQ(kept.size(), 3u);
    const std::vector<std::string> told = answers.Texts(TDialogKind::Plain);
    for (const std::string& file : kept) {
      EXPECT_LE(file.size(), 255u) << file;
      const std::string bytes = ReadBytes(Path("calendars/" + file));
      EXPECT_TRUE(bytes == notes || bytes == settings || bytes == recurring) << file;
      EXPECT_EQ(std::count_if(told.begin(), told.end(),
                              [&](const std::string& text) { return text.find(file) != std::string::npos; }),
                1)
          << file;
    }
    ChooseCalendar(IndexOf("default calendar"));
  }
}

// A snippet file that an editor or a second Dayquill wrote after this one
// read it (or created where there was none) is what the memo shows at the next
// opening, and OK writes it back as it is: no copy, no message.
TEST_F(KeptLinesTest, ASnippetFileChangedByAnotherProgramShowsInItsMemo) {
  const std::string edited = "<P>My header typed in an editor</P>\r\n";
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "changed" : "created");
    fs::remove(Path("dayquill.header"));
    if (existed) WriteBytes(Path("dayquill.header"), "<P>old</P>");
    Restart();
    Cfg = FormCfg.Window();
    WriteBytes(Path("dayquill.header.new"), edited);
    fs::rename(Path("dayquill.header.new"), Path("dayquill.header"));
    OpenWindow();
    EXPECT_EQ(FromQt(Cfg->MemoHeader->toPlainText()), "<P>My header typed in an editor</P>\n");
    Cfg->ButtonOk->click();
    ASSERT_FALSE(Cfg->isVisible());
    EXPECT_EQ(ReadBytes(Path("dayquill.header")), edited);
    EXPECT_FALSE(fs::exists(Path("dayquill.header.kept")));
    EXPECT_TRUE(answers.Texts(TDialogKind::Plain).empty());
  }
}

// A snippet file changed on disk while the memo holds what the user typed
// since, or while the window is open: OK writes the memo and keeps the
// changed file beside it, and says where.
TEST_F(KeptLinesTest, ASnippetFileChangedOnDiskIsKeptBeforeOkReplacesIt) {
  const std::string other = "<P>from another program</P>";
  const struct {
    const char* what;
    bool typedBefore;  // typed into the memo, then Cancel, then the file changed
    std::string memo;  // what OK writes
  } cases[] = {
      {"typed, then changed", true, "typed<P>start</P>"},
      {"changed while open", false, "<P>start</P>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Path("dayquill.footer.kept"));
    WriteBytes(Path("dayquill.footer"), "<P>start</P>");
    Restart();
    Cfg = FormCfg.Window();
    answers.Shown.clear();
    OpenWindow();
    if (c.typedBefore) {
      Cfg->MemoFooter->moveCursor(QTextCursor::Start);
      QTest::keyClicks(Cfg->MemoFooter, "typed");
      Cfg->ButtonCancel->click();
      WriteBytes(Path("dayquill.footer"), other);
      OpenWindow();
    } else {
      WriteBytes(Path("dayquill.footer"), other);
    }
    EXPECT_EQ(FromQt(Cfg->MemoFooter->toPlainText()), c.memo) << "the typed text stays";
    Cfg->ButtonOk->click();
    ASSERT_FALSE(Cfg->isVisible());
    EXPECT_EQ(ReadBytes(Path("dayquill.footer")), c.memo);
    EXPECT_EQ(ReadBytes(Path("dayquill.footer.kept")), other);
    EXPECT_EQ(ReadBytes(Path("dayquill.header")), "") << "an unchanged file is replaced without a copy";
    EXPECT_EQ(Telling(".kept"), 1);
    EXPECT_EQ(Telling(Path("dayquill.footer.kept")), 1);
  }
}

// A header snippet file that start-up could not read (a stray FIFO) leaves
// the footer file unread behind it, and OK wrote the empty footer snippet
// over it. Once the FIFO is gone, the next opening shows the footer file in
// its memo, and OK writes it back as it was; while the FIFO stays, OK stops
// at the header and the footer file stays as it is.
TEST_F(KeptLinesTest, ASnippetFileLeftUnreadBehindAFailingOneIsNotLostByOk) {
  const std::string footer = "<P>footer of the site</P>\r\n";
  for (const bool headerStays : {false, true}) {
    SCOPED_TRACE(headerStays ? "the header still a FIFO" : "the FIFO removed");
    fs::remove(Path("dayquill.header"));
    fs::remove(Path("dayquill.footer.kept"));
    MakeFifo(Path("dayquill.header"));
    WriteBytes(Path("dayquill.footer"), footer);
    answers.Shown.clear();
    Restart();
    Cfg = FormCfg.Window();
    ASSERT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"Cannot open file dayquill.header"});
    if (!headerStays) fs::remove(Path("dayquill.header"));
    answers.Shown.clear();
    OpenWindow();
    if (headerStays) {
      // The header is as it was at start-up; the footer stays unread, and OK
      // stops at the header, which cannot be replaced.
      Cfg->ButtonOk->click();
      EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"Cannot create file dayquill.header"});
      EXPECT_EQ(ReadBytes(Path("dayquill.footer")), footer);
      Cfg->ButtonCancel->click();
      continue;
    }
    EXPECT_EQ(FromQt(Cfg->MemoFooter->toPlainText()), "<P>footer of the site</P>\n");
    Cfg->ButtonOk->click();
    ASSERT_FALSE(Cfg->isVisible());
    EXPECT_TRUE(answers.Texts(TDialogKind::Error).empty());
    EXPECT_EQ(ReadBytes(Path("dayquill.footer")), footer);
    EXPECT_EQ(ReadBytes(Path("dayquill.header")), "");
    EXPECT_FALSE(fs::exists(Path("dayquill.footer.kept")));
  }
}

// The copy of a settings file kept by the configuration window's OK holds no
// password: the FTPPASSWORD value is emptied once the password is in the
// store, every other byte stays.
TEST_F(KeptLinesTest, AKeptSettingsCopyHoldsNoPassword) {
  const std::string path = "HTMLPATH=" + Folder() + "\r\n";
  const struct {
    const char* name;
    std::string settings;
    std::string changed;  // what another program writes after the load; empty for none
    std::vector<std::string> loadErrors;
    std::string kept;
  } cases[] = {
      {"partial", path + "STARTWEEK=x\r\nFTPPASSWORD=secret\r\nTITLE=Club\r\n", "",
       {"'x' is not a valid integer value"}, path + "STARTWEEK=x\r\nFTPPASSWORD=\r\nTITLE=Club\r\n"},
      // Also past a Ctrl-Z, which no reader reaches, and in a line without its end.
      {"changed", path + "ftpPassword=secret\r\n",
       path + "ftpPassword=secret\r\nTITLE=Added elsewhere\x1A\r\nFTPPASSWORD=secret", {},
       path + "ftpPassword=\r\nTITLE=Added elsewhere\x1A\r\nFTPPASSWORD="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cfg = Path("calendars/" + std::string(c.name) + ".cfg");
    MakeCalendar(c.name, "", "");
    WriteBytes(cfg, c.settings);
    RemovePassword(cfg);
    answers.Shown.clear();
    Switch(c.name);
    EXPECT_EQ(answers.Texts(TDialogKind::Error), c.loadErrors);
    if (!c.changed.empty()) WriteBytes(cfg, c.changed);
    answers.Shown.clear();
    OpenWindow();
    Cfg->ButtonOk->click();
    ASSERT_FALSE(Cfg->isVisible());

    EXPECT_EQ(ReadBytes(cfg + ".kept"), c.kept);
    EXPECT_EQ(ReadBytes(cfg).find("secret"), std::string::npos);
    EXPECT_EQ(Telling(cfg + ".kept"), 1);
    ResetCredentialStoreForTests();
    EXPECT_EQ(LookupPassword(cfg).Password, "secret") << "in the store, not only in the process";
  }
}

}  // namespace
