// The write run writes its own pages only: a page named, linked or led into
// the place of a file the system keeps its data or itself in is refused
// before any page is written, and so is a path cut short by a NUL byte.
#include "pages/pagefiles.h"

#include "data/state.h"
#include "pages/writerun.h"
#include "platform/errors.h"
#include "tests/pages/pagetest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The fixture builds one of each kind of file a page must not replace. These are the notes file in
// use, a second calendar with its settings and recurring entries files, a language file, a header
// snippet, the program itself and its help page.
class PageFilesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Rows are quoted month, day, year and text fields ending in CR LF.
    WriteBytes(Path("calendars/default calendar"), "\"4\",\"1\",\"2002\",\"in use\"\r\n");
    WriteBytes(Path("calendars/work"), "\"4\",\"2\",\"2002\",\"work\"\r\n");
    WriteBytes(Path("calendars/work.cfg"), "TITLE=Work\r\n");
    WriteBytes(Path("calendars/work.rcr"), "\"1\",\"1\",\"New year\"\r\n");
    WriteBytes(Path("English.lang"), "MONTH1=January\r\n");
    WriteBytes(Path("dayquill.header"), "<P>head</P>\r\n");
    WriteBytes(Path("dayquill"), "program");
    WriteBytes(Path("doc/index.html"), "<P>help</P>\r\n");
  }

  // A fresh output folder and the settings the cases change back as they were.
  void Reset() {
    fs::remove_all(Path("out"));
    fs::create_directory(Path("out"));
    for (const std::string& name : EnglishMonthNames) {
      fs::remove(Path("calendars/" + name + ".html"));
      fs::remove(Path(name + ".html"));
    }
    for (const char* name : {"calendar.html", "current.html"}) {
      fs::remove(Path(std::string("calendars/") + name));
      fs::remove(Path(name));
    }
    Settings.HTMLPATH = "out\\";
    Settings.FILEEXTENSION = ".html";
    Settings.NOTEPATH = "calendars\\";
    Settings.HTMLOPTION = 0;
    Settings.HEADERFILE = "";
    // Restores the month names from the loaded language text, undoing cases that renamed a month.
    MonthNames = LanguageText.Months;
  }

  // Snapshots every regular file under the temporary folder by full path. Equal snapshots before
  // and after a refused run prove it wrote nothing at all. The directory iterator does not descend
  // into linked folders by default.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
      if (entry.is_regular_file()) files[entry.path().string()] = ReadBytes(entry.path().string());
    }
    return files;
  }
};

