// The conversion of a version 3.00 year into a calendar's version 4.00 files.
#include "upgrade/convert.h"

#include "data/notes.h"
#include "data/settings.h"
#include "data/state.h"
#include "platform/credentials.h"
#include "platform/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/specialfiles.h"
#include "tests/upgrade/year_bytes.h"

#include <dirent.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace year_bytes;
namespace fs = std::filesystem;

// The settings file that a conversion writes, HTMLPATH aside: the default set
// in file order, one NOTEPATH line, no NOTEDIVIDER line.
std::string ExpectedSettings(const std::string& programDir) {
  const char* const lines[] = {
      "NOTEPATH=calendars\\", "PURGEYEAR=2000", "PURGEMONTH=1", "PURGEDAY=1",
      nullptr,  // HTMLPATH
      "STARTYEAR=0", "HTMLFILENAME=0", "FILEEXTENSION=.html", "STARTWEEK=0", "ADDYEAR=FALSE",
      "ALLOWLINK=TRUE", "SELECTEDSTARTMONTH=1", "SELECTEDSTARTYEAR=1", "FTPUSER=", "FTPHOST=",
      "FTPPORT=21", "FTPPASSWORD=", "FTPREMOTEDIR=", "LANGUAGESELECTED=English",
      "LANGUAGEOPTIONS=0", "ALIGNTABLE=1", "ALIGNDATE=0", "MONTHLINKS=3", "COLUMNWIDTH=",
      "ROWHEIGHT=", "YEARLABEL=1", "MONTHLABEL=1", "HEADINGTAGYEAR=H1", "HEADINGTAGMONTH=H3",
      "HEADINGTAGDAY=H4", "STYLESHEET=", "BORDER=5", "WIDTH=100", "BACKGROUNDIMAGE=",
      "FONTFACE=Verdana", "DISPLAYWEBPAGETITLE=FALSE", "LASTUPDATE=TRUE", "USEBORDERCOLOR=FALSE",
      "COLORMAINBG=FFFFFF", "COLORMAINFG=000000", "COLORMONTHNAMEBG=FFFFFF",
      "COLORMONTHNAMEFG=000000", "COLORDAYNAMEBG=FFFFFF", "COLORDAYNAMEFG=000000",
      "COLORBLANKCELLBG=FFFFFF", "COLORDATESBG=FFFFFF", "COLORDATESFG=000000",
      "COLORNOTESBG=FFFFFF", "COLORNOTESFG=000000", "COLORBORDER=C0C0C0", "TITLE=Calendar",
      "DESCRIPTION=", "REPLYTO=webmaster", "AUTHOR=Arnvik", "ADDMONTHTOTITLE=TRUE", "KEYWORDS=",
      "HTMLOPTION=0", "FOOTERFILE=", "HEADERFILE=",
  };
  static_assert(std::size(lines) == 59);
  std::string file;
  for (const char* line : lines) file += (line ? std::string(line) : "HTMLPATH=" + programDir) + "\r\n";
  return file;
}

// One notes-file line as Dayquill reads it: 25 quoted fields and CR LF.
std::string Line(const std::string& month, const std::string& day, const std::string& year,
                 const std::vector<std::string>& texts) {
  std::string line = "\"" + month + "\",\"" + day + "\",\"" + year + "\"";
  for (std::size_t i = 0; i < 22; ++i) line += ",\"" + (i < texts.size() ? texts[i] : "") + "\"";
  return line + "\r\n";
}

// A year holding a record of each kind, and the notes-file lines it gives.
struct TYear {
  std::string Bytes;
  std::string Lines;
};

