// The one text reader and writer of the system's 8-bit text files.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Reads lines: a line ends at CR, and one LF right after it belongs to that
// line end; a lone LF stays in the line; Ctrl-Z or the physical end ends the
// file; a last line without a line end is read whole.
// Every failure throws EInOutError; the file is closed by the destructor.
class TTextReader {
 public:
  // Bytes asked of the system at a time: large reads cost far fewer calls.
  static constexpr std::size_t ReadSize = 512 * 1024;

  explicit TTextReader(const std::string& osPath);  // throws "File not found", ...
  ~TTextReader();
  TTextReader(const TTextReader&) = delete;
  TTextReader& operator=(const TTextReader&) = delete;

  // True at the physical end or at a Ctrl-Z.
  bool Eof();
  // Reads the next line into line; false (line empty) at the end of the file.
  bool ReadLine(std::string& line);
  // The same without a copy: line views the reader's buffer and stays valid
  // until the next call on the reader.
  bool ReadLine(std::string_view& line);
  void Close();

 private:
  bool Fill();  // false when no byte was added: the physical end or a Ctrl-Z
  int fd_ = -1;
  std::string path_;
  std::unique_ptr<char[]> buffer_;  // allocated at the first read
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0;  // the next line's first byte
  std::size_t end_ = 0;  // the end of the bytes read, or the Ctrl-Z
  bool ended_ = false;   // nothing more to read
};

// Writes 8-bit text. Rewrite creates or empties the file in place (page files);
// Append adds to its end, creating it when missing; SafeRewrite writes a
// temporary file in the same folder and renames it over the target only in
// Close, so a failure leaves the old file as it was. Every failure throws
// EInOutError. A writer destroyed without Close closes quietly (a SafeRewrite
// then discards its temporary file and keeps the old one).
class TTextWriter {
 public:
  enum class TMode { Rewrite, Append, SafeRewrite };
  // Bytes gathered before they go to the system: large writes cost far
  // fewer calls. A piece at least this long goes out at once.
  static constexpr std::size_t BufferSize = 512 * 1024;

  TTextWriter(const std::string& osPath, TMode mode);
  ~TTextWriter();
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;

  void Write(std::string_view text);
  // Writes text and CR LF.
  void WriteLine(std::string_view text);
  // For a caller that formats in place: room for size bytes after what was
  // written, valid until the next call; Commit(end) then writes the bytes
  // from there up to end.
  char* Reserve(std::size_t size);
  void Commit(const char* end);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  void Grow(std::size_t size);
  void Flush();
  void WriteOut(const char* bytes, std::size_t size);  // all of them, or throws
  void Discard() noexcept;
  int fd_ = -1;
  TMode mode_;
  std::string path_;      // the target
  std::string tempPath_;  // SafeRewrite only
  std::unique_ptr<char[]> buffer_;  // allocated at the first write
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

// Whole-file rewrite of a byte string through TTextWriter's SafeRewrite.
void WriteWholeFile(const std::string& osPath, std::string_view content);
