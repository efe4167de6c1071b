// Reader of the version 3.00 year file.
#include "upgrade/yearfile.h"

#include "platform/errors.h"
#include "platform/textfile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Records are read in blocks of many at once; the file is still consumed
// record by record.
constexpr std::size_t BlockSize = 128 * YearRecordSize;

constexpr std::size_t NotesOffset = 12;
constexpr std::size_t NoteURLsOffset = 1022;
constexpr std::size_t DateURLOffset = 2032;
constexpr std::size_t DateImageOffset = 2133;
constexpr std::size_t LongTextSize = 101;  // length byte and 100 characters

int32_t ReadInt32(std::string_view bytes, std::size_t offset) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  }
  return static_cast<int32_t>(value);
}

// The text of a length byte and its characters at offset; the record's text
// it is given to cuts it to its width.
std::string_view TextAt(std::string_view bytes, std::size_t offset) {
  return bytes.substr(offset + 1, static_cast<unsigned char>(bytes[offset]));
}

}  // namespace

void DecodeYearRecord(std::string_view bytes, TNoteRecord& record) {
  record.Month = ReadInt32(bytes, 0);
  record.Day = ReadInt32(bytes, 4);
  record.Year = ReadInt32(bytes, 8);
  for (std::size_t k = 0; k < NotesPerDate; ++k) {
    record.Notes[k] = TextAt(bytes, NotesOffset + LongTextSize * k);
    record.NoteURLs[k] = TextAt(bytes, NoteURLsOffset + LongTextSize * k);
  }
  record.DateURL = TextAt(bytes, DateURLOffset);
  record.DateImage = TextAt(bytes, DateImageOffset);
}

bool RecordHoldsText(const TNoteRecord& record) {
  for (std::size_t k = 0; k < NotesPerDate; ++k) {
    if (!record.Notes[k].empty() || !record.NoteURLs[k].empty()) return true;
  }
  return !record.DateURL.empty();
}

TYearFile::TYearFile(const std::string& osPath) : path_(osPath) {
  fd_ = OpenRegularFile(osPath, O_RDONLY);
  if (fd_ < 0) RaiseIoError(errno, osPath);
}

TYearFile::~TYearFile() { Close(); }

void TYearFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TYearFile::Fill() {
  if (ended_ || fd_ < 0) return false;
  // The part of a record left at the end of the block moves to its front.
  const std::size_t rest = end_ - pos_;
  if (!buffer_) buffer_.reset(new char[BlockSize]);  // no need to clear it
  if (rest > 0 && pos_ > 0) std::memmove(buffer_.get(), buffer_.get() + pos_, rest);
  pos_ = 0;
  end_ = rest;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.get() + end_, BlockSize - end_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) RaiseIoError(errno, path_);
  end_ += static_cast<std::size_t>(n);
  if (n == 0) ended_ = true;
  return n > 0;
}

bool TYearFile::Eof() {
  if (fd_ < 0) throw EInOutError(103);  // file not open
  return pos_ >= end_ && !Fill();
}

void TYearFile::Read(TNoteRecord& record) {
  if (fd_ < 0) throw EInOutError(103);
  while (end_ - pos_ < YearRecordSize) {
    if (!Fill()) throw EInOutError(ioReadBeyondEnd);
  }
  DecodeYearRecord(std::string_view(buffer_.get() + pos_, YearRecordSize), record);
  pos_ += YearRecordSize;
}
