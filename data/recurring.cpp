// Recurring entries and their file: one line of three quoted fields per entry.
#include "data/recurring.h"

#include "data/hooks.h"
#include "data/state.h"
#include "platform/paths.h"
#include "platform/textfile.h"

namespace {

// Reads a line by counting double quotes: the text inside the first, second
// and third pair goes to Month, Day and Description; everything else, a
// seventh quote and what follows it included, is skipped. There is no escape,
// so a quote inside a field shifts or cuts what follows.
void ParseRecurringLine(const std::string& line, TRecurringEntry& entry) {
  int quotes = 0;
  for (char c : line) {
    if (c == '"') {
      ++quotes;
      continue;
    }
    switch (quotes) {
      case 1: entry.Month += c; break;
      case 3: entry.Day += c; break;
      case 5: entry.Description += c; break;
      default: break;
    }
  }
}

// A CR would end the entry's line and a Ctrl-Z the whole file for the reader,
// so neither is written inside a field.
std::string Field(const std::string& text) {
  std::string field = text;
  for (char& c : field) {
    if (c == '\r' || c == 26) c = ' ';
  }
  return field;
}


}  // namespace

std::string RecurringFileName() { return Settings.NOTEPATH + CalendarInUse() + ".rcr"; }

void LoadRecurring() {
  RecurringEntries = TRecurringEntries{};
  TTextReader reader(OsPath(RecurringFileName()));
  std::string line;
  // Line k is entry k; an empty line leaves its entry empty, and lines past
  // the last entry are not read.
  for (TRecurringEntry& entry : RecurringEntries) {
    if (!reader.ReadLine(line)) break;
    ParseRecurringLine(line, entry);
  }
  reader.Close();
}

void SaveRecurring() {
  TTextWriter writer(OsPath(RecurringFileName()), TTextWriter::TMode::SafeRewrite);
  for (const TRecurringEntry& entry : RecurringEntries) {
    if (entry.Description.empty()) break;
    writer.WriteLine("\"" + Field(entry.Month) + "\",\"" + Field(entry.Day) + "\",\"" + Field(entry.Description) + "\"");
  }
  writer.Close();
}
