// Language files ("<name>.lang"), the name tables and the main window's button texts.
#pragma once

#include "data/fixedtext.h"

#include <array>
#include <string>

struct TLanguageText {
  std::array<TFixedText<20>, 7> Days;     // DAY1 (Sunday) to DAY7
  std::array<TFixedText<20>, 12> Months;  // MONTH1 (January) to MONTH12
};

using TDayNames = std::array<TFixedText<20>, 7>;
using TMonthNames = std::array<TFixedText<20>, 12>;

// The nine buttons of the main window that language files relabel.
enum class TMainButton { About, Cfg, Write, Prev, Next, Publish, Help, Purge, Exit };
inline constexpr int MainButtonCount = 9;

struct TButtonText {
  std::string Caption;
  std::string Hint;
  bool operator==(const TButtonText&) const = default;
};

// The captions and hints before any relabelling.
extern const std::array<TButtonText, MainButtonCount> DefaultButtonTexts;

// Reads ProgramDir + Name + ".lang": the names it holds into LanguageText, the
// relabelling keys into MainButtonTexts (telling the observer at once), and at
// the end copies LanguageText into DayNames and MonthNames. Throws EInOutError.
void LoadLanguage(const std::string& Name);
// Writes ProgramDir + Name + ".lang" afresh with the 19 name keys, "MONTH1" to
// "MONTH12" then "DAY1" to "DAY7", the texts unchanged. Throws EInOutError.
void SaveLanguage(const std::string& Name, const std::array<std::string, 12>& Months,
                  const std::array<std::string, 7>& Days);
