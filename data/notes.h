// The notes table of the calendar in use and its notes file.
#pragma once

#include "data/fixedtext.h"
#include "data/inlinetext.h"

#include <array>
#include <cstdint>
#include <string>

class TTextWriter;

inline constexpr int NotesPerDate = 10;
inline constexpr int NoteTableSize = 1000;

// The notes of one date. A slot whose Month is 0 is free; one whose Year is
// not 0 is used; one with date 0, 0, 0 and all texts empty is empty.
// The notes and their links are held in the record. The members are ordered,
// and the record aligned to a cache line, so that the date and the 22 lengths
// lie in its first and its last line: a load of empty slots or a search of
// dates reads those.
struct alignas(64) TNoteRecord {
  int32_t Month = 0;
  int32_t Day = 0;
  int32_t Year = 0;
  TFixedText<25> DateImage;
  TInlineTexts<NotesPerDate, 100> Notes;
  TInlineTexts<NotesPerDate, 100, TLengthsAt::AfterTexts> NoteURLs;
  TFixedText<100> DateURL;

  bool operator==(const TNoteRecord&) const = default;
};

using TNoteTable = std::array<TNoteRecord, NoteTableSize>;

// Sets record to the empty state.
void EmptyRecord(TNoteRecord& record);

// One line of the notes file for record, without its CR LF: 25 fields in
// double quotes separated by commas. A double quote in a text is written as an
// apostrophe, so the line always reads back as 25 fields.
std::string NoteLine(const TNoteRecord& record);
// The same line with its CR LF, formatted straight into writer's buffer.
void WriteNoteLine(TTextWriter& writer, const TNoteRecord& record);

// Empties NoteTable and fills it from the file bound to NotesFile.
void LoadNotes();
// CurrentNote := the first slot holding that date, or an empty record.
void FindDateRecord(int32_t month, int32_t day, int32_t year);
// Stores CurrentNote in the first slot that holds the date or is free, then
// rewrites the whole notes file (all 1000 lines). False when no slot
// qualifies: the message is shown, the table stays as it was, and the file is
// still rewritten from it.
bool SaveNotes(int32_t month, int32_t day, int32_t year);
// Empties every slot dated before the purge date of Settings, in memory only.
void PurgeNotes();
// The number of slots whose Year is not 0.
int CountUsedSlots();
