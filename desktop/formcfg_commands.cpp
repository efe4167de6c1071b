// The configuration window's commands that act at once: creating and deleting
// a calendar, the colour buttons and their previews, the language tab.
#include "desktop/formcfg.h"

#include "data/colours.h"
#include "data/language.h"
#include "data/names.h"
#include "data/settings.h"
#include "data/state.h"
#include "desktop/formmain.h"
#include "pages/publish.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "widgets/combobox.h"
#include "widgets/dialogs.h"
#include "widgets/edits.h"
#include "widgets/latin1.h"
#include "widgets/radiogroup.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <system_error>

namespace {

constexpr const char* BadLanguageName = "A language name cannot hold \"\\\" or \"/\".";

bool Exists(const std::string& storedPath) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(OsPath(storedPath), ec));
}

// An existing file keeps its contents: a notes or recurring entries file left
// without its settings file still holds the user's entries.
void CreateEmptyFileUnlessPresent(const std::string& storedPath) {
  const std::string osPath = OsPath(storedPath);
  std::error_code ec;
  if (std::filesystem::is_directory(osPath, ec)) RaiseIoError(EISDIR, osPath);
  if (Exists(storedPath)) return;
  TTextWriter file(osPath, TTextWriter::TMode::Rewrite);
  file.Close();
}

void EraseIfPresent(const std::string& storedPath) {
  if (!Exists(storedPath)) return;
  const std::string osPath = OsPath(storedPath);
  std::error_code ec;
  if (std::filesystem::is_directory(osPath, ec)) RaiseIoError(EISDIR, osPath);
  if (!std::filesystem::remove(osPath, ec) && ec) RaiseIoError(ec.value(), osPath);
}

QColor ToQColor(uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// The colour (background) or font colour of a preview; a label lying on a
// panel keeps showing the panel's font colour until it is given its own.
void Paint(QWidget* preview, QPalette::ColorRole role, uint32_t colour) {
  QPalette palette = preview->palette();
  palette.setColor(role, ToQColor(colour));
  preview->setPalette(palette);
}

template <typename TList>
void PaintAll(const TList& previews, QPalette::ColorRole role, uint32_t colour) {
  for (QWidget* preview : previews) Paint(preview, role, colour);
}

}  // namespace

void TFormCfg::ButtonCreateClick() {
  RunHandler([this] {
    const std::string name = EditNewCalendar->Text();
    if (const std::optional<std::string> refusal = CalendarNameRefusal(name)) {
      ShowPlainBox(*refusal);
      return;
    }
    const std::string folder = Settings.NOTEPATH;
    if (const std::optional<std::string> refusal = LongCalendarNameRefusal(OsPath(ProgramDir + folder), name)) {
      ShowPlainBox(*refusal);
      return;
    }
    if (Exists(folder + name + ".cfg")) {
      ShowPlainBox("A calendar with that name already exists");
      return;
    }
    // The calendar in use keeps its bindings: the new files are written by name.
    SaveConfig(rgNewCfg->ItemIndex() == 1 ? 1 : 0, ProgramDir + folder + name + ".cfg");
    CreateEmptyFileUnlessPresent(ProgramDir + folder + name);
    CreateEmptyFileUnlessPresent(ProgramDir + folder + name + ".rcr");
    if (FormMain) FormMain->cbSelectCalendar->AddItem(name);
  });
}

void TFormCfg::ButtonDeleteCalendarClick() {
  RunHandler([this] {
    const std::string name = cbDeleteCalendar->Text();
    if (const std::optional<std::string> refusal = CalendarNameRefusal(name)) {
      ShowPlainBox(*refusal);
      return;
    }
    const std::string folder = Settings.NOTEPATH;
    if (!Exists(folder + name + ".cfg")) {
      ShowPlainBox("No calendar with that name exists");
      return;
    }
    for (const char* suffix : {"", ".cfg", ".rcr"}) EraseIfPresent(folder + name + suffix);
  });
}

void TFormCfg::EnableCommands() {
  const bool idle = !PublishRunning();
  for (QPushButton* button : {ButtonOk, ButtonCreate, ButtonDeleteCalendar}) button->setEnabled(idle);
}

std::array<QLabel*, 6> TFormCfg::PlainDatePanels() const {
  return {PanelDate1, PanelDate2, PanelDate4, PanelDate5, PanelDate7, PanelDate9};
}

std::array<QLabel*, 3> TFormCfg::NoteDatePanels() const { return {PanelDate3, PanelDate6, PanelDate8}; }

void TFormCfg::PaintPreviews() {
  const TCalendarSettings& s = Settings;
  const std::array<QLabel*, 6> plainDates = PlainDatePanels();
  const std::array<QLabel*, 3> noteDates = NoteDatePanels();
  Paint(PanelMain, QPalette::Window, HexToColor(s.COLORMAINBG));
  Paint(PanelMain, QPalette::WindowText, HexToColor(s.COLORMAINFG));
  Paint(PanelBorder, QPalette::Window, HexToColor(s.COLORBORDER));
  Paint(PanelMonth, QPalette::Window, HexToColor(s.COLORMONTHNAMEBG));
  Paint(PanelMonth, QPalette::WindowText, HexToColor(s.COLORMONTHNAMEFG));
  PaintAll(PanelDays, QPalette::Window, HexToColor(s.COLORDAYNAMEBG));
  PaintAll(PanelDays, QPalette::WindowText, HexToColor(s.COLORDAYNAMEFG));
  PaintAll(PanelBlanks, QPalette::Window, HexToColor(s.COLORBLANKCELLBG));
  PaintAll(plainDates, QPalette::Window, HexToColor(s.COLORDATESBG));
  PaintAll(plainDates, QPalette::WindowText, HexToColor(s.COLORDATESFG));
  PaintAll(noteDates, QPalette::Window, HexToColor(s.COLORNOTESBG));
  PaintAll(noteDates, QPalette::WindowText, HexToColor(s.COLORNOTESFG));
  PaintAll(LabelNotes, QPalette::WindowText, HexToColor(s.COLORNOTESFG));
}

