// Files no command may write over: a path or name that holds a NUL byte is
// refused before anything is opened (the system would take it only up to the
// NUL, and so name another file), and the write run writes its own pages,
// never a calendar's, a language's or the program's files. Each case goes
// through the windows as a user does and compares the files byte for byte.
#include "tests/desktop/formcfg_fixture.h"

#include <QPushButton>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string Nul(1, '\0');

std::string NotesLine(const std::string& month, const std::string& day, const std::string& year,
                      const std::string& note) {
  std::string line = "\"" + month + "\",\"" + day + "\",\"" + year + "\",\"" + note + "\"";
  for (int k = 0; k < 21; ++k) line += ",\"\"";
  return line + "\r\n";
}

class WrittenFilesTest : public FormCfgTest {
 protected:
  void MakeCalendar(const std::string& name, const std::string& settings) {
    WriteBytes(Path("calendars/" + name), NotesLine("4", "1", "2003", name + "'s note"));
    WriteBytes(Path("calendars/" + name + ".cfg"), settings);
    WriteBytes(Path("calendars/" + name + ".rcr"), "\"1\",\"1\",\"New year\"\r\n");
  }
  void Switch(const std::string& name) {
    FormMain->cbSelectCalendar->AddItem(name);
    ChooseCalendar(IndexOf(name));
  }
  void PressWrite() { QTest::mouseClick(FormMain->ButtonWrite, Qt::LeftButton); }
};

// HTMLPATH cut at its NUL byte named the calendar's notes file, and Write
// wrote a page over it. Every path or name setting is refused alike.
TEST_F(WrittenFilesTest, ANulByteInAPathOrNameIsAnInvalidFilename) {
  const struct {
    const char* name;
    std::string settings;
    std::vector<std::string> switchErrors;  // the boxes of the switch to the calendar
    bool write = true;                       // Write reads the setting
  } cases[] = {
      {"HTMLPATH", "HTMLPATH=" + Folder() + "calendars/work" + Nul + "/\r\n", {}},
      {"the header file", "HTMLPATH=" + Folder() + "\r\nHTMLOPTION=1\r\nHEADERFILE=calendars\\work" + Nul + ".html\r\n",
       {}},
      {"the footer file", "HTMLPATH=" + Folder() + "\r\nHTMLOPTION=1\r\nHEADERFILE=English.lang\r\nFOOTERFILE=calendars\\work" + Nul + "\r\n",
       {}},
      {"the language", "HTMLPATH=" + Folder() + "\r\nLANGUAGESELECTED=English" + Nul + "x\r\n", {"Invalid filename"},
       false},
      // The folder of the recurring entries: read at the switch and by Write.
      {"NOTEPATH", "NOTEPATH=calendars\\work" + Nul + "\\\r\nHTMLPATH=" + Folder() + "\r\n", {"Invalid filename"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string calendar = "work" + std::to_string(++n);
    MakeCalendar("work", "");
    MakeCalendar(calendar, c.settings);
    answers.Shown.clear();
    Switch(calendar);
    EXPECT_EQ(answers.Texts(TDialogKind::Error), c.switchErrors);
    if (!c.write) continue;
    const auto before = Snapshot();
    answers.Shown.clear();
    PressWrite();
    EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"Invalid filename"});
    EXPECT_EQ(Snapshot(), before);  // no page, no copy, the notes file as it was
  }
}

