// The configuration window's opening, which fills every control from the
// settings, and its OK and Cancel.
#include "desktop/formcfg.h"

#include "data/hooks.h"
#include "data/language.h"
#include "data/recurring.h"
#include "data/settings.h"
#include "data/snippets.h"
#include "data/state.h"
#include "desktop/formmain.h"
#include "pages/monthgrid.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "widgets/combobox.h"
#include "widgets/dialogs.h"
#include "widgets/edits.h"
#include "widgets/latin1.h"
#include "widgets/monthgrid.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

QDate EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year)) {
    throw EConvertError("Invalid argument to date encode");
  }
  return QDate(year, month, day);
}

// Each part moved into its range: month 0 shows January, February 30 shows the 28th or 29th.
QDate NearestDate(int year, int month, int day) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  return QDate(year, month, std::clamp(day, 1, DaysInMonth(month, year)));
}

// A number beyond the last item chooses the last item.
void SetItem(TRadioGroup* group, unsigned value) {
  group->SetItemIndex(static_cast<int>(std::min<unsigned>(value, static_cast<unsigned>(group->Count() - 1))));
}

uint8_t ItemOr(const TRadioGroup* group, uint8_t none) {
  const int index = group->ItemIndex();
  return index < 0 ? none : static_cast<uint8_t>(index);
}

// A double quote would break the quoted fields of the recurring entries file.
std::string FromCell(const QString& text) {
  std::string bytes = FromQt(text);
  std::replace(bytes.begin(), bytes.end(), '"', '\'');
  return bytes;
}

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == PathDelim);
}

// The output folder without its final separator; the root keeps it.
std::string FolderPath(const std::string& path) {
  std::string folder = path;
  if (folder.size() > 1 && EndsWithSeparator(folder)) folder.pop_back();
  return OsPath(folder);
}

bool Exists(const std::string& osPath) {
  std::error_code ec;
  return std::filesystem::exists(osPath, ec);
}

bool FileExists(const std::string& storedPath) {
  if (storedPath.empty()) return false;
  std::error_code ec;
  const std::string osPath = OsPath(storedPath);
  return std::filesystem::exists(osPath, ec) && !std::filesystem::is_directory(osPath, ec);
}

// Each name of the working folder's "*.lang" entries, up to its first dot.
std::vector<std::string> LanguageNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".lang") == 0) {
      names.push_back(name.substr(0, name.find('.')));
    }
  }
  return names;
}

}  // namespace

void TFormCfg::Open() {
  if (!shownBefore_ && FormMain) {
    QRect frame = frameGeometry();
    frame.moveCenter(FormMain->frameGeometry().center());
    move(frame.topLeft());
  }
  shownBefore_ = true;
  // The main window stays enabled.
  show();
  raise();
  activateWindow();
  const std::string name = CalendarInUse();
  setWindowTitle(ToQt("Configuration settings for " + name + " calendar."));
  SavedCalendarName = name;
  // While the window shows one calendar's settings, no other calendar can be
  // switched to: OK would store them into that one.
  if (FormMain) FormMain->EnableCalendarSelector();
  EnableCommands();
  RunHandler([this] { FillControls(); });
}

