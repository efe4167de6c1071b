// Shared set-up of the page writer's tests: built-in settings, English names,
// an output folder "out", and pages read back as lines.
#pragma once

#include "data/settings.h"
#include "data/state.h"
#include "pages/state.h"
#include "platform/textfile.h"
#include "tests/support/fixtures.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class PageTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ResetPagesState();
    // A settings file with no setting gives the built-in values; the password
    // line spares the credential store a look-up.
    WriteBytes(Path("calendars/default calendar.cfg"), "FTPPASSWORD=unused\r\n");
    WriteBytes(Path("calendars/default calendar.rcr"), "");
    CfgFile = "calendars\\default calendar.cfg";
    NotesFile = "calendars\\default calendar";
    LoadConfig();
    Settings.NOTEPATH = "calendars\\";
    Settings.HTMLPATH = "out\\";
    std::filesystem::create_directory(Path("out"));
    static const std::array<const char*, 7> days = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
    for (std::size_t i = 0; i < 7; ++i) LanguageText.Days[i] = days[i];
    for (std::size_t i = 0; i < 12; ++i) LanguageText.Months[i] = EnglishMonthNames[i];
    DayNames = LanguageText.Days;
    MonthNames = LanguageText.Months;
    Today = {3, 15, 2002};
    NowHook = [] { return TDateTime{2002, 3, 15, 14, 5, 9}; };
  }
  void TearDown() override {
    ResetPagesState();
    TempFolderTest::TearDown();
  }

  // Opens PageFile as the page head does, for tests of the table alone.
  void OpenPage() { PageFile = std::make_unique<TTextWriter>(Path("page.html"), TTextWriter::TMode::Rewrite); }
  void ClosePage() {
    PageFile->Close();
    PageFile.reset();
  }

  // A page split at its CR LF line ends; a last line without one is kept.
  std::vector<std::string> Lines(const std::string& name = "page.html") {
    const std::string bytes = ReadBytes(Path(name));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) {
        lines.push_back(bytes.substr(start) + "<no line end>");
        break;
      }
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
};
