// Recurring entries: the quote-counting reader, the 499 entries and the save.
#include "data/recurring.h"

#include "data/hooks.h"
#include "data/state.h"
#include "platform/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/readfault.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The fixture points NOTEPATH at a calendars folder inside the temporary folder and has the
// calendar-name hook give "home", so every test here reads and writes calendars/home.rcr unless it
// swaps the hook.
class RecurringTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The trailing backslash is kept because the file name is NOTEPATH, then the calendar name,
    // then ".rcr", with no separator added, as the first test checks.
    Settings.NOTEPATH = "calendars\\";
    CalendarNameHook = [] { return std::string("home"); };
    std::filesystem::create_directory(Path("calendars"));
  }
  std::string FilePath() { return Path("calendars/home.rcr"); }
  void WriteFile(const std::string& bytes) { WriteBytes(FilePath(), bytes); }
  std::string File() { return ReadBytes(FilePath()); }
};

TEST_F(RecurringTest, FileIsNamedFromNotepathAndTheCalendarInUse) {
  EXPECT_EQ(RecurringFileName(), "calendars\\home.rcr");
  // Swapping the hook alone is enough to make the next load read another calendar's file; NOTEPATH
  // stays as it is.
  CalendarNameHook = [] { return std::string("club"); };
  WriteBytes(Path("calendars/club.rcr"), "\"1\",\"2\",\"club\"\r\n");
  LoadRecurring();
  EXPECT_EQ(RecurringEntries[0].Description, "club");
}

// A field is the text between quotes 1 and 2, 3 and 4, or 5 and 6. Blanks and text outside those
// pairs are dropped. A quote inside a field ends it early: in "say "hi" now", quotes 5 and 6
// enclose "say ", so that is the description.
TEST_F(RecurringTest, ReadsEachLineByCountingQuotes) {
  struct {
    const char* what;
    const char* line;
    TRecurringEntry entry;
  } cases[] = {
      {"plain", R"("12","25","Christmas")", {"12", "25", "Christmas"}},
      {"blanks between fields", R"("7", "4" , "Independence Day")", {"7", "4", "Independence Day"}},
      {"blanks inside fields kept", R"(" 7","4 "," x ")", {" 7", "4 ", " x "}},
      {"month as a word", R"("July","4","x")", {"July", "4", "x"}},
      {"quote in description cuts it", R"("1","2","say "hi" now")", {"1", "2", "say "}},
      {"text after the sixth quote", R"("1","2","x"tail)", {"1", "2", "x"}},
      {"missing fields", R"("5")", {"5", "", ""}},
      {"unquoted", "1,2,x", {"", "", ""}},
      {"empty fields", R"("","","")", {"", "", ""}},
  };
  // Each case is written as the file's only line, so entry 0 is the one that line gives.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(std::string(c.line) + "\r\n");
    LoadRecurring();
    EXPECT_EQ(RecurringEntries[0], c.entry);
  }
}

// Entry k comes from line k+1. An empty line gives an empty entry rather than closing the gap, and
// a load empties every entry the file does not reach, so the stale entry 10 is cleared.
TEST_F(RecurringTest, LineNumbersAreEntryNumbers) {
  WriteFile("\"1\",\"1\",\"New Year\"\r\n\r\n\"3\",\"3\",\"third\"\r\n");
  RecurringEntries[10] = {"9", "9", "stale"};
  LoadRecurring();
  EXPECT_EQ(RecurringEntries[0].Description, "New Year");
  EXPECT_EQ(RecurringEntries[1], TRecurringEntry{});  // empty line, empty entry
  EXPECT_EQ(RecurringEntries[2].Description, "third");
  for (int k = 3; k < RecurringCount; ++k) ASSERT_EQ(RecurringEntries[k], TRecurringEntry{}) << k;
}

TEST_F(RecurringTest, LinesPastTheLastEntryAreSkipped) {
  std::string bytes;
  for (int k = 1; k <= 600; ++k) bytes += "\"1\",\"1\",\"line " + std::to_string(k) + "\"\r\n";
  WriteFile(bytes);
  LoadRecurring();
  EXPECT_EQ(RecurringEntries[0].Description, "line 1");
  EXPECT_EQ(RecurringEntries[RecurringCount - 1].Description, "line 499");
  SaveRecurring();
  const std::string saved = File();
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 499);
  // The 20 bytes are the three quoted fields, the two commas and the CR LF: 3 + 1 + 3 + 1 + 10 +
  // 2.
  EXPECT_EQ(saved.substr(saved.size() - 20), "\"1\",\"1\",\"line 499\"\r\n");
}