// Each case sets the output folder and extension, optionally changes more, and names the kind of
// file the message must report, or nullptr when the run may write. For example, "calendars\\" with
// no extension makes January's page "calendars/January", a name a calendar's notes file can have.
// The same folder with ".html" is allowed.
TEST_F(PageFilesTest, APageInThePlaceOfTheSystemsFilesIsRefusedBeforeAnyPageIsWritten) {
  // The temporary folder serves as the program folder, so pages there are allowed with ".html" but
  // refused with ".lang".
  const std::string program = Folder();
  const struct {
    const char* name;
    std::string htmlPath;
    std::string extension;
    std::function<void()> set;  // what else the case changes
    const char* kind;           // nullptr: the run writes its pages
  } cases[] = {
      {"pages in the calendars folder", "calendars\\", ".html", {}, nullptr},
      {"no extension there: calendar names", "calendars\\", "", {}, "a calendar's notes file"},
      {"a settings file's extension", "calendars\\", ".cfg", {}, "a calendar's settings file"},
      {"a recurring entries file's extension", "calendars\\", ".rcr", {}, "a calendar's recurring entries file"},
      {"a kept copy's extension", "calendars\\", ".kept", {}, "a kept copy of a calendar's file"},
      {"an output folder linked to the calendars folder", "linked\\", "",
       [this] {
         fs::remove(Path("linked"));
         fs::create_directory_symlink(Path("calendars"), Path("linked"));
       },
       "a calendar's notes file"},
      {"a month name leading into the calendars folder", "out\\", "", [] { MonthNames[0] = "../calendars/work"; },
       "a calendar's notes file"},
      {"a page linked to a calendar's notes file", "out\\", ".html",
       [this] { fs::create_symlink(Path("calendars/work"), Path("out/January.html")); }, "a calendar's notes file"},
      {"a page linked to a settings file not yet written", "out\\", ".html",
       [this] { fs::create_symlink(Path("calendars/new.cfg"), Path("out/January.html")); },
       "a calendar's settings file"},
      {"a page that is the notes file in use by another name", "out\\", ".html",
       [this] { fs::create_hard_link(Path("calendars/default calendar"), Path("out/January.html")); },
       "a calendar's notes file"},
      {"a language file's extension in the program folder", program, ".lang", {}, "a language file"},
      {"a snippet file's name", program, "", [] { MonthNames[3] = "dayquill.header"; }, "a snippet file"},
      {"the program's name", program, "", [] { MonthNames[5] = "dayquill"; }, "a program file"},
      {"the help page", "doc\\", ".html", [] { MonthNames[0] = "index"; }, "a program file"},
      {"pages in the program folder", program, ".html", {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Settings.HTMLPATH = c.htmlPath;
    Settings.FILEEXTENSION = c.extension;
    if (c.set) c.set();
    const auto before = Files();
    if (!c.kind) {
      EXPECT_NO_THROW(WriteRun());
      continue;
    }
    try {
      WriteRun();
      ADD_FAILURE() << "the run wrote its pages";
    } catch (const Exception& e) {
      const std::string message = e.what();
      EXPECT_TRUE(message.starts_with("Writing the calendar would put the page \"")) << message;
      EXPECT_TRUE(message.ends_with(std::string("\" in the place of ") + c.kind +
                                    ". Choose another HTML output folder."))
          << message;
    }
    // Whatever the refusal, not one file under the folder may have changed.
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(PageFilesTest, TheMessageNamesThePage) {
  Settings.HTMLPATH = "calendars\\";
  // The message gives the page path with forward slashes, although HTMLPATH uses a backslash.
  Settings.FILEEXTENSION = "";
  EXPECT_THROW(
      {
        try {
          // The check is called on its own. Catching and rethrowing lets EXPECT_THROW confirm the
          // type while the inner check reads the message.
          CheckPageFiles();
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(), "Writing the calendar would put the page \"calendars/January\" in the place of a "
                                 "calendar's notes file. Choose another HTML output folder.");
          throw;
        }
      },
      Exception);
}

// The system would take a path only up to its NUL byte: HTMLPATH cut back to
// a calendar's notes file would write a page over it.
TEST_F(PageFilesTest, APathHoldingANulByteIsAnInvalidFilename) {
  // Each string is built with an explicit length so the NUL and what follows it stay in the value.
  // For example, "Mar\0ch" is 6 bytes; "calendars\\work\0.html" is 9 + 1 + 4 + 1 + 5 = 20; and
  // "calendars\\\0x\\" is 13.
  const struct {
    const char* name;
    std::function<void()> set;
  } cases[] = {
      {"HTMLPATH", [this] { Settings.HTMLPATH = Folder() + "calendars/work" + std::string(1, '\0') + "/"; }},
      {"a month name", [] { MonthNames[2] = std::string("Mar\0ch", 6); }},
      {"the extension", [] { Settings.FILEEXTENSION = std::string(".h\0tml", 6); }},
      {"the header file",
       [] {
         // HEADERFILE only comes into use with HTMLOPTION 1.
         Settings.HTMLOPTION = 1;
         Settings.HEADERFILE = std::string("calendars\\work\0.html", 20);
       }},
      {"the folder of the recurring entries", [] { Settings.NOTEPATH = std::string("calendars\\\0x\\", 13); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    c.set();
    const auto before = Files();
    try {
      WriteRun();
      ADD_FAILURE() << "the run wrote its pages";
    } catch (const EInOutError& e) {
      // The run fails with EInOutError "Invalid filename" and, as checked next, leaves every file
      // as it was.
      EXPECT_STREQ(e.what(), "Invalid filename");
    }
    EXPECT_EQ(Files(), before);
  }
}

}  // namespace
