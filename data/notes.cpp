// The notes table of the calendar in use and its notes file.
#include "data/notes.h"

#include "data/hooks.h"
#include "data/keptfiles.h"
#include "data/state.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr int FieldCount = 25;
constexpr char Quote = '"';
const char* const TableFullMessage = "Maximum entries exceeded. Purge old entries.";

// The longest line a record gives: three numbers of up to 11 characters, the
// 22 texts at their widths, 50 double quotes and 24 commas.
constexpr std::size_t MaxLineSize = 3 * 11 + 2 * NotesPerDate * decltype(TNoteRecord::Notes)::Capacity +
                                    decltype(TNoteRecord::DateURL)::Capacity +
                                    decltype(TNoteRecord::DateImage)::Capacity + 2 * FieldCount + (FieldCount - 1);

void ClearTexts(TNoteRecord& record) {
  record.Notes.Clear();
  record.NoteURLs.Clear();
  record.DateURL.Clear();
  record.DateImage.Clear();
}

// The line Dayquill writes for an empty slot, without its CR LF.
const std::string& EmptySlotLine() {
  static const std::string line = NoteLine(TNoteRecord{});
  return line;
}

// The first double quote of the bytes from p to end, or end. In the written
// form it mostly stands at p or right after it (an empty field, a comma
// between two fields), which is looked at before the bytes are searched.
const char* NextQuote(const char* p, const char* end) {
  if (p < end && *p == Quote) return p;
  if (p + 1 < end && p[1] == Quote) return p + 1;
  const void* quote = p < end ? std::memchr(p, Quote, static_cast<std::size_t>(end - p)) : nullptr;
  return quote != nullptr ? static_cast<const char*>(quote) : end;
}

// The fields of a line from left to right: a character belongs to field k
// after the (2k-1)th double quote and before the next one; everything else
// is skipped.
class TNoteFields {
 public:
  explicit TNoteFields(std::string_view line)
      : end_(line.data() + line.size()), open_(NextQuote(line.data(), end_)) {}

  // The next field, empty once the line has no more.
  std::string_view Next() {
    if (open_ == end_) return {};
    const char* const text = open_ + 1;
    const char* const close = NextQuote(text, end_);
    open_ = close != end_ ? NextQuote(close + 1, end_) : end_;
    return std::string_view(text, static_cast<std::size_t>(close - text));
  }

 private:
  const char* end_;
  const char* open_;  // the next field's opening quote, or end_
};

// Reads one line into record: all 22 texts are set (those the line lacks
// empty), and the date keeps its value where a date field is empty. A field
// is one run of characters, so assigning the run cuts it to its text's width
// exactly as appending its characters one by one to an emptied text would.
void ParseNoteLine(std::string_view line, TNoteRecord& record) {
  TNoteFields fields(line);
  const std::string_view month = fields.Next();
  const std::string_view day = fields.Next();
  const std::string_view year = fields.Next();
  for (std::size_t k = 0; k < NotesPerDate; ++k) record.Notes[k] = fields.Next();
  for (std::size_t k = 0; k < NotesPerDate; ++k) record.NoteURLs[k] = fields.Next();
  record.DateURL = fields.Next();
  record.DateImage = fields.Next();
  if (!month.empty()) record.Month = StrToIntDecimal(month);
  if (!day.empty()) record.Day = StrToIntDecimal(day);
  if (!year.empty()) record.Year = StrToIntDecimal(year);
}

char* PutNumberField(char* out, int32_t value) {
  *out++ = Quote;
  out = std::to_chars(out, out + 11, value).ptr;
  *out++ = Quote;
  return out;
}

// Writes the line of record (at most MaxLineSize characters, no line end) at
// out and returns its end. A double quote inside a text would shift the
// fields of its line when read back, so it is written as an apostrophe. The
// texts are searched for one in a single pass over the line, not one search
// per text: the quotes around them are put in afterwards.
char* PutNoteLine(char* out, const TNoteRecord& record) {
  out = PutNumberField(out, record.Month);
  *out++ = ',';
  out = PutNumberField(out, record.Day);
  *out++ = ',';
  out = PutNumberField(out, record.Year);
  char* const texts = out;
  char* quotes[2 * (FieldCount - 3)];
  char** quote = quotes;
  const auto put = [&](std::string_view text) {
    *out++ = ',';
    *quote++ = out;
    *out++ = ',';  // any byte but a double quote until the search is done
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    *quote++ = out;
    *out++ = ',';
  };
  for (const auto& text : record.Notes) put(text);
  for (const auto& text : record.NoteURLs) put(text);
  put(record.DateURL);
  put(record.DateImage);
  const std::size_t length = static_cast<std::size_t>(out - texts);
  if (std::memchr(texts, Quote, length) != nullptr) std::replace(texts, out, Quote, '\'');
  // Old year files and pasted text can hold a CR or a Ctrl-Z.
  BlankLineBreaks(texts, out);
  for (char* at : quotes) *at = Quote;
  return out;
}

bool HoldsText(const TNoteRecord& record) {
  for (std::size_t k = 0; k < NotesPerDate; ++k) {
    if (!record.Notes[k].empty() || !record.NoteURLs[k].empty()) return true;
  }
  return !record.DateURL.empty() || !record.DateImage.empty();
}

