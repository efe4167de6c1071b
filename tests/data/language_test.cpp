// Language files: exact keys, untrimmed values, the name tables and the button texts.
#include "data/language.h"

#include "data/hooks.h"
#include "data/state.h"
#include "platform/errors.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// WriteLang puts <name>.lang into the test folder; Button is a reference into MainButtonTexts by
// the enum's value.
class LanguageTest : public TempFolderTest {
 protected:
  void WriteLang(const std::string& name, const std::string& lines) { WriteBytes(Path(name + ".lang"), lines); }
  TButtonText& Button(TMainButton b) { return MainButtonTexts[static_cast<std::size_t>(b)]; }
};

TEST_F(LanguageTest, ReadsEachNameLineAsWritten) {
  const std::string name25 = "Abcdefghijklmnopqrstuvwxy";
  struct {
    const char* what;
    std::string line;
    std::string month1;  // MonthNames[0] after the load; the name was empty before
  } cases[] = {
      {"cut to 20", "MONTH1=" + name25, name25.substr(0, 20)},
      {"lower-case key ignored", "month1=" + name25, ""},
      {"blank before = ignored", "MONTH1 =Jan", ""},
      {"blank after = kept", "MONTH1= Jan", " Jan"},
      {"trailing blank kept", "MONTH1=Jan ", "Jan "},
      {"further = kept", "MONTH1=a=b=", "a=b="},
      {"empty value", "MONTH1=", ""},
      {"leading zero is another key", "MONTH01=Jan", ""},
      {"no =", "MONTH1", ""},
      {"last of a repeated key", "MONTH1=One\r\nMONTH1=Two", "Two"},
      {"lone LF stays in the value", "MONTH1=Ja\nn", "Ja\nn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the reset state, so an expected empty name means the line set nothing.
    // ProgramDir points at the test folder, because that is where LoadLanguage looks.
    ResetDataState();
    ProgramDir = Folder();
    WriteLang("Test", c.line + "\r\n");
    LoadLanguage("Test");
    EXPECT_EQ(MonthNames[0].str(), c.month1);
    // A name line sets the shown table and LanguageText alike, and leaves the button texts
    // untouched.
    EXPECT_EQ(LanguageText.Months[0].str(), c.month1);
    EXPECT_EQ(MainButtonTexts, DefaultButtonTexts);
  }
}

TEST_F(LanguageTest, FillsBothTablesFromAllNineteenKeysInAnyOrder) {
  // MONTH13, DAY8 and DAY0 fall outside 1 to 12 and 1 to 7 and are ignored. DAYn lands at
  // DayNames[n - 1], so DAY7 fills index 6. MONTH2 is absent and stays empty.
  WriteLang("Test", "DAY7=Sa\r\nMONTH12=De\r\nDAY1=Su\r\nMONTH10=Oc\r\nMONTH1=Ja\r\nMONTH13=No\r\nDAY8=No\r\nDAY0=No\r\n");
  LoadLanguage("Test");
  EXPECT_EQ(DayNames[0].str(), "Su");
  EXPECT_EQ(DayNames[6].str(), "Sa");
  EXPECT_EQ(MonthNames[0].str(), "Ja");
  EXPECT_EQ(MonthNames[9].str(), "Oc");
  EXPECT_EQ(MonthNames[11].str(), "De");
  EXPECT_EQ(MonthNames[1].str(), "");
}

TEST_F(LanguageTest, KeepsNamesTheFileLacks) {
  WriteLang("Full", "DAY2=Monday\r\nDAY3=Tuesday\r\n");
  WriteLang("NoDay3", "DAY2=Montag\r\n");
  LoadLanguage("NoDay3");
  EXPECT_EQ(DayNames[2].str(), "");  // no file had day 3 yet
  LoadLanguage("Full");
  // LanguageText gathers names over every load: this load takes Montag for day 2 and keeps
  // Tuesday, left by Full, for day 3.
  LoadLanguage("NoDay3");
  EXPECT_EQ(DayNames[1].str(), "Montag");
  EXPECT_EQ(DayNames[2].str(), "Tuesday");
}

TEST_F(LanguageTest, RelabelsButtonsAsEachLineIsRead) {
  std::vector<std::pair<TMainButton, TButtonText>> seen;
  ButtonTextObserver = [&](TMainButton b) { seen.emplace_back(b, Button(b)); };
  WriteLang("Labels",
            "formMain.ButtonWrite=Schreiben\r\n"
            "formMain.ButtonWriteHint= A hint longer than twenty characters\r\n"
            "formMain.ButtonExit=Ende\r\n"
            "formMain.ButtonExitHint=never\r\n"
            "formmain.ButtonAbout=ignored\r\n"
            "formMain.ButtonPurgeHint=Weg\r\n");
  LoadLanguage("Labels");

  // The key is matched exactly, so the formmain line is ignored. A hint is kept whole, past twenty
  // characters and with its leading blank.
  EXPECT_EQ(Button(TMainButton::Write), (TButtonText{"Schreiben", " A hint longer than twenty characters"}));
  // ButtonExitHint is not acted on: Exit's hint stays empty, and the observer is not called for
  // that line.
  EXPECT_EQ(Button(TMainButton::Exit), (TButtonText{"Ende", ""}));
  EXPECT_EQ(Button(TMainButton::Purge), (TButtonText{"Purge", "Weg"}));
  EXPECT_EQ(Button(TMainButton::About), DefaultButtonTexts[0]);
  // The observer saw each text at the moment its line was read.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].first, TMainButton::Write);
  // The first call came on the caption line, before the hint line was read, so the hint was still
  // the default.
  EXPECT_EQ(seen[0].second, (TButtonText{"Schreiben", "Write out .html files"}));
  EXPECT_EQ(seen[2].first, TMainButton::Exit);
  EXPECT_EQ(seen[3].first, TMainButton::Purge);
  // Relabelling keys alone leave every name as it was.
  EXPECT_TRUE(std::all_of(MonthNames.begin(), MonthNames.end(), [](const auto& n) { return n.empty(); }));
}

TEST_F(LanguageTest, EveryRelabelKeyReachesItsButton) {
  const char* buttons[] = {"About", "Cfg", "Write", "Prev", "Next", "Publish", "Help", "Purge", "Exit"};
  std::string lines;
  // A caption line C<name> and a hint line H<name> for each button, in the enum's order, which the
  // index i follows.
  for (const char* b : buttons) lines += "formMain.Button" + std::string(b) + "=C" + b + "\r\nformMain.Button" + b + "Hint=H" + b + "\r\n";
  WriteLang("All", lines);
  LoadLanguage("All");
  for (std::size_t i = 0; i < MainButtonCount; ++i) {
    SCOPED_TRACE(buttons[i]);
    EXPECT_EQ(MainButtonTexts[i].Caption, std::string("C") + buttons[i]);
    EXPECT_EQ(MainButtonTexts[i].Hint, i == static_cast<std::size_t>(TMainButton::Exit) ? "" : std::string("H") + buttons[i]);
  }
}

TEST_F(LanguageTest, EmptyFileUndoesARotationOfDayNames) {
  WriteLang("English", "DAY1=Sunday\r\nDAY2=Monday\r\n");
  WriteLang("Empty", "");
  LoadLanguage("English");
  // The rotation changes DayNames only; LanguageText still holds Sunday as day 1.
  std::rotate(DayNames.begin(), DayNames.begin() + 1, DayNames.end());
  ASSERT_EQ(DayNames[0].str(), "Monday");
  // The empty file sets no name, yet the load copies the gathered names back into DayNames in
  // order, which undoes the rotation.
  LoadLanguage("Empty");
  EXPECT_EQ(DayNames[0].str(), "Sunday");
  EXPECT_EQ(DayNames[1].str(), "Monday");
}

TEST_F(LanguageTest, MissingFileChangesNothing) {
  WriteLang("English", "DAY1=Sunday\r\nformMain.ButtonHelp=Hilfe\r\n");
  LoadLanguage("English");
  std::rotate(DayNames.begin(), DayNames.begin() + 1, DayNames.end());
  const TDayNames days = DayNames;
  const auto buttons = MainButtonTexts;
  try {
    // A missing file throws before anything is copied, so the rotated DayNames, LanguageText and
    // the buttons keep their state.
    LoadLanguage("Klingon");
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
  EXPECT_EQ(DayNames, days);
  EXPECT_EQ(LanguageText.Days[0].str(), "Sunday");
  EXPECT_EQ(MainButtonTexts, buttons);
}

TEST_F(LanguageTest, ReadsFromTheProgramFolderNotTheWorkingFolder) {
  std::filesystem::create_directory(Path("prog"));
  WriteBytes(Path("prog/Test.lang"), "DAY1=There\r\n");
  WriteLang("Test", "DAY1=Here\r\n");
  // The working folder's Test.lang, which holds Here, is not the one read.
  ProgramDir = Path("prog/");
  LoadLanguage("Test");
  EXPECT_EQ(DayNames[0].str(), "There");
}

TEST_F(LanguageTest, SaveWritesTheNineteenNamesAndLoadsBack) {
  std::array<std::string, 12> months;
  std::array<std::string, 7> days;
  for (std::size_t i = 0; i < 12; ++i) {
    months[i] = "M";
    months[i] += std::to_string(i + 1);
  }
  for (std::size_t i = 0; i < 7; ++i) {
    days[i] = "D";
    days[i] += std::to_string(i + 1);
  }
  // A Latin-1 byte above 127 goes out and comes back unchanged, and an empty day is written as
  // DAY1= with nothing after it.
  months[2] = "M\xe4rz";
  days[0] = "";
  SaveLanguage("New", months, days);
  // Months come before days, each key is numbered from 1, and each line ends with CR LF.
  EXPECT_EQ(ReadBytes(Path("New.lang")),
            "MONTH1=M1\r\nMONTH2=M2\r\nMONTH3=M\xe4rz\r\nMONTH4=M4\r\nMONTH5=M5\r\nMONTH6=M6\r\nMONTH7=M7\r\n"
            "MONTH8=M8\r\nMONTH9=M9\r\nMONTH10=M10\r\nMONTH11=M11\r\nMONTH12=M12\r\n"
            "DAY1=\r\nDAY2=D2\r\nDAY3=D3\r\nDAY4=D4\r\nDAY5=D5\r\nDAY6=D6\r\nDAY7=D7\r\n");
  LoadLanguage("New");
  EXPECT_EQ(MonthNames[2].str(), "M\xe4rz");
  EXPECT_EQ(DayNames[6].str(), "D7");
}

// The delivered English file is what the language tab writes with its boxes at their initial texts.
TEST_F(LanguageTest, DeliveredEnglishIsTheLanguageTabsFile) {
  const std::array<std::string, 7> days = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // The delivered English.lang beside the built program must equal, byte for byte, what
  // SaveLanguage writes from these names.
  SaveLanguage("English", EnglishMonthNames, days);
  EXPECT_EQ(ReadBytes(std::string(QUILL_BIN_DIR) + "/English.lang"), ReadBytes(Path("English.lang")));
}

TEST_F(LanguageTest, DeliveredLanguagesHoldAllNineteenNames) {
  const char* languages[] = {"English", "German", "French", "Spanish", "Italian", "Dutch"};
  ProgramDir = std::string(QUILL_BIN_DIR) + "/";
  for (const char* language : languages) {
    SCOPED_TRACE(language);
    // Because LanguageText keeps names across loads, it is emptied here; otherwise an earlier
    // language could fill a name this file lacks.
    LanguageText = TLanguageText{};
    LoadLanguage(language);
    for (const auto& n : DayNames) EXPECT_FALSE(n.empty());
    for (const auto& n : MonthNames) EXPECT_FALSE(n.empty());
    EXPECT_EQ(MainButtonTexts, DefaultButtonTexts);
  }
  // 8-bit Latin-1 names, not UTF-8.
  LoadLanguage("German");
  EXPECT_EQ(MonthNames[2].str(), "M\xe4rz");
  LoadLanguage("French");
  EXPECT_EQ(MonthNames[11].str(), "D\xe9" "cembre");
}

// A CR would end the name's line and a Ctrl-Z the file, losing every name
// after it; both are written as blanks. A lone LF stays, as the reader keeps it.
TEST_F(LanguageTest, ControlBytesInANameCannotEndItsLineOrTheFile) {
  // A CR and a Ctrl-Z each become a blank. In CR LF only the CR does, leaving the LF, which the
  // reader keeps inside the name.
  const struct {
    std::string name;
    std::string readBack;
  } cases[] = {{"Ja\rn", "Ja n"}, {"Ja\x1an", "Ja n"}, {"Ja\nn", "Ja\nn"}, {"Ja\r\nn", "Ja \nn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readBack);
    std::array<std::string, 12> months = EnglishMonthNames;
    std::array<std::string, 7> days = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    months[0] = c.name;
    SaveLanguage("Odd", months, days);
    LanguageText = TLanguageText{};
    LoadLanguage("Odd");
    EXPECT_EQ(MonthNames[0].str(), c.readBack);
    // December and Sa come after the odd name, so finding them shows that neither its line nor the
    // file ended early.
    EXPECT_EQ(MonthNames[11].str(), "December");  // the names after it are all there
    EXPECT_EQ(DayNames[6].str(), "Sa");
  }
}

}  // namespace