// Every step runs even after one failed, each showing its own error box: a
// control left as it was would let OK write back what the window never showed.
void TFormCfg::FillControls() {
  const TCalendarSettings& s = Settings;
  rgNewCfg->SetItemIndex(0);
  ShowStoredDate(DateTimePickerPurge, unshownPurge_, {s.PURGEYEAR, s.PURGEMONTH, s.PURGEDAY});

  EditPath->SetMaxLength(128);
  EditPath->SetPath(s.HTMLPATH);
  SetItem(rgStartyear, s.STARTYEAR);
  SetItem(rgHTMLfilename, s.HTMLFILENAME);
  rgFilenameExtension->SetItemIndex(s.FILEEXTENSION.str() == ".htm" ? 0 : 1);
  SetItem(rgStartweek, s.STARTWEEK);
  cbAddYear->setChecked(s.ADDYEAR);
  cbAllowLink->setChecked(s.ALLOWLINK);
  ShowStoredDate(DateTimePickerSelectStart, unshownStart_, {s.SELECTEDSTARTYEAR, s.SELECTEDSTARTMONTH, 1});
  EditFTPUsername->SetText(s.FTPUSER);
  EditFTPhost->SetText(s.FTPHOST);
  EditFTPport->SetText(s.FTPPORT);
  // Empty while the password is still in the store (it is read last).
  EditFTPPassword->SetText(s.FTPPASSWORD);
  EditFTPpath->SetText(s.FTPREMOTEDIR);

  EditLanguage->SetText(s.LANGUAGESELECTED);
  SetItem(rgLanguage, s.LANGUAGEOPTIONS);
  cbLanguage->ClearItems();
  cbLanguage->SetText("");
  for (const std::string& name : LanguageNames()) cbLanguage->AddItem(name);
  cbLanguage->setCurrentIndex(-1);
  cbLanguage->SetText("");
  // The boxes show the names in use, also when the language could not be loaded.
  RunHandler([] { LoadLanguage(Settings.LANGUAGESELECTED); });
  ShowNames();

  SetItem(rgAlignTable, s.ALIGNTABLE);
  SetItem(rgAlignDate, s.ALIGNDATE);
  SetItem(rgMonthLinks, s.MONTHLINKS);
  SetItem(rgYearLabel, s.YEARLABEL);
  SetItem(rgMonthLabel, s.MONTHLABEL);
  cbHeadingYear->SetText(s.HEADINGTAGYEAR);
  cbHeadingMonth->SetText(s.HEADINGTAGMONTH);
  cbHeadingDay->SetText(s.HEADINGTAGDAY);
  EditStyleSheet->SetText(s.STYLESHEET);
  SpinEditBorderWidth->SetText(s.BORDER);
  SpinEditWidth->SetText(s.WIDTH);
  EditbgImage->SetText(s.BACKGROUNDIMAGE);
  EditFont->SetText(s.FONTFACE);
  cbDisplayTitle->setChecked(s.DISPLAYWEBPAGETITLE);
  cbLastUpdate->setChecked(s.LASTUPDATE);
  cbBorderColor->setChecked(s.USEBORDERCOLOR);
  cbColumnWidth->setChecked(s.COLUMNWIDTH);
  cbRowHeight->setChecked(s.ROWHEIGHT);
  cbNoteDivider->SetText(s.NOTEDIVIDER);

  PaintPreviews();

  EditTitle->SetText(s.TITLE);
  EditDescription->SetText(s.DESCRIPTION);
  EditReplyTo->SetText(s.REPLYTO);
  EditAuthor->SetText(s.AUTHOR);
  // Each comma moves to the next row; what would fall below the last row is dropped.
  sgKeywords->CommitEdit();
  std::vector<std::string> keywords(KeywordRows);
  std::size_t row = 0;
  for (char c : s.KEYWORDS.str()) {
    if (c == ',') {
      ++row;
    } else if (row < keywords.size()) {
      keywords[row] += c;
    }
  }
  for (int k = 0; k < KeywordRows; ++k) sgKeywords->SetCells(1, k + 1, ToQt(keywords[static_cast<std::size_t>(k)]));
  cbAddMonthToTitle->setChecked(s.ADDMONTHTOTITLE);
  SetItem(rgHTML, s.HTMLOPTION);
  EditHeaderfile->SetPath(s.HEADERFILE);
  EditFooterfile->SetPath(s.FOOTERFILE);

  // What another program wrote into a snippet file since shows, unless the
  // memo holds edits; the calendars folder's files replace both.
  RunHandler([] { ReloadChangedSnippetFiles(); });
  RunHandler([] { LoadSnippetFiles(Settings.NOTEPATH); });
  ShowSnippets();
  // The grid shows what was read, before a failure too (RecurringLoadObserver).
  RunHandler([] { LoadRecurring(); });

  // Asked last: while the store answers (a prompt of the service may wait
  // for the user) the window shows every other setting, and takes no input.
  RunHandler([] { TellPasswordUnavailable(ReadPassword()); });
  // A password the store could not give is not shown, and OK keeps it
  // unless the user types one.
  passwordUnshown_ = PasswordInStore();
  EditFTPPassword->SetText(s.FTPPASSWORD);
  EditFTPPassword->setModified(false);
}

