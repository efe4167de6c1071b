// The shared state of the calendar data: every global of data/ is declared here.
#pragma once

#include "data/language.h"
#include "data/notes.h"
#include "data/recurring.h"
#include "data/settings.h"

#include <array>
#include <cstdint>
#include <string>

struct TDate {
  int32_t Month = 0;
  int32_t Day = 0;
  int32_t Year = 0;
  bool operator==(const TDate&) const = default;
};

// Settings of the calendar in use.
extern TCalendarSettings Settings;
// Bindings of the calendar in use, as stored paths ("calendars\default calendar.cfg").
extern std::string CfgFile;
extern std::string NotesFile;

extern TNoteTable NoteTable;
extern TNoteRecord CurrentNote;

extern TRecurringEntries RecurringEntries;

extern TLanguageText LanguageText;
extern TDayNames DayNames;      // Sunday first; rotated during a write run
extern TMonthNames MonthNames;  // January first
extern const std::array<std::string, 12> EnglishMonthNames;
extern std::array<TButtonText, MainButtonCount> MainButtonTexts;

extern std::string HeaderSnippet;
extern std::string FooterSnippet;

// The program's folder, ending with the platform's separator.
extern std::string ProgramDir;
// The system date, taken once at start-up.
extern TDate Today;

// Tests: everything back to the state at program start.
void ResetDataState();