void TFormCfg::SelectColor() {
  const std::optional<uint32_t> chosen = ChooseColour(chooserColour_);
  if (!chosen) {
    SelectedColor = PreviousColor;
    return;
  }
  // The chooser opens on the colour it gave last, not on the one being edited.
  chooserColour_ = *chosen & 0xFFFFFF;
  SelectedColor = chooserColour_;
}

// Each colour button: the chooser, the previews, and the setting written at
// once in its well-formed six-digit form, also when the chooser is cancelled.
void TFormCfg::RunColourButton(TFixedText<6>& setting, const std::function<void(uint32_t)>& paint) {
  PreviousColor = HexToColor(setting);
  SelectColor();
  paint(SelectedColor);
  setting = ColorToHex(SelectedColor, 16, 6);
}

void TFormCfg::ButtonBGmainClick() {
  RunColourButton(Settings.COLORMAINBG, [this](uint32_t c) { Paint(PanelMain, QPalette::Window, c); });
}
void TFormCfg::ButtonFGmainClick() {
  RunColourButton(Settings.COLORMAINFG, [this](uint32_t c) { Paint(LabelMainFG, QPalette::WindowText, c); });
}
void TFormCfg::ButtonBGmonthClick() {
  RunColourButton(Settings.COLORMONTHNAMEBG, [this](uint32_t c) { Paint(PanelMonth, QPalette::Window, c); });
}
void TFormCfg::ButtonFGmonthClick() {
  RunColourButton(Settings.COLORMONTHNAMEFG, [this](uint32_t c) { Paint(PanelMonth, QPalette::WindowText, c); });
}
void TFormCfg::ButtonBGdayClick() {
  RunColourButton(Settings.COLORDAYNAMEBG, [this](uint32_t c) { PaintAll(PanelDays, QPalette::Window, c); });
}
void TFormCfg::ButtonFGdayClick() {
  RunColourButton(Settings.COLORDAYNAMEFG, [this](uint32_t c) { PaintAll(PanelDays, QPalette::WindowText, c); });
}
void TFormCfg::ButtonBGblankClick() {
  RunColourButton(Settings.COLORBLANKCELLBG, [this](uint32_t c) { PaintAll(PanelBlanks, QPalette::Window, c); });
}
void TFormCfg::ButtonBGdateClick() {
  RunColourButton(Settings.COLORDATESBG, [this](uint32_t c) { PaintAll(PlainDatePanels(), QPalette::Window, c); });
}
void TFormCfg::ButtonFGdateClick() {
  // The day numbers of every date cell, those with notes included.
  RunColourButton(Settings.COLORDATESFG, [this](uint32_t c) { PaintAll(PanelDates, QPalette::WindowText, c); });
}
void TFormCfg::ButtonBGnoteClick() {
  RunColourButton(Settings.COLORNOTESBG, [this](uint32_t c) { PaintAll(NoteDatePanels(), QPalette::Window, c); });
}
void TFormCfg::ButtonFGnoteClick() {
  RunColourButton(Settings.COLORNOTESFG, [this](uint32_t c) { PaintAll(LabelNotes, QPalette::WindowText, c); });
}
void TFormCfg::ButtonBorderClick() {
  RunColourButton(Settings.COLORBORDER, [this](uint32_t c) { Paint(PanelBorder, QPalette::Window, c); });
}

// Blank cells have no font colour setting; the button is disabled.
void TFormCfg::ButtonFGblankClick() {}

void TFormCfg::cbLanguageChange() {
  RunHandler([this] {
    const std::string name = cbLanguage->Text();
    // A name being typed that has no file fails here and changes nothing.
    if (!name.empty()) {
      LoadLanguage(name);
      EditLanguage->SetText(name);
    }
    ShowNames();
  });
}

void TFormCfg::ButtonAddLangClick() {
  RunHandler([this] {
    const std::string name = EditLanguage->Text();
    if (HoldsSeparator(name)) {
      ShowPlainBox(BadLanguageName);
      return;
    }
    // The box shows the language in use, so an Add without a new name would
    // replace that language's file and every key it holds beyond the names.
    const std::string fileName = name + ".lang";
    if (Exists(ProgramDir + fileName) &&
        !AskYesNo("The language file " + fileName + " already exists. Do you want to replace it?")) {
      return;
    }
    std::array<std::string, 12> months;
    std::array<std::string, 7> days;
    for (std::size_t k = 0; k < months.size(); ++k) months[k] = MonthEdits[k]->Text();
    for (std::size_t k = 0; k < days.size(); ++k) days[k] = DayEdits[k]->Text();
    SaveLanguage(name, months, days);
    cbLanguage->AddItem(name);
  });
}