bool HoldsDate(const TNoteRecord& record, int32_t month, int32_t day, int32_t year) {
  return record.Month == month && record.Day == day && record.Year == year;
}

// Year first, then month, then day, each as a whole number.
bool IsBefore(const TNoteRecord& record, int64_t year, int64_t month, int64_t day) {
  if (record.Year != year) return record.Year < year;
  if (record.Month != month) return record.Month < month;
  return record.Day < day;
}

void WriteNotesFile() {
  RewriteLoadedFile(OsPath(NotesFile), [](TTextWriter& writer) {
    for (const TNoteRecord& record : NoteTable) WriteNoteLine(writer, record);
  });
}

}  // namespace

void EmptyRecord(TNoteRecord& record) {
  record.Month = 0;
  record.Day = 0;
  record.Year = 0;
  ClearTexts(record);
}

std::string NoteLine(const TNoteRecord& record) {
  std::string line(MaxLineSize, '\0');
  line.resize(static_cast<std::size_t>(PutNoteLine(line.data(), record) - line.data()));
  return line;
}

void WriteNoteLine(TTextWriter& writer, const TNoteRecord& record) {
  // Formatted in the writer's buffer: no copy and no text per line.
  char* end = PutNoteLine(writer.Reserve(MaxLineSize + 2), record);
  *end++ = '\r';
  *end++ = '\n';
  writer.Commit(end);
}

void LoadNotes() {
  // CurrentNote is the load's line buffer: each line starts from the date of
  // the line before. Lines are parsed straight into their slots, which
  // overwrites every field, so only the slots after the last line need
  // emptying; CurrentNote gets the last line at the end.
  // What the load took is recorded, so that a store cannot silently drop
  // lines it left out (a failing line and those after it, lines past the
  // table, a read error).
  const std::string osPath = OsPath(NotesFile);
  std::size_t filled = 0;
  const auto readLines = [&filled](TTextReader& reader) {
    bool whole = true;
    bool pastTable = false;
    std::string_view line;
    const TNoteRecord* previous = &CurrentNote;
    // Most lines of a notes file are empty slots as Dayquill writes them:
    // such a line is taken whole.
    const std::string_view emptySlot = EmptySlotLine();
    while (reader.ReadLine(line)) {
      if (line == emptySlot && filled < NoteTable.size()) {
        EmptyRecord(NoteTable[filled]);
        previous = &NoteTable[filled++];
        continue;
      }
      const bool stored = filled < NoteTable.size();
      TNoteRecord& record = stored ? NoteTable[filled] : CurrentNote;
      if (&record != previous) {
        record.Month = previous->Month;
        record.Day = previous->Day;
        record.Year = previous->Year;
        previous = &record;
      }
      try {
        ParseNoteLine(line, record);
      } catch (...) {
        if (stored) CurrentNote = record;  // the slot itself is emptied below
        throw;
      }
      if (stored) {
        // A slot of month 0 is free, so the next store takes it: text there
        // (an old record put in by hand) is text the table does not keep.
        if (record.Month == 0 && HoldsText(record)) whole = false;
        ++filled;
      } else {
        // Lines past the table (a converted year appended to a full file) are
        // not stored; the user is told once and reading goes on, so that a
        // read error further on is still reported.
        if (!pastTable) ShowMessage(TableFullMessage);
        pastTable = true;
        whole = false;
      }
    }
    if (previous != &CurrentNote) CurrentNote = *previous;
    return whole;
  };
  try {
    LoadTableFile(osPath, readLines);
  } catch (...) {
    for (std::size_t n = filled; n < NoteTable.size(); ++n) EmptyRecord(NoteTable[n]);
    throw;
  }
  for (std::size_t n = filled; n < NoteTable.size(); ++n) EmptyRecord(NoteTable[n]);
}

void FindDateRecord(int32_t month, int32_t day, int32_t year) {
  EmptyRecord(CurrentNote);
  for (const TNoteRecord& slot : NoteTable) {
    if (HoldsDate(slot, month, day, year)) {
      CurrentNote = slot;
      return;
    }
  }
}

bool SaveNotes(int32_t month, int32_t day, int32_t year) {
  TNoteRecord* target = nullptr;
  for (TNoteRecord& slot : NoteTable) {
    if (HoldsDate(slot, month, day, year) || slot.Month == 0) {
      target = &slot;
      break;
    }
  }
  if (target != nullptr) {
    *target = CurrentNote;
  } else {
    ShowMessage(TableFullMessage);
  }
  WriteNotesFile();
  return target != nullptr;
}

void PurgeNotes() {
  bool emptied = false;
  for (TNoteRecord& slot : NoteTable) {
    if (IsBefore(slot, Settings.PURGEYEAR, Settings.PURGEMONTH, Settings.PURGEDAY)) {
      EmptyRecord(slot);
      emptied = true;
    }
  }
  if (emptied) EmptyRecord(CurrentNote);
}

int CountUsedSlots() {
  int used = 0;
  for (const TNoteRecord& slot : NoteTable) {
    if (slot.Year != 0) ++used;
  }
  return used;
}
