// The whole-file reads, writes and copies when signals interrupt the system's
// calls, and when a read fails. A program of its own: it replaces the C
// library's read, write and link.
#include "data/fileutils.h"

#include "platform/errors.h"
#include "platform/textfile.h"
#include "tests/support/fixtures.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// While armed, every other read and write is interrupted before it starts,
// the others move at most 1000 bytes, read number FailRead fails with EIO,
// and link is refused as on a file system without hard links.
bool Armed = false;
int Reads = 0;
int Writes = 0;
int FailRead = 0;  // 0: none fails

bool Interrupted(int& calls) { return ++calls % 2 == 1; }

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t count) {
  if (Armed) {
    if (Interrupted(Reads)) {
      errno = EINTR;
      return -1;
    }
    if (Reads / 2 == FailRead) {
      errno = EIO;
      return -1;
    }
    if (count > 1000) count = 1000;
  }
  return syscall(SYS_read, fd, buf, count);
}

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  if (Armed) {
    if (Interrupted(Writes)) {
      errno = EINTR;
      return -1;
    }
    if (count > 1000) count = 1000;
  }
  return syscall(SYS_write, fd, buf, count);
}

extern "C" int link(const char* from, const char* to) {
  if (Armed) {
    errno = EPERM;
    return -1;
  }
  return static_cast<int>(syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace {

class InterruptedTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    for (std::size_t i = 0; i < 70000; ++i) bytes_ += static_cast<char>(i * 7 % 251);
    WriteBytes(Path("src.html"), bytes_);
  }
  void TearDown() override {
    Armed = false;
    TempFolderTest::TearDown();
  }

  // Runs step armed; the message of its error, or "" when it ran through.
  std::string ErrorOf(const std::function<void()>& step, int failRead = 0) {
    Reads = Writes = 0;
    FailRead = failRead;
    Armed = true;
    std::string message;
    try {
      step();
    } catch (const Exception& e) {
      message = e.what();
    }
    Armed = false;
    return message;
  }

  std::string bytes_;
};

TEST_F(InterruptedTest, EveryWholeFileHelperReadsAndWritesOn) {
  std::string read;
  EXPECT_EQ(ErrorOf([&] { read = ReadWholeFile(Path("src.html")); }), "");
  EXPECT_TRUE(read == bytes_) << "read " << read.size() << " of " << bytes_.size() << " bytes";

  EXPECT_EQ(ErrorOf([&] { CopyFileTo(Path("src.html"), Path("dst.html")); }), "");
  EXPECT_TRUE(ReadBytes(Path("dst.html")) == bytes_) << "the copy differs";

  // Where the file system takes no hard link, the kept copy is a byte copy.
  std::string kept;
  EXPECT_EQ(ErrorOf([&] { kept = KeepFile(Path("src.html")); }), "");
  EXPECT_EQ(kept, Path("src.html.kept"));
  EXPECT_TRUE(ReadBytes(kept) == bytes_) << "the kept copy differs";
}

// Check that a read failing part-way gives each caller's own message, and
// that a kept copy cut short is not left behind.
TEST_F(InterruptedTest, AFailingReadGivesEachCallersMessage) {
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(Path("src.html")); }, 3), IoErrorMessage(IoErrorCodeFromErrno(EIO, Path("src.html"))));
  EXPECT_EQ(ErrorOf([&] { CopyFileTo(Path("src.html"), Path("dst.html")); }, 3), "Stream read error");
  EXPECT_EQ(ErrorOf([&] { KeepFile(Path("src.html")); }, 3), IoErrorMessage(IoErrorCodeFromErrno(EIO, Path("src.html"))));
  EXPECT_FALSE(std::filesystem::exists(Path("src.html.kept")));
}

}  // namespace
