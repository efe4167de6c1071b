// Recurring entries and their file: one line of three quoted fields per entry.
#include "data/recurring.h"

#include "data/hooks.h"
#include "data/keptfiles.h"
#include "data/state.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <optional>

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

}  // namespace

std::string RecurringFileName() { return Settings.NOTEPATH + CalendarInUse() + ".rcr"; }

void LoadRecurring() {
  RecurringEntries = TRecurringEntries{};
  const std::string osPath = OsPath(RecurringFileName());
  std::optional<TTextReader> reader;
  try {
    reader.emplace(osPath);
    std::string line;
    // Line k is entry k; an empty line leaves its entry empty.
    for (TRecurringEntry& entry : RecurringEntries) {
      if (!reader->ReadLine(line)) break;
      ParseRecurringLine(line, entry);
    }
    // Lines past the last entry are not taken; a save must not drop them unseen.
    bool whole = true;
    while (whole && reader->ReadLine(line)) whole = line.empty();
    reader->Close();
    RecordLoad(osPath, &*reader, whole);
  } catch (...) {
    RecordLoad(osPath, reader ? &*reader : nullptr, false);
    throw;
  }
}

void SaveRecurring() {
  RewriteLoadedFile(OsPath(RecurringFileName()), [](TTextWriter& writer) {
    // A cleared row drops that entry only: the entries after it are written.
    for (const TRecurringEntry& entry : RecurringEntries) {
      if (entry.Description.empty()) continue;
      writer.WriteLine("\"" + WithoutLineBreaks(entry.Month) + "\",\"" + WithoutLineBreaks(entry.Day) + "\",\"" +
                       WithoutLineBreaks(entry.Description) + "\"");
    }
  });
}
