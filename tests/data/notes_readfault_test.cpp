// A read that fails part-way through the notes file: every line that was
// read whole before the failing read is in the table, as a line-by-line
// reading leaves it.
#include "data/notes.h"

#include "data/state.h"
#include "platform/errors.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// While armed: each read returns at most ReadCap bytes, and read number
// FailAt fails with EIO (a failing disk or network file part-way through).
bool Armed = false;
int Calls = 0;
constexpr int FailAt = 2;
std::size_t ReadCap = 0;
}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t count) {
  if (Armed) {
    if (++Calls == FailAt) {
      errno = EIO;
      return -1;
    }
    if (count > ReadCap) count = ReadCap;
  }
  return syscall(SYS_read, fd, buf, count);
}

namespace {

class NotesReadFaultTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::create_directory(Path("calendars"));
    NotesFile = "calendars\\test";
  }
  void TearDown() override {
    Armed = false;
    TempFolderTest::TearDown();
  }
};

TEST_F(NotesReadFaultTest, KeepsTheLinesReadBeforeTheFailingRead) {
  const std::string a = "\"1\",\"2\",\"2024\",\"a\"\r\n";
  const std::string b = "\"3\",\"4\",\"2024\",\"b\"\r\n";
  WriteBytes(Path("calendars/test"), a + b + a);
  ReadCap = a.size() + b.size();  // the first read brings both short lines whole
  Calls = 0;
  Armed = true;
  EXPECT_THROW(LoadNotes(), EInOutError);
  Armed = false;
  EXPECT_EQ(NoteTable[0].Month, 1);
  EXPECT_EQ(NoteTable[0].Notes[0].str(), "a");
  // Line-by-line reading returns line 2 from the buffer before it reads again.
  EXPECT_EQ(NoteTable[1].Month, 3) << "line 2, read whole before the failing read, is lost";
  EXPECT_EQ(NoteTable[1].Notes[0].str(), "b");
}

}  // namespace