TYear EveryKind(int year) {
  const std::string y = std::to_string(year);
  TYear result;
  std::string onlyPicture = Record(1, 1, year);
  PutText(onlyPicture, DateImageAt, "new-year.gif");
  result.Bytes += onlyPicture;

  result.Bytes += Record(1, 2, year);  // no text at all

  std::string onlyDateLink = Record(2, 14, year);
  PutText(onlyDateLink, DateURLAt, "valentine.html");
  result.Bytes += onlyDateLink;
  std::vector<std::string> texts(22);
  texts[20] = "valentine.html";
  result.Lines += Line("2", "14", y, texts);

  // Every text full; double quotes become apostrophes.
  std::string full = Record(12, 31, year);
  texts.clear();
  for (int k = 0; k < 10; ++k) {
    const std::string note = "<b class=\"n\">" + std::string(87, static_cast<char>('A' + k));
    PutText(full, NoteAt(k), note);
    texts.push_back("<b class='n'>" + std::string(87, static_cast<char>('A' + k)));
  }
  for (int k = 0; k < 10; ++k) {
    PutText(full, NoteURLAt(k), std::string(100, static_cast<char>('a' + k)));
    texts.push_back(std::string(100, static_cast<char>('a' + k)));
  }
  PutText(full, DateURLAt, std::string(99, 'u') + "\"");
  texts.push_back(std::string(99, 'u') + "'");
  PutText(full, DateImageAt, "\xe9t\xe9" + std::string(22, 'p'));  // 8-bit characters unchanged
  texts.push_back("\xe9t\xe9" + std::string(22, 'p'));
  result.Bytes += full;
  result.Lines += Line("12", "31", y, texts);

  std::string noDate = Record(0, 0, 0);
  PutText(noDate, NoteURLAt(3), "only a link");
  result.Bytes += noDate;
  texts.assign(22, "");
  texts[13] = "only a link";
  result.Lines += Line("0", "0", "0", texts);
  return result;
}

