// The notes table of the calendar in use and its notes file.
#include "data/notes.h"

#include "data/hooks.h"
#include "data/state.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr int FieldCount = 25;
constexpr char Quote = '"';
const char* const TableFullMessage = "Maximum entries exceeded. Purge old entries.";

// Room for a line whose texts are all full (about 2.2 KB).
constexpr std::size_t FullLineSize = 2304;

void ClearTexts(TNoteRecord& record) {
  for (auto& text : record.Notes) text.Clear();
  for (auto& text : record.NoteURLs) text.Clear();
  record.DateURL.Clear();
  record.DateImage.Clear();
}

// Field 4 to 25 of a line (index 3 to 24) gets text, cut to the field's width.
// Each field is read from one run of characters into an emptied text, so
// assigning the run cuts exactly as appending its characters one by one would.
void SetTextField(TNoteRecord& record, int index, std::string_view text) {
  if (index < 3 + NotesPerDate) {
    record.Notes[index - 3] = text;
  } else if (index < 3 + 2 * NotesPerDate) {
    record.NoteURLs[index - 3 - NotesPerDate] = text;
  } else if (index == 3 + 2 * NotesPerDate) {
    record.DateURL = text;
  } else {
    record.DateImage = text;
  }
}

// Reads one line into record, which keeps its date where a date field is
// empty. A character belongs to field k after the (2k-1)th double quote and
// before the next one; everything else is skipped.
void ParseNoteLine(std::string_view line, TNoteRecord& record) {
  ClearTexts(record);
  std::string_view dates[3];
  const char* p = line.data();
  const char* const end = p + line.size();
  for (int index = 0; index < FieldCount; ++index) {
    const char* open = static_cast<const char*>(std::memchr(p, Quote, static_cast<std::size_t>(end - p)));
    if (open == nullptr) break;
    ++open;
    const char* close = static_cast<const char*>(std::memchr(open, Quote, static_cast<std::size_t>(end - open)));
    const char* const fieldEnd = close != nullptr ? close : end;
    const std::string_view text(open, static_cast<std::size_t>(fieldEnd - open));
    if (index < 3) {
      dates[index] = text;
    } else {
      SetTextField(record, index, text);
    }
    if (close == nullptr) break;
    p = close + 1;
  }
  if (!dates[0].empty()) record.Month = StrToInt(dates[0]);
  if (!dates[1].empty()) record.Day = StrToInt(dates[1]);
  if (!dates[2].empty()) record.Year = StrToInt(dates[2]);
}

void AppendNumberField(std::string& out, int32_t value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out += Quote;
  out.append(digits, result.ptr);
  out += Quote;
}

// A double quote inside a text would shift the fields of its line when read
// back, so it is written as an apostrophe.
void AppendTextField(std::string& out, std::string_view text) {
  out += ',';
  out += Quote;
  const std::size_t start = out.size();
  out.append(text);
  if (std::memchr(text.data(), Quote, text.size()) != nullptr) {
    for (std::size_t i = start; i < out.size(); ++i) {
      if (out[i] == Quote) out[i] = '\'';
    }
  }
  out += Quote;
}

void AppendNoteLine(std::string& out, const TNoteRecord& record) {
  AppendNumberField(out, record.Month);
  out += ',';
  AppendNumberField(out, record.Day);
  out += ',';
  AppendNumberField(out, record.Year);
  for (const auto& text : record.Notes) AppendTextField(out, text);
  for (const auto& text : record.NoteURLs) AppendTextField(out, text);
  AppendTextField(out, record.DateURL);
  AppendTextField(out, record.DateImage);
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
  TTextWriter writer(OsPath(NotesFile), TTextWriter::TMode::SafeRewrite);
  std::string line;
  line.reserve(FullLineSize);
  for (const TNoteRecord& record : NoteTable) {
    line.clear();
    AppendNoteLine(line, record);
    writer.WriteLine(line);
  }
  writer.Close();
}

}  // namespace

void EmptyRecord(TNoteRecord& record) {
  record.Month = 0;
  record.Day = 0;
  record.Year = 0;
  ClearTexts(record);
}

std::string NoteLine(const TNoteRecord& record) {
  std::string line;
  line.reserve(FullLineSize);
  AppendNoteLine(line, record);
  return line;
}

void LoadNotes() {
  for (TNoteRecord& slot : NoteTable) EmptyRecord(slot);
  TTextReader reader(OsPath(NotesFile));
  std::string line;
  line.reserve(FullLineSize);
  std::size_t n = 0;
  while (reader.ReadLine(line)) {
    ParseNoteLine(line, CurrentNote);
    if (n < NoteTable.size()) {
      NoteTable[n] = CurrentNote;
    } else {
      // Lines past the table (a converted year appended to a full file) are
      // not stored; the user is told of each and reading goes on.
      ShowMessage(TableFullMessage);
    }
    ++n;
  }
  reader.Close();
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

void SaveNotes(int32_t month, int32_t day, int32_t year) {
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
