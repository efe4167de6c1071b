// The canonical path: one name per file however its path was spelled.
#include "platform/paths.h"

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using ResolvedPathTest = TempFolderTest;

// Check that every spelling of a file gives the name the credential store
// keys its entry by: an entry kept by an earlier version must still be found.
TEST_F(ResolvedPathTest, EverySpellingGivesTheStoredName) {
  WriteBytes(Path("deep/cal/a.cfg"), "");
  std::filesystem::create_directories(Path("deep/cal/sub"));
  std::filesystem::create_symlink("a.cfg", Path("deep/cal/link.cfg"));
  std::filesystem::create_directory_symlink("deep/cal", Path("cal"));
  std::filesystem::create_symlink("gone.cfg", Path("deep/cal/dangling.cfg"));
  const std::string root = std::filesystem::canonical(Folder()).string() + "/";

  const struct {
    const char* name;
    std::string spelling;
    std::string expected;  // below the temporary folder
  } cases[] = {
      {"relative", "deep/cal/a.cfg", "deep/cal/a.cfg"},
      {"absolute", Path("deep/cal/a.cfg"), "deep/cal/a.cfg"},
      {"dots and doubled separators", "./deep//cal/./a.cfg", "deep/cal/a.cfg"},
      {"..", "deep/cal/sub/../a.cfg", "deep/cal/a.cfg"},
      {"link to the file", "deep/cal/link.cfg", "deep/cal/a.cfg"},
      {"link to its folder", "cal/a.cfg", "deep/cal/a.cfg"},
      {".. after a folder link leaves the folder linked to", "cal/../x.cfg", "deep/x.cfg"},
      {"missing file", "cal/new.cfg", "deep/cal/new.cfg"},
      {"missing folder", "new/x.cfg", "new/x.cfg"},
      {".. in a missing folder", "new/../new/x.cfg", "new/x.cfg"},
      {"after a missing folder nothing is resolved", "new/../cal/a.cfg", "cal/a.cfg"},
      {"link to a missing file, by its own name", "cal/dangling.cfg", "deep/cal/dangling.cfg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolvedPath(c.spelling), root + c.expected);
  }
}

}  // namespace
