// A read that fails part-way through the notes file: every line that was
// read whole before the failing read is in the table, as a line-by-line
// reading leaves it.
#include "data/notes.h"

#include "data/state.h"
#include "platform/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/readfault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class NotesReadFaultTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::create_directory(Path("calendars"));
    NotesFile = "calendars\\test";
  }
  void TearDown() override {
    readfault::Armed = false;
    TempFolderTest::TearDown();
  }
};

TEST_F(NotesReadFaultTest, KeepsTheLinesReadBeforeTheFailingRead) {
  const std::string a = "\"1\",\"2\",\"2024\",\"a\"\r\n";
  const std::string b = "\"3\",\"4\",\"2024\",\"b\"\r\n";
  WriteBytes(Path("calendars/test"), a + b + a);
  readfault::Arm(a.size() + b.size());  // the first read brings both short lines whole
  EXPECT_THROW(LoadNotes(), EInOutError);
  readfault::Armed = false;
  EXPECT_EQ(NoteTable[0].Month, 1);
  EXPECT_EQ(NoteTable[0].Notes[0].str(), "a");
  // Line-by-line reading returns line 2 from the buffer before it reads again.
  EXPECT_EQ(NoteTable[1].Month, 3) << "line 2, read whole before the failing read, is lost";
  EXPECT_EQ(NoteTable[1].Notes[0].str(), "b");
}

// Lines past the table are told of once, and the file is still read to its
// end: a read error after them ends the load with its message.
TEST_F(NotesReadFaultTest, AReadErrorPastTheTableIsReportedAfterOneMessage) {
  std::string bytes;
  for (int n = 1; n <= 1003; ++n) bytes += "\"1\",\"" + std::to_string(n % 28 + 1) + "\",\"2024\",\"n\"\r\n";
  WriteBytes(Path("calendars/test"), bytes + bytes);
  readfault::Arm(bytes.size());  // 1003 lines; the read after them fails
  EXPECT_EQ(readfault::ErrorOf(LoadNotes), "I/O error 1117");  // EIO
  EXPECT_EQ(Messages, std::vector<std::string>{"Maximum entries exceeded. Purge old entries."});
  EXPECT_EQ(CountUsedSlots(), 1000);
}

}  // namespace