void TFormCfg::ShowStoredDate(QDateEdit* picker, std::optional<TStoredDate>& unshown, const TStoredDate& stored) {
  const bool shown = RunHandler([&] { picker->setDate(EncodeDate(stored.Year, stored.Month, stored.Day)); });
  if (!shown) picker->setDate(NearestDate(stored.Year, stored.Month, stored.Day));
  // Set after the date, whose change would forget it.
  unshown = shown ? std::nullopt : std::optional<TStoredDate>(stored);
}

TFormCfg::TStoredDate TFormCfg::TakenDate(const QDateEdit* picker, const std::optional<TStoredDate>& unshown) {
  if (unshown) return *unshown;
  const QDate date = picker->date();
  return {static_cast<uint16_t>(date.year()), static_cast<uint16_t>(date.month()), static_cast<uint16_t>(date.day())};
}

void TFormCfg::ShowNames() {
  for (std::size_t k = 0; k < DayEdits.size(); ++k) DayEdits[k]->SetText(DayNames[k]);
  for (std::size_t k = 0; k < MonthEdits.size(); ++k) MonthEdits[k]->SetText(MonthNames[k]);
}

void TFormCfg::ShowRecurring() {
  sgRecurring->CommitEdit();
  for (int k = 1; k <= RecurringCount; ++k) {
    const TRecurringEntry& entry = RecurringEntries[static_cast<std::size_t>(k - 1)];
    sgRecurring->SetCells(1, k, ToQt(entry.Month));
    sgRecurring->SetCells(2, k, ToQt(entry.Day));
    sgRecurring->SetCells(3, k, ToQt(entry.Description));
  }
}

void TFormCfg::StoreRecurring() {
  sgRecurring->CommitEdit();
  for (int k = 1; k <= RecurringCount; ++k) {
    TRecurringEntry& entry = RecurringEntries[static_cast<std::size_t>(k - 1)];
    entry.Month = FromCell(sgRecurring->Cells(1, k));
    entry.Day = FromCell(sgRecurring->Cells(2, k));
    entry.Description = FromCell(sgRecurring->Cells(3, k));
  }
}

void TFormCfg::StoreControls() {
  TCalendarSettings& s = Settings;
  s.HTMLPATH = EditPath->Path();
  s.STARTYEAR = ItemOr(rgStartyear, 1);
  const TStoredDate start = TakenDate(DateTimePickerSelectStart, unshownStart_);
  s.SELECTEDSTARTYEAR = start.Year;
  s.SELECTEDSTARTMONTH = start.Month;
  s.HTMLFILENAME = ItemOr(rgHTMLfilename, 1);
  if (rgFilenameExtension->ItemIndex() >= 0) {
    s.FILEEXTENSION = FromQt(rgFilenameExtension->Button(rgFilenameExtension->ItemIndex())->text());
  }
  s.STARTWEEK = ItemOr(rgStartweek, 0);
  if (FormMain) FormMain->Calendar1->SetStartOfWeek(s.STARTWEEK);
  s.ADDYEAR = cbAddYear->isChecked();
  s.ALLOWLINK = cbAllowLink->isChecked();
  s.FTPHOST = EditFTPhost->Text();
  s.FTPUSER = EditFTPUsername->Text();
  s.FTPPORT = EditFTPport->Text();
  if (!passwordUnshown_ || EditFTPPassword->isModified()) SetPassword(EditFTPPassword->Text());
  s.FTPREMOTEDIR = EditFTPpath->Text();
  // The page names are put behind it, so it always ends with "/" where it can.
  if ((s.FTPREMOTEDIR.empty() || s.FTPREMOTEDIR.str().back() != '/') && s.FTPREMOTEDIR.size() < 128) {
    s.FTPREMOTEDIR.Append('/');
  }
  s.LANGUAGESELECTED = EditLanguage->Text();
  s.LANGUAGEOPTIONS = ItemOr(rgLanguage, s.LANGUAGEOPTIONS);
  s.ALIGNTABLE = ItemOr(rgAlignTable, s.ALIGNTABLE);
  s.ALIGNDATE = ItemOr(rgAlignDate, s.ALIGNDATE);
  s.MONTHLINKS = ItemOr(rgMonthLinks, s.MONTHLINKS);
  s.YEARLABEL = ItemOr(rgYearLabel, s.YEARLABEL);
  s.MONTHLABEL = ItemOr(rgMonthLabel, s.MONTHLABEL);
  s.HEADINGTAGYEAR = cbHeadingYear->Text();
  s.HEADINGTAGMONTH = cbHeadingMonth->Text();
  s.HEADINGTAGDAY = cbHeadingDay->Text();
  s.STYLESHEET = EditStyleSheet->Text();
  s.BORDER = SpinEditBorderWidth->Text();
  s.WIDTH = SpinEditWidth->Text();
  s.BACKGROUNDIMAGE = EditbgImage->Text();
  s.FONTFACE = EditFont->Text();
  s.LASTUPDATE = cbLastUpdate->isChecked();
  s.DISPLAYWEBPAGETITLE = cbDisplayTitle->isChecked();
  s.USEBORDERCOLOR = cbBorderColor->isChecked();
  s.COLUMNWIDTH = cbColumnWidth->isChecked();
  s.ROWHEIGHT = cbRowHeight->isChecked();
  s.NOTEDIVIDER = cbNoteDivider->Text();
  s.TITLE = EditTitle->Text();
  s.DESCRIPTION = EditDescription->Text();
  s.REPLYTO = EditReplyTo->Text();
  s.AUTHOR = EditAuthor->Text();
  sgKeywords->CommitEdit();
  std::string keywords;
  for (int k = 1; k <= KeywordRows; ++k) {
    const std::string cell = FromQt(sgKeywords->Cells(1, k));
    if (!cell.empty()) keywords += "," + cell;
  }
  s.KEYWORDS = keywords;
  s.ADDMONTHTOTITLE = cbAddMonthToTitle->isChecked();
  s.HTMLOPTION = ItemOr(rgHTML, s.HTMLOPTION);
  s.HEADERFILE = EditHeaderfile->Path();
  s.FOOTERFILE = EditFooterfile->Path();
}

