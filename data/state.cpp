// The one definition of the shared state of data/.
#include "data/state.h"

#include "data/hooks.h"
#include "data/keptfiles.h"
#include "data/snippets.h"
#include "platform/memory.h"

TCalendarSettings Settings;
std::string CfgFile;
std::string NotesFile;

// The table fills some 530 small pages. Where each new page is costly (in a
// virtual machine, some 6 ms of every start-up with a full calendar) one
// large page takes most of it instead. The advice comes before the table's
// constructor first writes to it.
namespace {
const bool NoteTableAdvised = (AdviseLargePages(&NoteTable, sizeof NoteTable), true);
}  // namespace
alignas(LargePageSize) TNoteTable NoteTable;
TNoteRecord CurrentNote;

TRecurringEntries RecurringEntries;

TLanguageText LanguageText;
TDayNames DayNames;
TMonthNames MonthNames;
const std::array<std::string, 12> EnglishMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

const std::array<TButtonText, MainButtonCount> DefaultButtonTexts = {{
    {"About", "About the program"},
    {"Configure", "Set configuration options"},
    {"Write", "Write out .html files"},
    {"Previous month", "Display previous month"},
    {"Next month", "Display next month"},
    {"Publish", "Send calender to web server via FTP"},
    {"Help", "Program documentation via html"},
    {"Purge", "Remove old calendar entries"},
    {"Exit", ""},
}};
std::array<TButtonText, MainButtonCount> MainButtonTexts = DefaultButtonTexts;

std::string HeaderSnippet;
std::string FooterSnippet;

std::string ProgramDir;
TDate Today;

std::function<void(const std::string&)> ShowMessageHook;
std::function<std::string()> CalendarNameHook;
std::function<void(TMainButton)> ButtonTextObserver;
std::function<void()> RecurringLoadObserver;

void ShowMessage(const std::string& text) {
  if (ShowMessageHook) ShowMessageHook(text);
}

std::string CalendarInUse() { return CalendarNameHook ? CalendarNameHook() : std::string("default calendar"); }

void ResetDataState() {
  Settings = TCalendarSettings{};
  CfgFile.clear();
  NotesFile.clear();
  NoteTable = TNoteTable{};
  CurrentNote = TNoteRecord{};
  RecurringEntries = TRecurringEntries{};
  LanguageText = TLanguageText{};
  DayNames = TDayNames{};
  MonthNames = TMonthNames{};
  MainButtonTexts = DefaultButtonTexts;
  HeaderSnippet.clear();
  FooterSnippet.clear();
  ProgramDir.clear();
  Today = TDate{};
  ShowMessageHook = nullptr;
  CalendarNameHook = nullptr;
  ButtonTextObserver = nullptr;
  RecurringLoadObserver = nullptr;
  ForgetLoadedFiles();
  ForgetSnippetFiles();
  ForgetPendingPassword();
}
