// The byte-for-byte copy and the attribute test.
#include "data/fileutils.h"

#include "platform/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/specialfiles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A fixture that adds nothing to TempFolderTest; the test folder is also the working folder, so
// "src.html" and Path("src.html") name the same file.
class CopyFileToTest : public TempFolderTest {};

// Every byte value, so a text-mode or short copy shows.
std::string Bytes(std::size_t size) {
  std::string bytes(size, '\0');
  // Since 7 is odd, i * 7 passes through all 256 byte values in every 256 steps, NUL, CR, LF and
  // Ctrl-Z among them. The i / 256 term shifts each later block by one: i = 0 gives 0, and i = 256
  // gives 1792 + 1, masked to 1. So a block written at the wrong offset also shows.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
  return bytes;
}

TEST_F(CopyFileToTest, CopiesByteForByteAroundTheChunkSize) {
  // The empty file, one byte, one below, at and one above 8192, an exact multiple of it and a size
  // that is none, so a short or repeated last chunk shows.
  const std::size_t sizes[] = {0, 1, 8191, 8192, 8193, 3 * 8192, 100000};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    WriteBytes(Path("src.html"), Bytes(size));
    // The old target is 20000 bytes longer, so a copy that did not empty it first would leave a
    // tail that the comparison catches.
    WriteBytes(Path("dst.html"), Bytes(size + 20000));  // an existing target is replaced
    CopyFileTo(Path("src.html"), Path("dst.html"));
    EXPECT_EQ(ReadBytes(Path("dst.html")), Bytes(size));
  }
}

TEST_F(CopyFileToTest, FolderTargetGetsTheSourcesName) {
  WriteBytes(Path("html/June.html"), "june");
  std::filesystem::create_directory(Path("out"));
  // An absolute folder with and without a slash, a relative one and one ending in a backslash; in
  // each spelling the copy lands as out/June.html.
  const std::string dests[] = {Path("out"), Path("out/"), "out", "out\\"};
  for (const std::string& dest : dests) {
    SCOPED_TRACE(dest);
    std::filesystem::remove(Path("out/June.html"));
    CopyFileTo("html\\June.html", dest);
    EXPECT_EQ(ReadBytes(Path("out/June.html")), "june");
  }
  // Only the source's file name is taken, not its folder html.
  EXPECT_FALSE(std::filesystem::exists(Path("out/html")));
}

TEST_F(CopyFileToTest, RelativeTargetIsMadeAbsolute) {
  WriteBytes(Path("src.html"), "x");
  CopyFileTo("src.html", "current.html");
  EXPECT_EQ(ReadBytes(Path("current.html")), "x");
  try {
    CopyFileTo("src.html", "missing\\current.html");
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    // The relative target is shown made absolute, with its backslash turned into a slash.
    EXPECT_EQ(e.Message(), "Cannot create file " + Folder() + "missing/current.html");
  }
}

TEST_F(CopyFileToTest, MissingSourceCreatesNothing) {
  const std::string sources[] = {"gone.html", "html\\gone.html", Path("html")};
  std::filesystem::create_directory(Path("html"));
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    try {
      CopyFileTo(source, "dst.html");
      ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
      // Unlike a target, a source is shown as it was given, not made absolute; a folder given as
      // the source gets the same message.
      EXPECT_EQ(e.Message(), "Cannot open file " + source);
    }
    EXPECT_FALSE(std::filesystem::exists(Path("dst.html")));
  }
}

TEST_F(CopyFileToTest, TargetThatCannotBeCreated) {
  WriteBytes(Path("src.html"), "source");
  WriteBytes(Path("locked.html"), "locked");
  // All permissions are removed and then owner read is added back, which leaves the file at mode
  // 0400.
  std::filesystem::permissions(Path("locked.html"), std::filesystem::perms::all, std::filesystem::perm_options::remove);
  std::filesystem::permissions(Path("locked.html"), std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
  struct {
    const char* what;
    std::string dest;
    std::string shown;
  } cases[] = {
      {"read-only file", "locked.html", Folder() + "locked.html"},
      {"the source itself", "src.html", Folder() + "src.html"},
      {"folder missing", Path("no/dir.html"), Path("no/dir.html")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // Copying a file onto itself is refused like an unwritable target and shows the target's
      // absolute name; an already absolute path is shown as given.
      CopyFileTo("src.html", c.dest);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Cannot create file " + c.shown);
    }
  }
  // No case emptied a file: the source, even as its own target, and the read-only file both keep
  // their bytes.
  EXPECT_EQ(ReadBytes(Path("src.html")), "source");
  EXPECT_EQ(ReadBytes(Path("locked.html")), "locked");
}

TEST_F(CopyFileToTest, FileHasAttributes) {
  WriteBytes(Path("file"), "x");
  std::filesystem::create_directory(Path("dir"));
  struct {
    std::string name;
    uint16_t attributes;
    bool result;
  } cases[] = {
      {"dir", faDirectory, true},   {"dir\\", faDirectory, true}, {"file", faDirectory, false},
      {"file", 0, true},            {"missing", faDirectory, false}, {"missing", 0, true},
      {Path("dir"), faDirectory, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.attributes));
    // The attributes hold only when every one asked for is present. 0 asks for none and is true
    // even for a missing name. faDirectory holds for a folder given relative, absolute or with a
    // trailing backslash.
    EXPECT_EQ(FileHasAttributes(c.name, c.attributes), c.result);
  }
}

// A FIFO or a device where the page or its copy should be (the copy to
// "current"): refused at once with the copy's own messages, nothing waits for
// a reader or a writer, and the node stays as it was.
TEST_F(CopyFileToTest, FilesThatAreNotRegularAreRefusedAtOnce) {
  WriteBytes(Path("page.html"), "page");
  MakeFifo(Path("fifo.html"));
  std::filesystem::create_symlink("/dev/zero", Path("zero.html"));
  // Where no device node can be made, this is false and the case through the link to it is
  // skipped.
  const bool device = MakeDeviceNode(Path("device"));
  std::filesystem::create_symlink(Path("device"), Path("to-device.html"));
  struct {
    const char* what;
    std::string source, dest, message;
  } cases[] = {
      {"source a FIFO", "fifo.html", "out.html", "Cannot open file fifo.html"},
      {"source a link to /dev/zero", "zero.html", "out.html", "Cannot open file zero.html"},
      {"target a FIFO", "page.html", "fifo.html", "Cannot create file " + Folder() + "fifo.html"},
      {"target a link to a device node", "page.html", "to-device.html",
       "Cannot create file " + Folder() + "to-device.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!device && c.dest == "to-device.html") continue;
    // The node that is not a regular file: the source when the target is the fresh out.html,
    // otherwise the target; its state is compared after the copy.
    const TNodeState node = NodeState(Path(c.dest == "out.html" ? c.source : c.dest));
    const TStepWatch watch(c.what);
    try {
      CopyFileTo(c.source, c.dest);
      ADD_FAILURE() << "no error";
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // The step's memory growth stays under the watch's limit, so no endless source such as
    // /dev/zero was read into memory.
    EXPECT_LT(watch.PeakGrowth(), TStepWatch::MemoryLimit);
    EXPECT_EQ(NodeState(Path(c.dest == "out.html" ? c.source : c.dest)), node);
    EXPECT_FALSE(std::filesystem::exists(Path("out.html")));
  }
  if (device) {
    // The node behind the link is still a character device.
    EXPECT_EQ(NodeState(Path("device")).Mode & S_IFMT, static_cast<mode_t>(S_IFCHR));
  }
}

}  // namespace