void TFormCfg::ButtonOkClick() {
  // The purge date is taken before any test, and stays when OK stops.
  const TStoredDate purge = TakenDate(DateTimePickerPurge, unshownPurge_);
  Settings.PURGEYEAR = purge.Year;
  Settings.PURGEMONTH = purge.Month;
  Settings.PURGEDAY = purge.Day;

  std::string path = EditPath->Path();
  if (path.empty()) {
    ShowPlainBox("Path for HTML output cannot be blank.");
    return;
  }
  if (!EndsWithSeparator(path)) {
    path += PathDelim;
    // The box shows the separator even past its width; HTMLPATH is cut to it.
    EditPath->SetMaxLength(std::max<int>(128, static_cast<int>(path.size())));
    EditPath->SetPath(path);
  }
  // A path the system cannot take (a NUL byte in it) ends OK with its error.
  std::string folder;
  if (!RunHandler([&] { folder = FolderPath(path); })) return;
  if (!Exists(folder)) {
    if (!AskYesNo("The path \"" + PathText(path) + "\" does not exist. Would you like to create this directory?")) {
      return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
      ShowWarningBox("Cannot create directory. Check syntax");
      return;
    }
    ShowInformationBox("New directory created");
  }

  StoreControls();

  if (rgHTML->ItemIndex() == 1) {
    bool found = false;
    if (!RunHandler([&] { found = FileExists(EditHeaderfile->Path()); })) return;
    if (!found) {
      ShowPlainBox("Header file specified does not exist.");
      rgHTML->SetItemIndex(0);
      return;
    }
    if (!RunHandler([&] { found = FileExists(EditFooterfile->Path()); })) return;
    if (!found) {
      ShowPlainBox("Footer file specified does not exist.");
      rgHTML->SetItemIndex(0);
      return;
    }
  }

  const bool saved = RunHandler([this] {
    SaveSnippetFiles();
    StoreRecurring();
    SaveRecurring();
    SaveConfig(1);
  });
  if (saved) CloseWindow();
}

void TFormCfg::ButtonCancelClick() { CloseWindow(); }

void TFormCfg::CloseWindow() {
  hide();
  if (!FormMain) return;
  // A text the program puts into the selector runs no calendar switch.
  FormMain->cbSelectCalendar->SetText(SavedCalendarName);
  FormMain->EnableCalendarSelector();
  FormMain->raise();
  FormMain->activateWindow();
}
