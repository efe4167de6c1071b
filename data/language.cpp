// Language files: the month and day names and the main window's button texts.
#include "data/language.h"

#include "data/hooks.h"
#include "data/state.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <string_view>

namespace {

struct TRelabelKey {
  std::string_view Key;
  TMainButton Button;
  bool Hint;
};

// No key sets the Exit button's hint.
constexpr TRelabelKey RelabelKeys[] = {
    {"formMain.ButtonAbout", TMainButton::About, false},
    {"formMain.ButtonAboutHint", TMainButton::About, true},
    {"formMain.ButtonCfg", TMainButton::Cfg, false},
    {"formMain.ButtonCfgHint", TMainButton::Cfg, true},
    {"formMain.ButtonWrite", TMainButton::Write, false},
    {"formMain.ButtonWriteHint", TMainButton::Write, true},
    {"formMain.ButtonPrev", TMainButton::Prev, false},
    {"formMain.ButtonPrevHint", TMainButton::Prev, true},
    {"formMain.ButtonNext", TMainButton::Next, false},
    {"formMain.ButtonNextHint", TMainButton::Next, true},
    {"formMain.ButtonPublish", TMainButton::Publish, false},
    {"formMain.ButtonPublishHint", TMainButton::Publish, true},
    {"formMain.ButtonHelp", TMainButton::Help, false},
    {"formMain.ButtonHelpHint", TMainButton::Help, true},
    {"formMain.ButtonPurge", TMainButton::Purge, false},
    {"formMain.ButtonPurgeHint", TMainButton::Purge, true},
    {"formMain.ButtonExit", TMainButton::Exit, false},
};

std::string LanguageFilePath(const std::string& name) { return OsPath(ProgramDir + name + ".lang"); }

// The name of LanguageText that key sets, or nullptr. Keys are exact:
// "MONTH1" to "MONTH12" and "DAY1" to "DAY7", nothing trimmed.
TFixedText<20>* NameForKey(std::string_view key) {
  auto index = [](std::string_view digits, int count) {
    if (digits.empty() || digits.size() > 2 || digits.front() == '0') return -1;
    int n = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= count ? n - 1 : -1;
  };
  if (key.starts_with("MONTH")) {
    const int i = index(key.substr(5), 12);
    return i < 0 ? nullptr : &LanguageText.Months[static_cast<std::size_t>(i)];
  }
  if (key.starts_with("DAY")) {
    const int i = index(key.substr(3), 7);
    return i < 0 ? nullptr : &LanguageText.Days[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

void Relabel(std::string_view key, const std::string& value) {
  for (const TRelabelKey& k : RelabelKeys) {
    if (k.Key != key) continue;
    TButtonText& text = MainButtonTexts[static_cast<std::size_t>(k.Button)];
    (k.Hint ? text.Hint : text.Caption) = value;
    if (ButtonTextObserver) ButtonTextObserver(k.Button);
    return;
  }
}

}  // namespace

void LoadLanguage(const std::string& Name) {
  TTextReader reader(LanguageFilePath(Name));
  std::string line;
  while (reader.ReadLine(line)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;  // no key
    const std::string_view key(line.data(), eq);
    const std::string value = line.substr(eq + 1);
    if (TFixedText<20>* name = NameForKey(key)) {
      *name = value;
    } else {
      Relabel(key, value);
    }
  }
  reader.Close();
  // Only a file read to its end reaches the working tables; this also undoes
  // the write run's rotation of DayNames.
  DayNames = LanguageText.Days;
  MonthNames = LanguageText.Months;
}

void SaveLanguage(const std::string& Name, const std::array<std::string, 12>& Months,
                  const std::array<std::string, 7>& Days) {
  TTextWriter writer(LanguageFilePath(Name), TTextWriter::TMode::SafeRewrite);
  // A CR or Ctrl-Z in a name would end its line or the file when read back.
  for (std::size_t i = 0; i < Months.size(); ++i) {
    writer.WriteLine("MONTH" + std::to_string(i + 1) + "=" + WithoutLineBreaks(Months[i]));
  }
  for (std::size_t i = 0; i < Days.size(); ++i) {
    writer.WriteLine("DAY" + std::to_string(i + 1) + "=" + WithoutLineBreaks(Days[i]));
  }
  writer.Close();
}