int OpenFileCount() {
  int n = 0;
  for (auto& entry : fs::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ConvertTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ResetCredentialStoreForTests();
    fs::create_directories(Path("old/work"));
    fs::create_directories(Path("new"));
  }
  void TearDown() override {
    ResetCredentialStoreForTests();
    TempFolderTest::TearDown();
  }
  void PutYear(int year, const std::string& bytes) {
    WriteBytes(Path("old/work/dayquill." + std::to_string(year)), bytes);
  }
  std::string Convert(int year, const std::string& newFolder = "") {
    return ConvertYear(Path("old"), newFolder.empty() ? Path("new") : newFolder, "work", year);
  }
  std::string ConvertError(int year, const std::string& newFolder = "") {
    try {
      Convert(year, newFolder);
    } catch (const Exception& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(ConvertTest, EveryKindOfRecordIntoAnEmptyFolder) {
  const TYear year = EveryKind(2001);
  PutYear(2001, year.Bytes);
  EXPECT_EQ(Convert(2001), "Conversion complete");
  EXPECT_EQ(Entries(Path("new")), (std::vector<std::string>{"work", "work.cfg", "work.rcr"}));
  EXPECT_EQ(ReadBytes(Path("new/work")), year.Lines);
  EXPECT_EQ(ReadBytes(Path("new/work.cfg")), ExpectedSettings(ProgramDir));
  EXPECT_EQ(ReadBytes(Path("new/work.rcr")), "");
  EXPECT_TRUE(Messages.empty());
}

// Dayquill's file always holds 1000 lines; the new ones follow them, and
// Dayquill does not load them: the conversion says so instead of "Conversion
// complete".
TEST_F(ConvertTest, AfterTheThousandLinesDayquillWrote) {
  NotesFile = Path("new/work");
  CurrentNote.Notes[0] = "kept";
  SaveNotes(5, 6, 2003);
  const std::string dayquillFile = ReadBytes(Path("new/work"));
  ASSERT_EQ(std::count(dayquillFile.begin(), dayquillFile.end(), '\n'), 1000);

  const TYear year = EveryKind(2001);
  const auto yearLines = std::count(year.Lines.begin(), year.Lines.end(), '\n');
  PutYear(2001, year.Bytes);
  EXPECT_EQ(Convert(2001), "The year was added to the notes file, but Dayquill reads only its first 1000 lines: " +
                               std::to_string(yearLines) +
                               " converted notes lie past them and will not be loaded. Purge old entries in "
                               "Dayquill to make room.");
  EXPECT_EQ(ReadBytes(Path("new/work")), dayquillFile + year.Lines);

  LoadNotes();
  EXPECT_EQ(NoteTable[0].Notes[0], std::string_view("kept"));
  EXPECT_EQ(Messages, std::vector<std::string>{"Maximum entries exceeded. Purge old entries."});
}

// Only the lines past the 1000th are told of: a hand-made file of 999 lines,
// its last one without its line end, leaves room for one converted note.
TEST_F(ConvertTest, OnlyTheNotesPastTheTableAreToldOf) {
  std::string notes;
  for (int k = 1; k <= 999; ++k) {
    notes += "\"1\",\"1\",\"";
    notes += std::to_string(1000 + k) + "\",\"n\"" + (k < 999 ? "\r\n" : "");
  }
  WriteBytes(Path("new/work"), notes);
  const TYear year = EveryKind(2001);
  const auto yearLines = std::count(year.Lines.begin(), year.Lines.end(), '\n');
  ASSERT_GT(yearLines, 1);
  PutYear(2001, year.Bytes);
  EXPECT_EQ(Convert(2001), "The year was added to the notes file, but Dayquill reads only its first 1000 lines: " +
                               std::to_string(yearLines - 1) +
                               " converted notes lie past them and will not be loaded. Purge old entries in "
                               "Dayquill to make room.");
  EXPECT_EQ(ReadBytes(Path("new/work")), notes + "\r\n" + year.Lines);
}

TEST_F(ConvertTest, LinesAccumulateOverConversions) {
  const TYear y2001 = EveryKind(2001);
  const TYear y2002 = EveryKind(2002);
  PutYear(2001, y2001.Bytes);
  PutYear(2002, y2002.Bytes);
  Convert(2001);
  Convert(2001);
  EXPECT_EQ(ReadBytes(Path("new/work")), y2001.Lines + y2001.Lines);
  Convert(2002);
  EXPECT_EQ(ReadBytes(Path("new/work")), y2001.Lines + y2001.Lines + y2002.Lines);
  // Dayquill's lookup finds the first of two lines of one date.
  NotesFile = Path("new/work");
  LoadNotes();
  FindDateRecord(2, 14, 2001);
  EXPECT_EQ(CurrentNote.DateURL, std::string_view("valentine.html"));
  EXPECT_EQ(NoteTable[3], NoteTable[0]);
}

// Each conversion resets the settings and the recurring entries.
TEST_F(ConvertTest, SettingsAndRecurringEntriesAreReplaced) {
  WriteBytes(Path("new/work.cfg"), "NOTEPATH=calendars\\\r\nTITLE=Mine\r\nNOTEDIVIDER=<P>\r\n");
  WriteBytes(Path("new/work.rcr"), "\"1\",\"1\",\"New year\"\r\n");
  PutYear(2001, "");  // an empty year file still writes both
  Convert(2001);
  EXPECT_EQ(ReadBytes(Path("new/work")), "");
  EXPECT_EQ(ReadBytes(Path("new/work.cfg")), ExpectedSettings(ProgramDir));
  EXPECT_EQ(ReadBytes(Path("new/work.rcr")), "");
}

TEST_F(ConvertTest, SettingsReadBackByDayquill) {
  PutYear(2001, EveryKind(2001).Bytes);
  Convert(2001);
  Settings.NOTEDIVIDER = "<HR>";
  CfgFile = Path("new/work.cfg");
  LoadConfig();
  EXPECT_EQ(Settings.NOTEPATH, std::string_view("calendars\\"));
  EXPECT_EQ(Settings.NOTEDIVIDER, std::string_view("<BR><BR>"));
  EXPECT_EQ(Settings.HTMLPATH, std::string_view(ProgramDir));
  EXPECT_EQ(Settings.FTPPORT, std::string_view("21"));
  EXPECT_EQ(Settings.FTPPASSWORD, std::string_view(""));
  EXPECT_TRUE(Settings.ALLOWLINK);
  EXPECT_FALSE(Settings.COLUMNWIDTH);
  EXPECT_EQ(Settings.SELECTEDSTARTYEAR, 1);
  EXPECT_EQ(Settings.TITLE, std::string_view("Calendar"));
  EXPECT_EQ(Settings.HEADERFILE, std::string_view(""));
}

// Nothing converted is not told as a conversion complete.
TEST_F(ConvertTest, NoYearFileWritesNothingAndSaysSo) {
  const std::string nothing = "No year file dayquill.2001 was found for this calendar: nothing was converted.";
  PutYear(2002, EveryKind(2002).Bytes);
  EXPECT_EQ(Convert(2001), nothing);
  EXPECT_TRUE(Entries(Path("new")).empty());
  // Not even a missing new folder is an error then.
  EXPECT_EQ(Convert(2001, Path("absent")), nothing);
  EXPECT_FALSE(fs::exists(Path("absent")));
}

TEST_F(ConvertTest, MissingNewFolderIsInvalidFilename) {
  PutYear(2001, EveryKind(2001).Bytes);
  const int openBefore = OpenFileCount();
  EXPECT_EQ(ConvertError(2001, Path("absent")), "Invalid filename");
  EXPECT_EQ(OpenFileCount(), openBefore);  // the year file is closed again
  EXPECT_FALSE(fs::exists(Path("absent")));
  EXPECT_TRUE(Entries(Path("new")).empty());
}

// The records before an incomplete one are converted; nothing after it.
TEST_F(ConvertTest, IncompleteLastRecordEndsTheConversion) {
  const TYear year = EveryKind(2001);
  PutYear(2001, year.Bytes + "partial");
  WriteBytes(Path("new/work.cfg"), "TITLE=Mine\r\n");
  const int openBefore = OpenFileCount();
  EXPECT_EQ(ConvertError(2001), "Read beyond end of file");
  EXPECT_EQ(OpenFileCount(), openBefore);
  EXPECT_EQ(ReadBytes(Path("new/work")), year.Lines);
  EXPECT_EQ(ReadBytes(Path("new/work.cfg")), "TITLE=Mine\r\n");
  EXPECT_FALSE(fs::exists(Path("new/work.rcr")));
}

TEST_F(ConvertTest, YearFileThatCannotBeOpened) {
  fs::create_directories(Path("old/work/dayquill.2001"));
  EXPECT_EQ(ConvertError(2001), "File access denied");
  EXPECT_TRUE(Entries(Path("new")).empty());
}

// A notes file whose last line lost its line end keeps that line whole.
TEST_F(ConvertTest, NotesFileWithoutFinalLineEnd) {
  const TYear year = EveryKind(2001);
  PutYear(2001, year.Bytes);
  const char* const endings[] = {"", "\n", "\r", "\r\n"};
  for (const char* ending : endings) {
    SCOPED_TRACE(testing::PrintToString(ending));
    const std::string old = std::string("\"3\",\"4\",\"2000\",\"old\"") + ending;
    WriteBytes(Path("new/work"), old);
    Convert(2001);
    const bool ended = std::string(ending).starts_with("\r");
    EXPECT_EQ(ReadBytes(Path("new/work")), old + (ended ? "" : "\r\n") + year.Lines);
  }
}

// A Ctrl-Z ends the notes file for every reader, wherever it stands: lines
// appended after it were never read, and cutting the file there lost the
// lines after it. The new lines go where Dayquill reads them, and what
// followed the Ctrl-Z is kept in a copy of the file as it was, named in the
// completion box.
TEST_F(ConvertTest, NotesFileWithACtrlZTakesTheNewLinesBeforeItAndKeepsWhatFollowed) {
  const TYear year = EveryKind(2001);
  PutYear(2001, year.Bytes);
  const std::string old = Line("3", "4", "2000", {"old"});
  std::string far;  // more than 128 bytes after the Ctrl-Z
  for (int day = 1; day <= 3; ++day) far += Line("3", std::to_string(day), "2001", {"typed after the mark"});
  ASSERT_GT(far.size(), 128u);
  const struct {
    const char* name;
    std::string before;  // the bytes before the Ctrl-Z
    std::string after;   // the bytes after it
    std::string notes;   // the notes file after the conversion
  } cases[] = {
      {"as the last byte", old, "", old + year.Lines},
      {"near the end", old, Line("3", "5", "2000", {"typed after the mark"}), old + year.Lines},
      {"more than 128 bytes before the end", old, far, old + year.Lines},
      {"after a line without its end", old.substr(0, old.size() - 2), "\r\n", old + year.Lines},
      {"as the first byte", "", old, year.Lines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Path("new/work.kept"));
    const std::string original = c.before + "\x1A" + c.after;
    WriteBytes(Path("new/work"), original);
    const std::string message = Convert(2001);
    EXPECT_EQ(ReadBytes(Path("new/work")), c.notes);
    if (c.after.empty()) {
      EXPECT_EQ(message, "Conversion complete");
      EXPECT_FALSE(fs::exists(Path("new/work.kept")));
    } else {
      EXPECT_EQ(ReadBytes(Path("new/work.kept")), original);  // byte for byte
      EXPECT_EQ(message, "Conversion complete\n\nThe notes file held lines after a Ctrl-Z, which ends the file for "
                         "every reader: the file as it was is kept in \"" + Path("new/work.kept") +
                         "\", and the converted year follows the lines before the Ctrl-Z.");
    }
    // Dayquill reads every converted line.
    NotesFile = Path("new/work");
    LoadNotes();
    const std::size_t oldLines = c.before.empty() ? 0 : 1;
    EXPECT_EQ(NoteTable[oldLines].Month, 2);
    EXPECT_EQ(NoteTable[oldLines + 1].Month, 12);
    EXPECT_EQ(NoteTable[oldLines + 2].NoteURLs[3].str(), "only a link");
    EXPECT_EQ(CountUsedSlots(), static_cast<int>(oldLines) + 2);
  }
}

// A copy made before a failure is told of before the error: it may hold the
// only record of the lines after the Ctrl-Z.
TEST_F(ConvertTest, ACopyOfTheNotesFileIsToldOfWhenTheConversionFails) {
  const std::string original = Line("3", "4", "2000", {"old"}) + "\x1A" + Line("3", "5", "2000", {"after"});
  WriteBytes(Path("new/work"), original);
  PutYear(2001, Record(5, 6, 2001).substr(0, 100));  // an incomplete record
  EXPECT_EQ(ConvertError(2001), "Read beyond end of file");
  EXPECT_EQ(ReadBytes(Path("new/work.kept")), original);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("is kept in \"" + Path("new/work.kept") + "\""), std::string::npos) << Messages[0];
  EXPECT_FALSE(Messages[0].starts_with("\n"));
}

// An old note may hold a CR or a Ctrl-Z; either would break the notes file's
// lines, so each is written as a blank.
TEST_F(ConvertTest, LineBreakingBytesInAnOldNoteBecomeBlanks) {
  std::string rec = Record(5, 6, 2001);
  PutText(rec, NoteAt(0), "a\rb\x1A" "c");
  PutYear(2001, rec);
  Convert(2001);
  EXPECT_EQ(ReadBytes(Path("new/work")), Line("5", "6", "2001", {"a b c"}));
  NotesFile = Path("new/work");
  LoadNotes();
  EXPECT_EQ(NoteTable[0].Notes[0].str(), "a b c");
  EXPECT_EQ(CountUsedSlots(), 1);
}

TEST_F(ConvertTest, PathPartsAreJoinedWithBackslashes) {
  fs::create_directories(Path("old/my cal"));
  WriteBytes(Path("old/my cal/dayquill.1990"), EveryKind(1990).Bytes);
  // Stored paths keep "\": the folders may be given that way too.
  std::string oldStored = Path("old");
  std::replace(oldStored.begin(), oldStored.end(), '/', '\\');
  EXPECT_EQ(ConvertYear(oldStored, Path("new") + "/", "my cal", 1990), "Conversion complete");
  EXPECT_EQ(ReadBytes(Path("new/my cal")), EveryKind(1990).Lines);
  EXPECT_TRUE(fs::exists(Path("new/my cal.cfg")));
  EXPECT_TRUE(fs::exists(Path("new/my cal.rcr")));
}

// A calendar that Dayquill set up keeps its replaced settings (without a
// password) and recurring entries beside the new files, and the completion
// box says where.
TEST_F(ConvertTest, ReplacedSettingsAndRecurringEntriesAreKept) {
  const std::string settings = "NOTEPATH=calendars\\\r\nTITLE=Mine\r\nftppassword=secret\r\nCOLORMAINBG=FFEEDD\r\n";
  const std::string recurring = "\"1\",\"1\",\"New year\"\r\n";
  WriteBytes(Path("new/work.cfg"), settings);
  WriteBytes(Path("new/work.rcr"), recurring);
  PutYear(2001, EveryKind(2001).Bytes);
  EXPECT_EQ(Convert(2001), "Conversion complete\n\nThe settings the calendar had before are kept in \"" +
                               Path("new/work.cfg.kept") +
                               "\".\n\nThe recurring entries the calendar had before are kept in \"" +
                               Path("new/work.rcr.kept") + "\".");
  EXPECT_EQ(ReadBytes(Path("new/work.cfg.kept")),
            "NOTEPATH=calendars\\\r\nTITLE=Mine\r\nftppassword=\r\nCOLORMAINBG=FFEEDD\r\n");
  EXPECT_EQ(ReadBytes(Path("new/work.rcr.kept")), recurring);
  EXPECT_EQ(ReadBytes(Path("new/work.cfg")), ExpectedSettings(ProgramDir));

  // A second year changes nothing of what is kept, and keeps nothing more:
  // the files already hold what a conversion writes.
  PutYear(2002, EveryKind(2002).Bytes);
  EXPECT_EQ(Convert(2002), "Conversion complete");
  EXPECT_FALSE(fs::exists(Path("new/work.cfg.kept2")));
  EXPECT_FALSE(fs::exists(Path("new/work.rcr.kept2")));
}

TEST_F(ConvertTest, ANewCalendarKeepsNothing) {
  PutYear(2001, EveryKind(2001).Bytes);
  EXPECT_EQ(Convert(2001), "Conversion complete");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path("new"))) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"work", "work.cfg", "work.rcr"}));
}

