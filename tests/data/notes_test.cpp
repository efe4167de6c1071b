// The notes table: reading the notes file, lookup, store, purge and rewrite.
#include "data/notes.h"

#include "data/state.h"
#include "platform/errors.h"
#include "platform/textfile.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string TableFull = "Maximum entries exceeded. Purge old entries.";
// How Dayquill writes an empty slot: three "0" and 22 empty fields.
const std::string EmptyLine =
    "\"0\",\"0\",\"0\","
    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","  // notes
    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","  // their links
    "\"\",\"\"";                                                  // date link, picture

TNoteRecord Note(int32_t month, int32_t day, int32_t year, const std::string& first = "") {
  TNoteRecord record;
  record.Month = month;
  record.Day = day;
  record.Year = year;
  record.Notes[0] = first;
  return record;
}

// Every text filled to its width, so a line is as long as a line gets.
TNoteRecord FullNote(int32_t month, int32_t day, int32_t year) {
  TNoteRecord record = Note(month, day, year);
  for (int k = 0; k < NotesPerDate; ++k) {
    record.Notes[k] = std::string(100, static_cast<char>('a' + k));
    record.NoteURLs[k] = std::string(100, static_cast<char>('A' + k));
  }
  record.DateURL = std::string(100, 'u');
  record.DateImage = std::string(25, 'p');
  return record;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the file does not end with CR LF";
  return lines;
}

class NotesTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::create_directory(Path("calendars"));
    NotesFile = "calendars\\test";
  }

  std::string NotesPath() const { return Path("calendars/test"); }
  void WriteNotes(const std::string& bytes) { WriteBytes(NotesPath(), bytes); }
  std::string NotesBytes() const { return ReadBytes(NotesPath()); }

  // No temporary file of a failed rewrite may stay behind.
  void ExpectOnlyNotesFile() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path("calendars"))) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"test"});
  }
};

// A file that strays from the written form: separators and junk between the
// fields, short and empty lines, more than 50 double quotes, a last line with
// an open field and no line end.
TEST_F(NotesTest, ReadsStrayLinesByCountingQuotes) {
  CurrentNote = Note(4, 1, 1999, "left over");  // the first line's empty dates take these
  std::filesystem::copy_file(FixturePath("notes/stray"), NotesPath());
  LoadNotes();

  TNoteRecord second = Note(5, 14, 2002, "first");
  second.Notes[1] = "second";
  TNoteRecord full = Note(1, 2, 2003);
  for (int k = 0; k < NotesPerDate; ++k) {
    full.Notes[k] = "n" + std::to_string(k + 1);
    full.NoteURLs[k] = "u" + std::to_string(k + 1);
  }
  full.DateURL = "d.html";
  full.DateImage = "p.jpg";
  const TNoteRecord expected[] = {
      Note(4, 15, 1999), second, Note(5, 3, 2002), Note(5, 3, 2002), full, Note(7, 8, 2004, "open field"),
  };
  for (std::size_t n = 0; n < std::size(expected); ++n) {
    SCOPED_TRACE("slot " + std::to_string(n + 1));
    EXPECT_EQ(NoteTable[n], expected[n]);
  }
  EXPECT_EQ(NoteTable[std::size(expected)], TNoteRecord{});
  EXPECT_EQ(NoteTable[999], TNoteRecord{});
  EXPECT_EQ(CountUsedSlots(), 6);
  EXPECT_EQ(CurrentNote, expected[5]);  // the line buffer holds the last line
  EXPECT_TRUE(Messages.empty());
}

