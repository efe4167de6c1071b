// The one text reader and writer of the system's 8-bit text files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads lines: a line ends at CR, and one LF right after it belongs to that
// line end; a lone LF stays in the line; Ctrl-Z or the physical end ends the
// file; a last line without a line end is read whole.
// Every failure throws EInOutError; the file is closed by the destructor.
class TTextReader {
 public:
  explicit TTextReader(const std::string& osPath);  // throws "File not found", ...
  ~TTextReader();
  TTextReader(const TTextReader&) = delete;
  TTextReader& operator=(const TTextReader&) = delete;

  // True at the physical end or at a Ctrl-Z.
  bool Eof();
  // Reads the next line into line; false (line empty) at the end of the file.
  bool ReadLine(std::string& line);
  void Close();

 private:
  bool Fill();  // false at the physical end
  int fd_ = -1;
  std::string path_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool ended_ = false;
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

  TTextWriter(const std::string& osPath, TMode mode);
  ~TTextWriter();
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;

  void Write(std::string_view text);
  // Writes text and CR LF.
  void WriteLine(std::string_view text);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  void Flush();
  void Discard() noexcept;
  int fd_ = -1;
  TMode mode_;
  std::string path_;      // the target
  std::string tempPath_;  // SafeRewrite only
  std::string buffer_;
};

// Whole-file rewrite of a byte string through TTextWriter's SafeRewrite.
void WriteWholeFile(const std::string& osPath, std::string_view content);