// A year file or a calendar file that is no regular file (a stray FIFO, a
// link to a device): the conversion stops at once with the message of a file
// that cannot be opened, nothing waits, and the node stays as it was.
TEST_F(ConvertTest, FilesThatAreNotRegularAreRefusedAtOnce) {
  const bool device = MakeDeviceNode(Path("device"));
  const struct {
    const char* name;
    std::function<void()> make;
    std::string node;                   // the special file, to be left as it was
    std::vector<std::string> newFiles;  // what the new folder holds afterwards
  } cases[] = {
      {"year file a FIFO", [&] { MakeFifo(Path("old/work/dayquill.2001")); }, Path("old/work/dayquill.2001"), {}},
      {"year file a link to /dev/zero",
       [&] { fs::create_symlink("/dev/zero", Path("old/work/dayquill.2001")); }, Path("old/work/dayquill.2001"), {}},
      {"notes file a FIFO",
       [&] {
         PutYear(2001, EveryKind(2001).Bytes);
         MakeFifo(Path("new/work"));
       },
       Path("new/work"), {"work"}},
      {"settings file a link to a device node",
       [&] {
         PutYear(2001, EveryKind(2001).Bytes);
         fs::create_symlink(Path("device"), Path("new/work.cfg"));
       },
       Path("new/work.cfg"), {"work", "work.cfg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!device && std::string(c.name).find("device") != std::string::npos) continue;
    fs::remove_all(Path("old/work"));
    fs::remove_all(Path("new"));
    fs::create_directories(Path("old/work"));
    fs::create_directories(Path("new"));
    c.make();
    const TNodeState node = NodeState(c.node);
    const TStepWatch watch(c.name);
    EXPECT_EQ(ConvertError(2001), "File access denied");
    EXPECT_LT(watch.PeakGrowth(), TStepWatch::MemoryLimit);
    EXPECT_EQ(NodeState(c.node), node);
    EXPECT_EQ(Entries(Path("new")), c.newFiles);
  }
  if (!device) GTEST_SKIP() << "no device node can be made here; the other cases ran";
}

// Calendar names of 247 to 255 characters: a conversion that replaces the
// calendar's settings and recurring entries keeps them under names the folder
// takes, without searching for ever; a name whose settings file could not be
// named at all is refused before anything is written.
TEST_F(ConvertTest, LongCalendarNamesConvertOrAreRefusedBeforeAnythingIsWritten) {
  const std::string refusal = "That calendar name is too long: its settings file, the name with \".cfg\", would be "
                              "longer than the 255 bytes a file name can have.";
  for (std::size_t length = 247; length <= 255; ++length) {
    SCOPED_TRACE(length);
    const std::string calendar(length, 'c');
    fs::remove_all(Path("new"));
    fs::create_directories(Path("new"));
    WriteBytes(Path("old/" + calendar + "/dayquill.2001"), EveryKind(2001).Bytes);
    if (length + 4 <= 255) {
      WriteBytes(Path("new/" + calendar + ".cfg"), "TITLE=Mine\r\nFTPPASSWORD=secret\r\n");
      WriteBytes(Path("new/" + calendar + ".rcr"), "\"1\",\"1\",\"New year\"\r\n");
    }
    const std::vector<std::string> before = Entries(Path("new"));
    std::string message;
    {
      const TStepWatch watch("conversion", std::chrono::seconds(5));
      try {
        message = ConvertYear(Path("old"), Path("new"), calendar, 2001);
      } catch (const Exception& e) {
        message = e.what();
      }
    }
    if (length + 4 > 255) {
      EXPECT_EQ(message, refusal);
      EXPECT_EQ(Entries(Path("new")), before);
      continue;
    }
    ASSERT_TRUE(message.starts_with("Conversion complete")) << message;
    EXPECT_EQ(ReadBytes(Path("new/" + calendar)), EveryKind(2001).Lines);
    EXPECT_EQ(ReadBytes(Path("new/" + calendar + ".cfg")), ExpectedSettings(ProgramDir));
    std::vector<std::string> kept;
    for (const std::string& name : Entries(Path("new"))) {
      if (name.find(".kept") == std::string::npos) continue;
      kept.push_back(name);
      EXPECT_LE(name.size(), 255u);
      EXPECT_NE(message.find(Path("new/" + name)), std::string::npos) << "the box names " << name;
    }
    ASSERT_EQ(kept.size(), 2u);
    for (const std::string& name : kept) {
      const std::string bytes = ReadBytes(Path("new/" + name));
      EXPECT_TRUE(bytes == "TITLE=Mine\r\nFTPPASSWORD=\r\n" || bytes == "\"1\",\"1\",\"New year\"\r\n") << name;
      EXPECT_TRUE(name.find(".cfg.kept") != std::string::npos || name.find(".rcr.kept") != std::string::npos) << name;
    }
  }
}

}  // namespace
