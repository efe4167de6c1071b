// The version 3.00 year file: fixed records of 2160 bytes, one per date.
#pragma once

#include "data/notes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

inline constexpr std::size_t YearRecordSize = 2160;

// Decodes one record of YearRecordSize bytes. A length byte larger than its
// field's capacity is cut to the capacity: no byte outside the field is taken.
void DecodeYearRecord(std::string_view bytes, TNoteRecord& record);

// True when a note, a note link or the date link is not empty; the picture
// name alone does not count.
bool RecordHoldsText(const TNoteRecord& record);

// Reads a year file one record at a time; it never writes to the file.
// Every failure throws EInOutError; the file is closed by the destructor.
class TYearFile {
 public:
  explicit TYearFile(const std::string& osPath);  // throws "File not found", ...
  ~TYearFile();
  TYearFile(const TYearFile&) = delete;
  TYearFile& operator=(const TYearFile&) = delete;

  // True when the read position is at the end of the file.
  bool Eof();
  // Reads the next record; an incomplete one throws "Read beyond end of file".
  void Read(TNoteRecord& record);
  void Close();

 private:
  bool Fill();  // false at the physical end
  int fd_ = -1;
  std::string path_;
  std::unique_ptr<char[]> buffer_;  // one block, allocated at the first read
  std::size_t pos_ = 0;             // the next record's first byte
  std::size_t end_ = 0;             // the end of the bytes read
  bool ended_ = false;
};