// A cleared row drops that entry only; the entries after it stay, in order.
TEST_F(RecurringTest, SaveWritesEveryEntryWithADescription) {
  RecurringEntries[0] = {"1", "1", "one"};
  RecurringEntries[1] = {"2", "2", ""};
  RecurringEntries[2] = {"3", "3", "three"};
  RecurringEntries[4] = {"5", "5", "five"};
  // Entry 1 has no description, so it is not written. Entry 3 is empty, so it is not written
  // either.
  SaveRecurring();
  EXPECT_EQ(File(), "\"1\",\"1\",\"one\"\r\n\"3\",\"3\",\"three\"\r\n\"5\",\"5\",\"five\"\r\n");
  // After the reload, line numbers shift up: "three" moves from entry 2 to entry 1, and "five"
  // moves from entry 4 to entry 2.
  LoadRecurring();
  EXPECT_EQ(RecurringEntries[1].Description, "three");
  EXPECT_EQ(RecurringEntries[2].Description, "five");
}

TEST_F(RecurringTest, AnEmptyLineOfAHandEditedFileCostsOnlyItself) {
  WriteFile("\r\n\"2\",\"2\",\"two\"\r\n");
  LoadRecurring();
  EXPECT_EQ(RecurringEntries[1].Description, "two");
  // The empty entry 0 is not written, so the blank line leaves the file and "two" becomes entry 0
  // on the next load.
  SaveRecurring();
  EXPECT_EQ(File(), "\"2\",\"2\",\"two\"\r\n");
  EXPECT_TRUE(Messages.empty());
}

// Entry 1 is written although its month and day are empty, because only the description decides.
// Blanks, tags, commas, single quotes and a high byte all come back unchanged.
TEST_F(RecurringTest, SaveThenLoadGivesTheSameEntries) {
  RecurringEntries[0] = {"July", "4", "Independence Day"};
  RecurringEntries[1] = {"", "", "no date"};
  RecurringEntries[2] = {" 12", "x", "<B>Bold</B>, with 'quotes' & \xe4"};
  const TRecurringEntries held = RecurringEntries;
  SaveRecurring();
  EXPECT_TRUE(File().starts_with("\"July\",\"4\",\"Independence Day\"\r\n\"\",\"\",\"no date\"\r\n"));
  RecurringEntries = TRecurringEntries{};
  LoadRecurring();
  EXPECT_EQ(RecurringEntries, held);
}

TEST_F(RecurringTest, DoubleQuoteInADescriptionIsReadBackCut) {
  RecurringEntries[0] = {"1", "2", "A \"quoted\" word"};
  // The save writes the double quotes as they are, so on reading, the quote before "quoted" closes
  // the field.
  SaveRecurring();
  EXPECT_EQ(File(), "\"1\",\"2\",\"A \"quoted\" word\"\r\n");
  LoadRecurring();
  EXPECT_EQ(RecurringEntries[0], (TRecurringEntry{"1", "2", "A "}));
}

// A CR or Ctrl-Z in a text would end its line or the file when read back.
TEST_F(RecurringTest, LineBreakingBytesAreSavedAsBlanks) {
  RecurringEntries[0] = {"1", "2", "one\rtwo"};
  RecurringEntries[1] = {"3", "4", "end\x1A"};
  SaveRecurring();
  // CR and 0x1A each become a single blank, so the texts keep their lengths.
  EXPECT_EQ(File(), "\"1\",\"2\",\"one two\"\r\n\"3\",\"4\",\"end \"\r\n");
}

// The load throws EInOutError with "File not found", yet the list is still emptied, so the old
// entry 0 does not survive.
TEST_F(RecurringTest, MissingFileLeavesTheListEmpty) {
  RecurringEntries[0] = {"1", "1", "old"};
  std::filesystem::remove(FilePath());
  try {
    LoadRecurring();
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
  EXPECT_EQ(RecurringEntries, TRecurringEntries{});
}

// The lines past the 499th are read to the end of the file, empty or not, so
// that a file which becomes unreadable there is not taken as read whole: the
// load ends with the read error, the entries read before it in the list.
TEST_F(RecurringTest, AReadErrorPastTheLastEntryEndsTheLoad) {
  const struct {
    const char* what;
    std::string past;  // the lines read whole after the 499 entries
  } cases[] = {
      {"an entry", "\"1\",\"1\",\"entry 500\"\r\n"},
      {"empty lines, then an entry", "\r\n\r\n\"1\",\"1\",\"entry 502\"\r\n"},
      {"empty lines", "\r\n\r\n"},
  };
  std::string entries;
  for (int k = 1; k <= 499; ++k) entries += "\"1\",\"1\",\"entry " + std::to_string(k) + "\"\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(entries + c.past + "\"2\",\"2\",\"after the failing read\"\r\n");
    // The read after exactly the 499 entry lines and the extra lines fails. Even when those extra
    // lines are only empty, the error still ends the load, and entries 1 to 499 stay in the list.
    readfault::Arm(entries.size() + c.past.size());
    EXPECT_EQ(readfault::ErrorOf(LoadRecurring), "I/O error 1117");  // EIO
    EXPECT_EQ(RecurringEntries[0].Description, "entry 1");
    EXPECT_EQ(RecurringEntries[498].Description, "entry 499");
  }
}

}  // namespace
