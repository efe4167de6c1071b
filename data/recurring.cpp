// Recurring entries and their file: one line of three quoted fields per entry.
#include "data/recurring.h"

#include "data/hooks.h"
#include "data/keptfiles.h"
#include "data/state.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <string_view>

namespace {

// Reads a line by counting double quotes: the text inside the first, second
// and third pair goes to Month, Day and Description; everything else, a
// seventh quote and what follows it included, is skipped. There is no escape,
// so a quote inside a field shifts or cuts what follows. A pair left open
// runs to the end of the line.
void ParseRecurringLine(std::string_view line, TRecurringEntry& entry) {
  std::string* const fields[] = {&entry.Month, &entry.Day, &entry.Description};
  std::size_t at = 0;
  for (std::string* field : fields) {
    const std::size_t open = line.find('"', at);
    if (open == std::string_view::npos) return;
    const std::size_t close = line.find('"', open + 1);
    field->append(line.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
    if (close == std::string_view::npos) return;
    at = close + 1;
  }
}

}  // namespace

std::string RecurringFileName() { return Settings.NOTEPATH + CalendarInUse() + ".rcr"; }

void LoadRecurring() {
  // Emptied in place: the texts hold on to their memory for the lines read next.
  for (TRecurringEntry& entry : RecurringEntries) {
    entry.Month.clear();
    entry.Day.clear();
    entry.Description.clear();
  }
  try {
    // Inside, so that a name the system cannot take (a NUL byte) tells the
    // window too: it then shows the emptied list, not the one before.
    LoadTableFile(OsPath(RecurringFileName()), [](TTextReader& reader) {
      std::string_view line;
      // Line k is entry k; an empty line leaves its entry empty.
      for (TRecurringEntry& entry : RecurringEntries) {
        if (!reader.ReadLine(line)) break;
        ParseRecurringLine(line, entry);
      }
      // Lines past the last entry are not taken; a save must not drop them
      // unseen. They are still read to the end, so that a read error there
      // is reported as one anywhere else in the file.
      bool whole = true;
      while (reader.ReadLine(line)) whole = whole && line.empty();
      return whole;
    });
  } catch (...) {
    if (RecurringLoadObserver) RecurringLoadObserver();
    throw;
  }
  if (RecurringLoadObserver) RecurringLoadObserver();
}

void SaveRecurring() {
  RewriteLoadedFile(OsPath(RecurringFileName()), [](TTextWriter& writer) {
    // A cleared row drops that entry only: the entries after it are written.
    for (const TRecurringEntry& entry : RecurringEntries) {
      if (entry.Description.empty()) continue;
      std::string line = "\"";
      line += WithoutLineBreaks(entry.Month);
      line += "\",\"";
      line += WithoutLineBreaks(entry.Day);
      line += "\",\"";
      line += WithoutLineBreaks(entry.Description);
      line += "\"";
      writer.WriteLine(line);
    }
  });
}