// One line read after a line dated 5/14/2002 with a note, into slot 2.
TEST_F(NotesTest, ReadsOneLine) {
  auto with = [](TNoteRecord record, auto change) {
    change(record);
    return record;
  };
  const std::string note150(150, 'n');
  const std::string image30(30, 'i');
  struct TCase {
    const char* name;
    std::string line;
    TNoteRecord expected;
  } cases[] = {
      {"junk between fields", "\"6\" x,, \"7\"  \"2003\"  ,\"a\"z", Note(6, 7, 2003, "a")},
      {"fewer than 25 fields", "\"6\",\"7\",\"2003\",\"a\",\"b\"",
       with(Note(6, 7, 2003, "a"), [](TNoteRecord& r) { r.Notes[1] = "b"; })},
      {"empty month keeps the previous one", "\"\",\"7\",\"2003\"", Note(5, 7, 2003)},
      {"empty line keeps the date, not the texts", "", Note(5, 14, 2002)},
      {"no quotes at all", "5,15,2002,x", Note(5, 14, 2002)},
      {"lone line feed stays in the text", "\"6\",\"7\",\"2003\",\"a\nb\"", Note(6, 7, 2003, "a\nb")},
      {"commas inside a field", "\"6\",\"7\",\"2003\",\"a, b\"", Note(6, 7, 2003, "a, b")},
      {"quotes side by side", "\"6\"\"7\"\"2003\"\"a\"\"\"\"b\"",
       with(Note(6, 7, 2003, "a"), [](TNoteRecord& r) { r.Notes[2] = "b"; })},
      {"a quote as the last byte opens an empty field", "\"6\",\"7\",\"2003\",\"a\",\"",
       Note(6, 7, 2003, "a")},
      {"one character between the quotes", "\"6\",\"7\",\"3\",\"a\",\"b\",\"c\"",
       with(Note(6, 7, 3, "a"), [](TNoteRecord& r) {
         r.Notes[1] = "b";
         r.Notes[2] = "c";
       })},
      {"blanks, sign and zeros in dates", "\" 6\",\"+07\",\"-000000000000000000001\"", Note(6, 7, -1)},
      {"long texts cut to 100 and 25",
       "\"6\",\"7\",\"2003\",\"" + note150 + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + note150 +
           "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + note150 + "\",\"" + image30 + "\"",
       with(Note(6, 7, 2003, note150.substr(0, 100)), [&](TNoteRecord& r) {
         r.NoteURLs[0] = note150.substr(0, 100);
         r.DateURL = note150.substr(0, 100);
         r.DateImage = image30.substr(0, 25);
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteNotes("\"5\",\"14\",\"2002\",\"earlier\"\r\n" + c.line + "\r\n");
    LoadNotes();
    EXPECT_EQ(NoteTable[1], c.expected);
    EXPECT_EQ(NoteTable[2], TNoteRecord{});
  }
}

TEST_F(NotesTest, DateThatIsNoNumberEndsTheLoadAtItsLine) {
  NoteTable[5] = Note(1, 1, 1990);  // a load starts from an empty table
  WriteNotes(
      "\"1\",\"1\",\"2002\"\r\n"
      "\"1\",\"2\",\"2002\"\r\n"
      "\"1\",\"3\",\"2002 \"\r\n"
      "\"1\",\"4\",\"2002\"\r\n");
  try {
    LoadNotes();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'2002 ' is not a valid integer value");
  }
  EXPECT_EQ(NoteTable[0], Note(1, 1, 2002));
  EXPECT_EQ(NoteTable[1], Note(1, 2, 2002));
  EXPECT_EQ(NoteTable[2], TNoteRecord{});
  EXPECT_EQ(NoteTable[3], TNoteRecord{});
  EXPECT_EQ(CountUsedSlots(), 2);
}

TEST_F(NotesTest, MissingOrEmptyFile) {
  NoteTable[0] = Note(1, 1, 2002);
  try {
    LoadNotes();
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_EQ(NoteTable[0], TNoteRecord{});

  NoteTable[0] = Note(1, 1, 2002);
  WriteNotes("");
  LoadNotes();
  for (const TNoteRecord& slot : NoteTable) ASSERT_EQ(slot, TNoteRecord{});
  EXPECT_EQ(CountUsedSlots(), 0);
}

// Told once per load, not once per line: a file far past the table would
// otherwise ask for a click per line before the window could be used.
TEST_F(NotesTest, LinesPastTheTableAreToldOnceAndNotStored) {
  std::string bytes;
  for (int n = 1; n <= 1002; ++n) {
    bytes += "\"";
    bytes += std::to_string(n % 12 + 1) + "\",\"1\",\"" + std::to_string(2000 + n) + "\",\"line " + std::to_string(n) +
             "\"\r\n";
  }
  WriteNotes(bytes);
  LoadNotes();
  EXPECT_EQ(Messages, std::vector<std::string>{TableFull});
  EXPECT_EQ(NoteTable[0], Note(2, 1, 2001, "line 1"));
  EXPECT_EQ(NoteTable[999], Note(5, 1, 3000, "line 1000"));
  EXPECT_EQ(CountUsedSlots(), 1000);
  EXPECT_EQ(CurrentNote, Note(7, 1, 3002, "line 1002"));
}

// Runs of empty slots are taken whole; the slots between and after them, and
// the lines past the table, load as any line does.
TEST_F(NotesTest, RunsOfEmptySlotsLoadLikeEveryOtherLine) {
  const auto empties = [](int n) {
    std::string bytes;
    for (int k = 0; k < n; ++k) bytes += EmptyLine + "\r\n";
    return bytes;
  };
  // The date fields left empty take the date of the line before: an empty slot's.
  WriteNotes(empties(3) + "\"3\",\"4\",\"2005\",\"a\"\r\n" + empties(40) + "\"\",\"\",\"\",\"b\"\r\n" +
             EmptyLine + "\r" + empties(953) + "\"5\",\"6\",\"2007\",\"c\"\r\n" + empties(2));
  LoadNotes();
  EXPECT_EQ(Messages, std::vector<std::string>{TableFull});
  EXPECT_EQ(NoteTable[3], Note(3, 4, 2005, "a"));
  EXPECT_EQ(NoteTable[44], Note(0, 0, 0, "b"));
  EXPECT_EQ(NoteTable[999], Note(5, 6, 2007, "c"));
  for (std::size_t n : {0, 2, 4, 43, 45, 46, 998}) EXPECT_EQ(NoteTable[n], TNoteRecord{}) << n;
  EXPECT_EQ(CountUsedSlots(), 2);
  EXPECT_EQ(CurrentNote, TNoteRecord{});
}

// A slot of month 0 is free, so the next store takes it: one read from a line
// that holds text (an old record put in by hand) makes the load partial, and
// that store keeps the file as it was first. Without text nothing is lost.
TEST_F(NotesTest, AMonthZeroLineHoldingTextIsKeptBeforeTheStoreTakesItsSlot) {
  TNoteRecord link = Note(0, 5, 2001);
  link.NoteURLs[9] = "old.html";
  TNoteRecord picture = Note(0, 0, 0);
  picture.DateImage = "old.gif";
  TNoteRecord dateLink = Note(0, 5, 0);
  dateLink.DateURL = "day.html";
  const struct {
    const char* what;
    std::string line;
    bool kept;
  } cases[] = {
      {"a note", NoteLine(Note(0, 5, 2001, "by hand")), true},
      {"a note link", NoteLine(link), true},
      {"a picture", NoteLine(picture), true},
      {"a date link", NoteLine(dateLink), true},
      {"a month taken from the line before", "\"\",\"6\",\"2001\",\"by hand\"", true},
      {"no text", NoteLine(Note(0, 5, 2001)), false},
      {"an empty slot", EmptyLine, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NotesFile = "calendars\\c" + std::to_string(++n);
    const std::string path = Path("calendars/c" + std::to_string(n));
    const std::string bytes = c.line + "\r\n" + NoteLine(Note(6, 1, 2002, "old")) + "\r\n";
    WriteBytes(path, bytes);
    EmptyRecord(CurrentNote);
    LoadNotes();
    Messages.clear();
    CurrentNote = Note(6, 1, 2002, "new");
    SaveNotes(6, 1, 2002);
    EXPECT_EQ(NoteTable[0], Note(6, 1, 2002, "new"));  // the free slot before the date's own
    EXPECT_EQ(std::filesystem::exists(path + ".kept"), c.kept);
    if (c.kept) {
      EXPECT_EQ(ReadBytes(path + ".kept"), bytes);
      ASSERT_EQ(Messages.size(), 1u);
      EXPECT_NE(Messages[0].find(path + ".kept"), std::string::npos) << Messages[0];
    } else {
      EXPECT_TRUE(Messages.empty());
    }
  }
}

// A year converted after Dayquill wrote its 1000 lines lands behind them.
TEST_F(NotesTest, LinesAppendedToAWrittenFileAreNotLoaded) {
  for (int n = 0; n < 10; ++n) NoteTable[n] = Note(3, n + 1, 2002, "kept");
  const TNoteTable written = NoteTable;
  CurrentNote = NoteTable[0];
  SaveNotes(3, 1, 2002);
  {
    TTextWriter appender(NotesPath(), TTextWriter::TMode::Append);
    appender.WriteLine(NoteLine(Note(4, 1, 1999, "converted")));
    appender.WriteLine(NoteLine(Note(4, 2, 1999, "converted")));
    appender.Close();
  }
  LoadNotes();
  EXPECT_EQ(NoteTable, written);
  EXPECT_EQ(Messages, std::vector<std::string>{TableFull});
}

TEST_F(NotesTest, FindDateRecordTakesTheFirstSlotOrGivesAnEmptyRecord) {
  NoteTable[3] = Note(2, 9, 2002, "first");
  NoteTable[8] = Note(2, 9, 2002, "second");
  FindDateRecord(2, 9, 2002);
  EXPECT_EQ(CurrentNote, NoteTable[3]);
  FindDateRecord(2, 9, 2003);
  EXPECT_EQ(CurrentNote, TNoteRecord{});
}

TEST_F(NotesTest, StoreTakesAFreeSlotBeforeTheDatesOwnSlot) {
  for (int n = 0; n < 7; ++n) NoteTable[n] = Note(1, n + 1, 2002);
  NoteTable[2] = Note(0, 0, 2001);  // free (month 0) and still used (year 2001)
  NoteTable[6] = Note(3, 4, 2005, "old");
  CurrentNote = Note(3, 4, 2005, "new");
  SaveNotes(3, 4, 2005);

  EXPECT_EQ(NoteTable[2], Note(3, 4, 2005, "new"));
  EXPECT_EQ(NoteTable[6], Note(3, 4, 2005, "old"));
  FindDateRecord(3, 4, 2005);
  EXPECT_EQ(CurrentNote.Notes[0].str(), "new");
  EXPECT_EQ(CountUsedSlots(), 7);
  EXPECT_TRUE(Messages.empty());
  const auto lines = Lines(NotesBytes());
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[2], NoteLine(Note(3, 4, 2005, "new")));
  EXPECT_EQ(lines[6], NoteLine(Note(3, 4, 2005, "old")));
}

TEST_F(NotesTest, StoreIntoAFullTable) {
  for (int n = 0; n < NoteTableSize; ++n) NoteTable[n] = Note(n % 12 + 1, 1, 1000 + n);
  CurrentNote = NoteTable[0];
  SaveNotes(1, 1, 1000);
  const TNoteTable full = NoteTable;
  const std::string before = NotesBytes();
  struct stat st;
  ASSERT_EQ(::stat(NotesPath().c_str(), &st), 0);
  const ino_t oldInode = st.st_ino;

  // Without the date: told, nothing stored, the file written again as it was.
  CurrentNote = Note(6, 6, 2006, "no room");
  EXPECT_FALSE(SaveNotes(6, 6, 2006));
  EXPECT_EQ(Messages, std::vector<std::string>{TableFull});
  EXPECT_EQ(NoteTable, full);
  EXPECT_EQ(NotesBytes(), before);
  ASSERT_EQ(::stat(NotesPath().c_str(), &st), 0);
  EXPECT_NE(st.st_ino, oldInode);

  // With the date in slot 500: stored there without a message.
  Messages.clear();
  CurrentNote = Note(NoteTable[499].Month, 1, NoteTable[499].Year, "fits");
  EXPECT_TRUE(SaveNotes(CurrentNote.Month, 1, CurrentNote.Year));
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(NoteTable[499].Notes[0].str(), "fits");
  const auto lines = Lines(NotesBytes());
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[499], NoteLine(CurrentNote));
}

TEST_F(NotesTest, PurgeComparesYearThenMonthThenDay) {
  const TNoteRecord dates[] = {
      Note(1, 14, 2002, "14 January 2002"), Note(12, 31, 2001, "31 December 2001"),
      Note(1, 15, 2002, "15 January 2002"), Note(2, 2, 2002, "2 February 2002"),
      Note(10, 1, 2002, "1 October 2002"),
  };
  for (std::size_t n = 0; n < std::size(dates); ++n) NoteTable[n] = dates[n];
  CurrentNote = dates[4];
  SaveNotes(10, 1, 2002);
  const std::string saved = NotesBytes();
  Settings.PURGEYEAR = 2002;
  Settings.PURGEMONTH = 1;
  Settings.PURGEDAY = 15;
  FindDateRecord(2, 2, 2002);

  PurgeNotes();
  EXPECT_EQ(NoteTable[0], TNoteRecord{});
  EXPECT_EQ(NoteTable[1], TNoteRecord{});
  EXPECT_EQ(NoteTable[2], dates[2]);
  EXPECT_EQ(NoteTable[3], dates[3]);
  EXPECT_EQ(NoteTable[4], dates[4]);
  EXPECT_EQ(CountUsedSlots(), 3);
  EXPECT_EQ(CurrentNote, TNoteRecord{});
  EXPECT_EQ(NotesBytes(), saved);  // the file gets the purge with the next store

  CurrentNote = Note(5, 5, 2005, "after the purge");
  SaveNotes(5, 5, 2005);
  EXPECT_EQ(NoteTable[0], CurrentNote);  // the first emptied slot is reused
  const auto lines = Lines(NotesBytes());
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[1], EmptyLine);
}

TEST_F(NotesTest, OneNoteIntoAnEmptyTableGivesAThousandLines) {
  WriteNotes("");
  LoadNotes();
  CurrentNote = Note(3, 14, 2002, "Lunch, at \"Kim's\"");
  CurrentNote.NoteURLs[0] = "http://example.org/";
  CurrentNote.DateURL = "march.html";
  CurrentNote.DateImage = "pi.jpg";
  SaveNotes(3, 14, 2002);

  // Lines() also checks that every line, the last included, ends with CR LF.
  const auto lines = Lines(NotesBytes());
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[0],
            "\"3\",\"14\",\"2002\",\"Lunch, at 'Kim's'\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
            "\"http://example.org/\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"march.html\",\"pi.jpg\"");
  for (int n = 1; n < NoteTableSize; ++n) ASSERT_EQ(lines[n], EmptyLine) << "line " << n + 1;

  const TNoteTable saved = NoteTable;
  LoadNotes();
  EXPECT_EQ(NoteTable[0].Notes[0].str(), "Lunch, at 'Kim's'");  // a double quote would shift the fields
  NoteTable[0].Notes[0] = saved[0].Notes[0];
  EXPECT_EQ(NoteTable, saved);
}

TEST_F(NotesTest, RoundTrip) {
  NoteTable[0] = FullNote(12, 31, 2147483647);
  NoteTable[1] = Note(-3, 0, -2002, "line\nfeed");
  NoteTable[2] = Note(0, 5, 2001, "free and used");
  NoteTable[998] = FullNote(1, 1, 1);
  NoteTable[999] = Note(2, 29, 2004, ",',");
  CurrentNote = NoteTable[0];
  SaveNotes(12, 31, 2147483647);
  const std::string negative = "\"-3\",\"0\",\"-2002\",\"line\nfeed\",";
  EXPECT_EQ(NoteLine(NoteTable[1]).substr(0, negative.size()), negative);

  const TNoteTable saved = NoteTable;
  EXPECT_EQ(Lines(NotesBytes()).size(), 1000u);
  LoadNotes();
  EXPECT_EQ(NoteTable, saved);
}

// Every slot full: the file is written in several pieces and read back
// through several reads, with lines across their ends.
TEST_F(NotesTest, FullTableRoundTrip) {
  for (int n = 0; n < NoteTableSize; ++n) NoteTable[n] = FullNote(n % 12 + 1, n % 28 + 1, 1990 + n);
  NoteTable[500].Notes[9] = std::string(99, 'q') + "\"";  // the last byte of a text before its quote
  NoteTable[501].DateImage = "\"" + std::string(24, 'i');
  CurrentNote = NoteTable[0];
  SaveNotes(CurrentNote.Month, CurrentNote.Day, CurrentNote.Year);

  const auto lines = Lines(NotesBytes());
  ASSERT_EQ(lines.size(), 1000u);
  for (int n = 0; n < NoteTableSize; ++n) ASSERT_EQ(lines[n], NoteLine(NoteTable[n])) << "line " << n + 1;
  EXPECT_NE(lines[500].find(",\"" + std::string(99, 'q') + "'\",\""), std::string::npos);
  EXPECT_TRUE(lines[501].ends_with(",\"'" + std::string(24, 'i') + "\""));

  TNoteTable saved = NoteTable;
  saved[500].Notes[9] = std::string(99, 'q') + "'";
  saved[501].DateImage = "'" + std::string(24, 'i');
  EmptyRecord(CurrentNote);
  LoadNotes();
  EXPECT_EQ(NoteTable, saved);
  EXPECT_EQ(CurrentNote, saved[999]);
}

TEST_F(NotesTest, StoreIntoAReadOnlyFileKeepsIt) {
  NoteTable[0] = Note(1, 1, 2002, "old");
  CurrentNote = NoteTable[0];
  SaveNotes(1, 1, 2002);
  const std::string before = NotesBytes();
  std::filesystem::permissions(NotesPath(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);

  CurrentNote = Note(1, 1, 2002, "new");
  try {
    SaveNotes(1, 1, 2002);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "File access denied");
  }
  EXPECT_EQ(NotesBytes(), before);
  EXPECT_EQ(NoteTable[0].Notes[0].str(), "new");  // the table keeps the stored record
  ExpectOnlyNotesFile();
}

// A real write failure: the store runs in a child whose file size limit the
// new file overruns; the child reports the message through a pipe.
TEST_F(NotesTest, StoreOntoAFullDiskKeepsTheOldFile) {
  NoteTable[0] = Note(1, 1, 2002, "old");
  CurrentNote = NoteTable[0];
  SaveNotes(1, 1, 2002);
  const std::string before = NotesBytes();
  for (int n = 1; n < NoteTableSize; ++n) NoteTable[n] = FullNote(1, 1, 2002);

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    const rlimit limit{256 * 1024, 256 * 1024};
    std::string message = "no error";
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      message = "setrlimit failed";
    } else {
      try {
        SaveNotes(1, 1, 2002);
      } catch (const Exception& e) {
        message = e.what();
      }
    }
    (void)!::write(pipeFds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(message, "Disk full");
  EXPECT_EQ(NotesBytes(), before);
  ExpectOnlyNotesFile();
}

// Date fields are decimal whole numbers; the hexadecimal forms of the
// settings file are conversion errors here.
TEST_F(NotesTest, DateFieldsAreDecimalOnly) {
  const struct {
    const char* field;
    int32_t month;  // -1: the conversion error
  } cases[] = {{"12", 12}, {" 7", 7}, {"+7", 7}, {"-7", -7}, {"007", 7}, {"$3", -1}, {"x5", -1},
               {"0x7D2", -1}, {"X5", -1}, {"7 ", -1}, {"2147483648", -1}, {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    WriteNotes("\"" + std::string(c.field) + "\",\"1\",\"2026\"\r\n");
    if (c.month == -1) {
      try {
        LoadNotes();
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + std::string(c.field) + "' is not a valid integer value");
      }
    } else {
      LoadNotes();
      EXPECT_EQ(NoteTable[0].Month, c.month);
    }
  }
}

// A store through a symbolic link rewrites the file the link points to: the
// link stays a link, with the file's permissions kept.
TEST_F(NotesTest, AStoreThroughALinkRewritesTheLinkedFile) {
  std::filesystem::create_directory(Path("shared"));
  WriteBytes(Path("shared/notes"), "");
  ::chmod(Path("shared/notes").c_str(), 0640);
  std::filesystem::create_symlink("../shared/notes", NotesPath());
  LoadNotes();
  CurrentNote = Note(5, 1, 2026, "linked");
  SaveNotes(5, 1, 2026);
  EXPECT_TRUE(std::filesystem::is_symlink(NotesPath()));
  EXPECT_EQ(ReadBytes(Path("shared/notes")).substr(0, NoteLine(CurrentNote).size()), NoteLine(CurrentNote));
  struct stat st;
  ASSERT_EQ(::stat(Path("shared/notes").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(Messages.empty());
}

}  // namespace
