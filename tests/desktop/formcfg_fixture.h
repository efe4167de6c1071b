// Window tests of the configuration window: Dayquill started in its own
// folder, the window opened by the Configure button.
#pragma once

#include "tests/desktop/dayquill_fixture.h"

#include "desktop/formcfg.h"
#include "widgets/latin1.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

class FormCfgTest : public DayquillTest {
 protected:
  void SetUp() override {
    DayquillTest::SetUp();
    WriteBytes(Path("Deutsch.lang"), DeutschLang());
    Start();
    Cfg = FormCfg.Window();
    ASSERT_NE(Cfg, nullptr);
  }

  // Configure, as the user presses it.
  void OpenWindow() {
    FormMain->ButtonCfg->click();
    ASSERT_TRUE(Cfg->isVisible());
  }

  static void Choose(TRadioGroup* group, int index) { group->Button(index)->click(); }

  static std::string Cell(TStringGrid* grid, int col, int row) { return FromQt(grid->Cells(col, row)); }

  // A language whose 19 names and the Configure caption differ from English.
  static std::string DeutschLang() {
    const char* months[12] = {"Januar", "Februar", "M\xE4rz",    "April",   "Mai",      "Juni",
                              "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    const char* days[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    std::string bytes;
    for (int k = 0; k < 12; ++k) bytes += "MONTH" + std::to_string(k + 1) + "=" + months[k] + "\r\n";
    for (int k = 0; k < 7; ++k) bytes += "DAY" + std::to_string(k + 1) + "=" + days[k] + "\r\n";
    return bytes + "formMain.ButtonCfg=Einstellungen\r\n";
  }

  TFormCfg* Cfg = nullptr;
};
