// Whole write runs of small calendars compared byte for byte with pages
// written apart from this code (tests/fixtures/pages/make_expected.py).
#include "data/language.h"
#include "data/notes.h"
#include "data/settings.h"
#include "data/snippets.h"
#include "data/state.h"
#include "pages/state.h"
#include "pages/writerun.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Maps the name of each entry directly in the folder to its bytes. Subfolders are not walked. The
// map is keyed by name, so the written and expected folders compare the same whatever order the
// directory listing gives.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  }
  return files;
}

// The first line where two pages part, for a readable failure.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string lineA, lineE;
  for (int number = 1;; ++number) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreE = static_cast<bool>(std::getline(e, lineE));
    if (!moreA && !moreE) return "same lines, different bytes";
    // The check moreA != moreE catches a page that is a prefix of the other. The side that ran out
    // is shown as "<end>", so a stale line left in lineA or lineE is never printed.
    if (lineA != lineE || moreA != moreE) {
      return "line " + std::to_string(number) + "\n  written:  " + (moreA ? lineA : "<end>") +
             "\n  expected: " + (moreE ? lineE : "<end>");
    }
  }
}

// Each parameter runs in a fresh temporary folder. The page state is reset on both sides of the
// test, so globals left by one calendar cannot reach the next.
class GoldenPages : public TempFolderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ResetPagesState();
  }
  void TearDown() override {
    ResetPagesState();
    TempFolderTest::TearDown();
  }
};

TEST_P(GoldenPages, RunWritesTheExpectedFourteenFiles) {
  // Each case folder holds an input tree, copied whole into the temporary folder, and an expected
  // folder of finished pages.
  const fs::path caseFolder = fs::path(FixturePath("pages")) / GetParam();
  fs::copy(caseFolder / "input", Folder(), fs::copy_options::recursive);
  fs::create_directory(Path("out"));

  // LoadConfig runs before LoadLanguage because the language is chosen by
  // Settings.LANGUAGESELECTED.
  CfgFile = "calendars\\default calendar.cfg";
  NotesFile = "calendars\\default calendar";
  LoadConfig();
  LoadLanguage(Settings.LANGUAGESELECTED);
  LoadNotes();
  // Snippets are read only when the case's input ships them. Otherwise they stay as
  // ResetPagesState left them.
  if (fs::exists(Path(HeaderSnippetFileName))) HeaderSnippet = ReadSnippetFile(HeaderSnippetFileName);
  if (fs::exists(Path(FooterSnippetFileName))) FooterSnippet = ReadSnippetFile(FooterSnippetFileName);
  // Today is given as month, day, year, while TDateTime takes year, month, day and time. Both name
  // 15 March 2002, and fixing them keeps every date-dependent byte equal to the expected pages.
  Today = {3, 15, 2002};
  NowHook = [] { return TDateTime{2002, 3, 15, 14, 5, 9}; };
  int gridCalls = 0;
  // The run must move the grid to today exactly once.
  GridToTodayHook = [&] { ++gridCalls; };

  WriteRun();

  EXPECT_EQ(gridCalls, 1);
  const auto written = FolderFiles(Path("out"));
  const auto expected = FolderFiles(caseFolder / "expected");
  // The count is checked before the per-file loop. Extra written files with other names are caught
  // only through this total of 14.
  ASSERT_EQ(written.size(), 14u);
  for (const auto& [name, bytes] : expected) {
    SCOPED_TRACE(name);
    const auto found = written.find(name);
    ASSERT_NE(found, written.end()) << "not written";
    // Bytes are compared with ==, so line endings and a final newline count. FirstDifference only
    // explains the failure.
    EXPECT_TRUE(found->second == bytes) << FirstDifference(found->second, bytes);
  }

  // The HTML structure test reads the pages of a run from here.
  if (const char* keep = std::getenv("QUILL_PAGES_KEEP")) {
    const fs::path target = fs::path(keep) / GetParam();
    // The target is emptied first, so pages from an earlier run never mix with this one.
    fs::remove_all(target);
    fs::create_directories(target);
    fs::copy(Path("out"), target, fs::copy_options::recursive);
  }
}

// Each parameter is both the case folder's name and the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Calendars, GoldenPages, ::testing::Values("defaults", "everything", "external", "option0"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
