// Header and footer snippets: whole-file reads with CR LF breaks, exact writes, the page writer's lines.
#include "data/snippets.h"

#include "data/state.h"
#include "platform/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/specialfiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

// Each test runs in the fixture's temporary folder: files are made through Path(...) and then
// handed to the snippet functions by bare name, so a bare name is taken relative to that folder.
class SnippetsTest : public TempFolderTest {};

// A lone LF or lone CR becomes CR LF, and an existing CR LF stays one break; in "a\n\rb\r\r\nc",
// LF then CR is two breaks, and "\r\r\n" is a lone CR followed by a CR LF.
TEST_F(SnippetsTest, ReadTurnsEveryLoneBreakIntoCrLf) {
  struct {
    const char* what;
    std::string file;
    std::string text;
  } cases[] = {
      {"empty file", "", ""},
      {"CR LF kept", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"LF only", "a\nb\n", "a\r\nb\r\n"},
      {"CR only", "a\rb\r", "a\r\nb\r\n"},
      {"no final break", "a\nb", "a\r\nb"},
      {"mixed, LF CR is two breaks", "a\n\rb\r\r\nc", "a\r\n\r\nb\r\n\r\nc"},
      {"Ctrl-Z and 8-bit bytes kept", std::string("<B>\x1a\xe4</B>"), std::string("<B>\x1a\xe4</B>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Path("in.html"), c.file);
    EXPECT_EQ(ReadSnippetFile("in.html"), c.text);
  }
}

// Writing converts nothing: a text without a final break stays without one, byte 0xE4 stays one
// byte, and the empty text gives an empty file that reads back empty.
TEST_F(SnippetsTest, WriteIsExactlyTheText) {
  const std::string texts[] = {"", "<HR>", "<HR>\r\n", "a\r\n\r\nb \xe4"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    WriteSnippetFile(HeaderSnippetFileName, text);
    EXPECT_EQ(ReadBytes(Path("dayquill.header")), text);
    EXPECT_EQ(ReadSnippetFile(HeaderSnippetFileName), text);
  }
}

// A break ends a line rather than starting one: "a\r\nb\r\n" gives two lines, not three, "\r\n"
// alone gives one empty line, and the empty text gives none.
TEST_F(SnippetsTest, LinesAsThePageWriterTakesThem) {
  struct {
    const char* what;
    std::string text;
    Lines lines;
  } cases[] = {
      {"empty text has no lines", "", {}},
      {"final break starts no line", "a\r\nb\r\n", {"a", "b"}},
      {"no final break", "a\r\nb", {"a", "b"}},
      {"empty lines kept", "\r\na\r\n\r\n", {"", "a", ""}},
      {"lone breaks also split", "a\nb\rc", {"a", "b", "c"}},
      {"one break only", "\r\n", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SnippetLines(c.text), c.lines);
  }
}

TEST_F(SnippetsTest, LfOnlyFileGivesOneLinePerFileLine) {
  WriteBytes(Path("dayquill.footer"), "<P>one</P>\n<P>two</P>\n");
  // An empty prefix loads from the working folder; LF breaks are stored as CR LF, so splitting
  // gives one page line per file line.
  LoadSnippetFiles("");
  EXPECT_EQ(FooterSnippet, "<P>one</P>\r\n<P>two</P>\r\n");
  EXPECT_EQ(SnippetLines(FooterSnippet), (Lines{"<P>one</P>", "<P>two</P>"}));
}

TEST_F(SnippetsTest, LoadReplacesOnlySnippetsWhoseFileExists) {
  HeaderSnippet = "edited header";
  FooterSnippet = "edited footer";
  std::filesystem::create_directory(Path("calendars"));
  WriteBytes(Path("calendars/dayquill.header"), "from calendars");
  // A backslash in the prefix stands for the folder separator; the missing footer there leaves the
  // edited footer in memory instead of clearing it.
  LoadSnippetFiles("calendars\\");
  EXPECT_EQ(HeaderSnippet, "from calendars");
  EXPECT_EQ(FooterSnippet, "edited footer");
  // A folder of that name is no snippet file.
  std::filesystem::create_directory(Path("dayquill.header"));
  // No exception and no change: the directory is passed over as if no file were there.
  LoadSnippetFiles("");
  EXPECT_EQ(HeaderSnippet, "from calendars");
}

TEST_F(SnippetsTest, SaveWritesBothFilesInTheWorkingFolder) {
  HeaderSnippet = "<H2>Top</H2>\r\n";
  FooterSnippet = "";
  // An empty footer still gets its file, with zero bytes, rather than being skipped.
  SaveSnippetFiles();
  EXPECT_EQ(ReadBytes(Path("dayquill.header")), "<H2>Top</H2>\r\n");
  EXPECT_TRUE(std::filesystem::exists(Path("dayquill.footer")));
  EXPECT_EQ(std::filesystem::file_size(Path("dayquill.footer")), 0u);
}

TEST_F(SnippetsTest, ErrorsNameTheFile) {
  try {
    ReadSnippetFile("calendars\\missing.header");
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file calendars\\missing.header");
  }
  try {
    WriteSnippetFile("nofolder\\dayquill.header", "x");
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file nofolder\\dayquill.header");
  }
}

// A snippet file that is a FIFO, or a link to a device that never ends, is a
// file that cannot be read: refused at once, before any byte is read.
TEST_F(SnippetsTest, ASnippetFileThatIsNotRegularCannotBeOpened) {
  // Opening a FIFO for reading with no writer blocks and /dev/zero never ends, so both must be
  // refused by their file type.
  MakeFifo(Path("dayquill.header"));
  std::filesystem::create_symlink("/dev/zero", Path("dayquill.footer"));
  // Spans both direct reads and the load, so memory taken by any of them counts in the check at
  // the end.
  const TStepWatch watch("loading the snippets");
  for (const char* name : {"dayquill.header", "dayquill.footer"}) {
    try {
      ReadSnippetFile(name);
      ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), std::string("Cannot open file ") + name);
    }
  }
  // The load stops with the open error rather than passing over the file as it passes over a
  // directory.
  EXPECT_THROW(LoadSnippetFiles(""), EFOpenError);
  EXPECT_LT(watch.PeakGrowth(), TStepWatch::MemoryLimit);
}

TEST_F(SnippetsTest, FailedHeaderSaveLeavesBothFilesAsTheyWere) {
  WriteBytes(Path("dayquill.footer"), "old footer");
  std::filesystem::create_directory(Path("dayquill.header"));  // cannot be replaced by a file
  HeaderSnippet = "new header";
  FooterSnippet = "new footer";
  // Creating the header fails on the directory, and that failure must come before the footer file
  // is touched.
  EXPECT_THROW(SaveSnippetFiles(), EFCreateError);
  EXPECT_EQ(ReadBytes(Path("dayquill.footer")), "old footer");
}

TEST_F(SnippetsTest, WriteFailureIsAStreamWriteErrorAndKeepsTheOldFile) {
  WriteBytes(Path("dayquill.header"), "old header");
  // A file-size limit makes the write fail after the file was created.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    WriteSnippetFile(HeaderSnippetFileName, std::string(100000, 'x'));
  } catch (const EWriteError& e) {
    message = e.Message();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(message, "Stream write error");
  // The failed write must not leave a partial header in place of the old one.
  EXPECT_EQ(ReadBytes(Path("dayquill.header")), "old header");
}

}  // namespace
