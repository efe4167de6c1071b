// Kept copies without their secrets: the values that a copy must not hold are
// emptied line by line, every other byte stays.
#include "data/keptfiles.h"

#include "data/settings.h"
#include "platform/errors.h"
#include "platform/textfile.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

class KeptFilesTest : public TempFolderTest {};

TEST_F(KeptFilesTest, PasswordValuesAreEmptiedWhereverTheLineStands) {
  const struct {
    const char* what;
    std::string content;
    std::string kept;
  } cases[] = {
      {"a line among others", "TITLE=x\r\nFTPPASSWORD=secret\r\nAUTHOR=y\r\n", "TITLE=x\r\nFTPPASSWORD=\r\nAUTHOR=y\r\n"},
      {"the key in any case, the value with '='", "ftpPassword=a=b\r\n", "ftpPassword=\r\n"},
      {"a blank before '=' is another key", "FTPPASSWORD =secret\r\n", "FTPPASSWORD =secret\r\n"},
      {"a lone LF stays inside the value", "FTPPASSWORD=se\ncret\r\nTITLE=x", "FTPPASSWORD=\r\nTITLE=x"},
      {"a lone CR ends the line", "FTPPASSWORD=secret\rTITLE=x\r\r\n", "FTPPASSWORD=\rTITLE=x\r\r\n"},
      {"past a Ctrl-Z and without a line end", "TITLE=x\x1A\r\nFTPPASSWORD=secret", "TITLE=x\x1A\r\nFTPPASSWORD="},
      {"every such line", "FTPPASSWORD=one\r\n\r\nFTPPASSWORD=two\r\n", "FTPPASSWORD=\r\n\r\nFTPPASSWORD=\r\n"},
      {"an empty file", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WithoutSecretValues(c.content, IsPasswordLine), c.kept);
  }
}

// A copy kept by a link shares its bytes with the old file: the copy without
// the password is a new file with the old one's permissions.
TEST_F(KeptFilesTest, ABlankedCopyIsANewFileWithTheOldPermissions) {
  const std::string cfg = Path("work.cfg");
  WriteBytes(cfg, "FTPPASSWORD=secret\r\n");
  ASSERT_EQ(::chmod(cfg.c_str(), 0600), 0);
  const std::string kept = KeepFile(cfg);
  ASSERT_EQ(kept, cfg + ".kept");
  BlankKeptSecrets(kept, IsPasswordLine);
  EXPECT_EQ(ReadBytes(kept), "FTPPASSWORD=\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_nlink, 1u);
  ASSERT_EQ(::stat(cfg.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u) << "no second name on the bytes that hold the password";

  // Nothing to blank: the copy stays as it was kept.
  WriteBytes(Path("plain.cfg"), "TITLE=x\r\n");
  const std::string plain = KeepFile(Path("plain.cfg"));
  BlankKeptSecrets(plain, IsPasswordLine);
  ASSERT_EQ(::stat(plain.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
}

// However a table load ends, it is recorded: the next rewrite keeps the file
// as it was whenever the table may lack a line of it.
TEST_F(KeptFilesTest, EveryWayATableLoadEndsIsRecorded) {
  const auto readAll = [](TTextReader& reader) {
    std::string line;
    while (reader.ReadLine(line)) {
    }
    return true;
  };
  const struct {
    const char* what;
    std::string content;
    std::function<bool(TTextReader&)> read;
    bool throws;
    bool kept;
  } cases[] = {
      {"every line taken", "a\r\nb\r\n", readAll, false, false},
      {"a line left out", "a\r\nb\r\n", [](TTextReader&) { return false; }, false, true},
      {"a failing line", "a\r\nb\r\n", [](TTextReader&) -> bool { throw EConvertError("'b' is not a valid integer value"); },
       true, true},
      {"bytes after a Ctrl-Z", "a\r\n\x1A" "b\r\n", readAll, false, true},
  };
  const std::string file = Path("table");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetLoadedFiles();
    std::filesystem::remove(file + ".kept");
    WriteBytes(file, c.content);
    if (c.throws) {
      EXPECT_THROW(LoadTableFile(file, c.read), EConvertError);
    } else {
      LoadTableFile(file, c.read);
    }
    RewriteLoadedFile(file, [](TTextWriter& writer) { writer.WriteLine("new"); });
    EXPECT_EQ(ReadBytes(file), "new\r\n");
    ASSERT_EQ(std::filesystem::exists(file + ".kept"), c.kept);
    if (c.kept) {
      EXPECT_EQ(ReadBytes(file + ".kept"), c.content);
    }
  }

  // A file that could not be opened and then appears is another program's:
  // it is kept too.
  ForgetLoadedFiles();
  std::filesystem::remove(file + ".kept");
  std::filesystem::remove(file);
  EXPECT_THROW(LoadTableFile(file, readAll), EInOutError);
  WriteBytes(file, "written meanwhile\r\n");
  RewriteLoadedFile(file, [](TTextWriter& writer) { writer.WriteLine("new"); });
  EXPECT_EQ(ReadBytes(file + ".kept"), "written meanwhile\r\n");
}

}  // namespace