// The configuration window shows the path as read; its OK refuses it with the
// same message and writes nothing.
TEST_F(WrittenFilesTest, TheConfigurationOkRefusesAPathHoldingANulByte) {
  const struct {
    const char* name;
    std::string settings;
  } cases[] = {
      {"HTMLPATH", "HTMLPATH=" + Folder() + "calendars/work" + Nul + "/\r\n"},
      {"the header file", "HTMLPATH=" + Folder() + "\r\nHTMLOPTION=1\r\nHEADERFILE=calendars\\work" + Nul + "\r\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string calendar = "cfg" + std::to_string(++n);
    MakeCalendar(calendar, c.settings);
    Switch(calendar);
    OpenWindow();
    const auto before = Snapshot();
    answers.Shown.clear();
    Cfg->ButtonOk->click();
    EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"Invalid filename"});
    EXPECT_TRUE(Cfg->isVisible());
    EXPECT_EQ(Snapshot(), before);
    Cfg->ButtonCancel->click();
  }

  // A calendars folder holding a NUL byte: the grid shows no entries, not
  // those of the calendar the window showed before, and OK stops at them.
  MakeCalendar("work", "");
  Switch("work");
  OpenWindow();
  ASSERT_EQ(Cell(Cfg->sgRecurring, 3, 1), "New year");
  Cfg->ButtonCancel->click();
  MakeCalendar("nulfolder", "NOTEPATH=calendars\\work" + Nul + "\\\r\nHTMLPATH=" + Folder() +
                               "\r\nSELECTEDSTARTMONTH=1\r\nSELECTEDSTARTYEAR=2003\r\n");
  Switch("nulfolder");
  answers.Shown.clear();
  OpenWindow();
  // The snippets of the calendars folder, and the recurring entries.
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>(2, "Invalid filename"));
  EXPECT_EQ(Cell(Cfg->sgRecurring, 3, 1), "");
  const std::string settings = ReadBytes(Path("calendars/nulfolder.cfg"));
  answers.Shown.clear();
  Cfg->ButtonOk->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"Invalid filename"});
  EXPECT_TRUE(Cfg->isVisible());
  EXPECT_EQ(ReadBytes(Path("calendars/nulfolder.cfg")), settings);
  EXPECT_EQ(ReadBytes(Path("calendars/work.rcr")), "\"1\",\"1\",\"New year\"\r\n");
  Cfg->ButtonCancel->click();
}

// An output folder in the calendars folder with no extension makes every page
// a calendar's notes file, the year page that of the calendar "calendar"; a
// page can take the name of a settings or a language file too. Write refuses
// before any page is written.
TEST_F(WrittenFilesTest, WriteRefusesPagesInThePlaceOfTheSystemsFiles) {
  MakeCalendar("calendar", "");
  const struct {
    const char* name;
    std::string settings;
    std::string page;  // the first page refused
    const char* kind;
  } cases[] = {
      {"a calendar's name", "HTMLPATH=" + Folder() + "calendars/\r\nFILEEXTENSION=\r\n", "calendars/January",
       "a calendar's notes file"},
      {"a settings file", "HTMLPATH=" + Folder() + "calendars/\r\nFILEEXTENSION=.cfg\r\nHTMLFILENAME=2\r\n",
       "calendars/1.cfg", "a calendar's settings file"},
      {"a language file", "HTMLPATH=" + Folder() + "\r\nFILEEXTENSION=.lang\r\nHTMLFILENAME=1\r\n", "January.lang",
       "a language file"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string calendar = "site" + std::to_string(++n);
    MakeCalendar(calendar, c.settings);
    Switch(calendar);
    const auto before = Snapshot();
    answers.Shown.clear();
    PressWrite();
    EXPECT_EQ(answers.Texts(TDialogKind::Error),
              std::vector<std::string>{"Writing the calendar would put the page \"" + Path(c.page) +
                                       "\" in the place of " + c.kind + ". Choose another HTML output folder."});
    EXPECT_EQ(Snapshot(), before);
  }
  // Pages with their extension in the calendars folder are the run's own.
  MakeCalendar("pages", "HTMLPATH=" + Folder() + "calendars/\r\n");
  Switch("pages");
  answers.Shown.clear();
  PressWrite();
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_TRUE(fs::exists(Path("calendars/calendar.html")));
  EXPECT_EQ(ReadBytes(Path("calendars/calendar")), NotesLine("4", "1", "2003", "calendar's note"));
}

}  // namespace
