// Version 3.00 year-file records built byte by byte from the file layout, so
// the tests do not depend on the reader they test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace year_bytes {

constexpr std::size_t RecordBytes = 2160;
inline std::size_t NoteAt(int k) { return 12 + 101 * static_cast<std::size_t>(k); }
inline std::size_t NoteURLAt(int k) { return 1022 + 101 * static_cast<std::size_t>(k); }
constexpr std::size_t DateURLAt = 2032;
constexpr std::size_t DateImageAt = 2133;

// A record whose unused bytes hold a filler that must never show up.
inline std::string BlankRecord(char filler = '#') { return std::string(RecordBytes, filler); }

inline void PutInt(std::string& rec, std::size_t at, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) rec[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Length byte and characters; the rest of the field keeps the filler.
inline void PutText(std::string& rec, std::size_t at, const std::string& text, int lengthByte = -1) {
  rec[at] = static_cast<char>(lengthByte >= 0 ? lengthByte : static_cast<int>(text.size()));
  rec.replace(at + 1, text.size(), text);
}

// A record of that date with every text empty (length bytes 0).
inline std::string Record(int32_t month, int32_t day, int32_t year) {
  std::string rec = BlankRecord();
  PutInt(rec, 0, month);
  PutInt(rec, 4, day);
  PutInt(rec, 8, year);
  for (int k = 0; k < 10; ++k) {
    PutText(rec, NoteAt(k), "");
    PutText(rec, NoteURLAt(k), "");
  }
  PutText(rec, DateURLAt, "");
  PutText(rec, DateImageAt, "");
  return rec;
}

}  // namespace year_bytes
