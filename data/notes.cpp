// The notes table of the calendar in use and its notes file.
#include "data/notes.h"

#include "data/hooks.h"
#include "data/state.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr int FieldCount = 25;
constexpr char Quote = '"';
const char* const TableFullMessage = "Maximum entries exceeded. Purge old entries.";

// The longest line a record gives: three numbers of up to 11 characters, the
// 22 texts at their widths, 50 double quotes and 24 commas.
constexpr std::size_t MaxLineSize =
    3 * 11 + 2 * NotesPerDate * TFixedText<100>::Capacity + TFixedText<100>::Capacity + TFixedText<25>::Capacity +
    2 * FieldCount + (FieldCount - 1);

void ClearTexts(TNoteRecord& record) {
  for (auto& text : record.Notes) text.Clear();
  for (auto& text : record.NoteURLs) text.Clear();
  record.DateURL.Clear();
  record.DateImage.Clear();
}

// Field 4 to 25 of a line (index 3 to 24) gets text, cut to the field's width.
// A field is one run of characters, so assigning the run cuts exactly as
// appending its characters one by one to an emptied text would.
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

const char* FindQuote(const char* p, const char* end) {
  return static_cast<const char*>(std::memchr(p, Quote, static_cast<std::size_t>(end - p)));
}

// Reads one line into record: all 22 texts are set (those the line lacks
// empty), and the date keeps its value where a date field is empty. A
// character belongs to field k after the (2k-1)th double quote and before the
// next one; everything else is skipped.
void ParseNoteLine(std::string_view line, TNoteRecord& record) {
  std::string_view dates[3];
  const char* p = line.data();
  const char* const end = p + line.size();
  int index = 0;
  while (index < FieldCount) {
    // In the written form the next field opens right after a comma.
    const char* open = end - p >= 2 && p[0] == ',' && p[1] == Quote ? p + 1 : FindQuote(p, end);
    if (open == nullptr) break;
    ++open;
    const char* close = FindQuote(open, end);
    const std::string_view text(open, static_cast<std::size_t>((close != nullptr ? close : end) - open));
    if (index < 3) {
      dates[index] = text;
    } else {
      SetTextField(record, index, text);
    }
    ++index;
    if (close == nullptr) break;
    p = close + 1;
  }
  for (index = std::max(index, 3); index < FieldCount; ++index) SetTextField(record, index, {});
  if (!dates[0].empty()) record.Month = StrToInt(dates[0]);
  if (!dates[1].empty()) record.Day = StrToInt(dates[1]);
  if (!dates[2].empty()) record.Year = StrToInt(dates[2]);
}

char* PutNumberField(char* out, int32_t value) {
  *out++ = Quote;
  out = std::to_chars(out, out + 11, value).ptr;
  *out++ = Quote;
  return out;
}

// A double quote inside a text would shift the fields of its line when read
// back, so it is written as an apostrophe.
char* PutTextField(char* out, std::string_view text) {
  *out++ = ',';
  *out++ = Quote;
  std::memcpy(out, text.data(), text.size());
  if (std::memchr(out, Quote, text.size()) != nullptr) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (out[i] == Quote) out[i] = '\'';
    }
  }
  out += text.size();
  *out++ = Quote;
  return out;
}

// Writes the line of record (at most MaxLineSize characters, no line end) at
// out and returns its end.
char* PutNoteLine(char* out, const TNoteRecord& record) {
  out = PutNumberField(out, record.Month);
  *out++ = ',';
  out = PutNumberField(out, record.Day);
  *out++ = ',';
  out = PutNumberField(out, record.Year);
  for (const auto& text : record.Notes) out = PutTextField(out, text);
  for (const auto& text : record.NoteURLs) out = PutTextField(out, text);
  out = PutTextField(out, record.DateURL);
  return PutTextField(out, record.DateImage);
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
  // The lines are put into one buffer and handed to the writer in pieces of
  // about 64 KB, which keeps the store close to the cost of a plain write.
  constexpr std::size_t PieceSize = 65536;
  const auto buffer = std::make_unique_for_overwrite<char[]>(PieceSize + MaxLineSize + 2);
  TTextWriter writer(OsPath(NotesFile), TTextWriter::TMode::SafeRewrite);
  char* end = buffer.get();
  for (const TNoteRecord& record : NoteTable) {
    end = PutNoteLine(end, record);
    *end++ = '\r';
    *end++ = '\n';
    if (static_cast<std::size_t>(end - buffer.get()) >= PieceSize) {
      writer.Write(std::string_view(buffer.get(), static_cast<std::size_t>(end - buffer.get())));
      end = buffer.get();
    }
  }
  writer.Write(std::string_view(buffer.get(), static_cast<std::size_t>(end - buffer.get())));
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
  std::string line(MaxLineSize, '\0');
  line.resize(static_cast<std::size_t>(PutNoteLine(line.data(), record) - line.data()));
  return line;
}

void LoadNotes() {
  // CurrentNote is the load's line buffer: each line starts from the date of
  // the line before. Lines are parsed straight into their slots, which
  // overwrites every field, so only the slots after the last line need
  // emptying; CurrentNote gets the last line at the end.
  std::size_t filled = 0;
  try {
    TTextReader reader(OsPath(NotesFile));
    std::string line;
    line.reserve(MaxLineSize);
    const TNoteRecord* previous = &CurrentNote;
    while (reader.ReadLine(line)) {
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
        ++filled;
      } else {
        // Lines past the table (a converted year appended to a full file) are
        // not stored; the user is told of each and reading goes on.
        ShowMessage(TableFullMessage);
      }
    }
    reader.Close();
    if (previous != &CurrentNote) CurrentNote = *previous;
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
