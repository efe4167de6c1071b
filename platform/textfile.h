// The one text reader and writer of the system's 8-bit text files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

// open(2) with O_CLOEXEC, tried again when a signal interrupts it; the
// descriptor, or -1 with errno set.
int OpenRetrying(const char* path, int flags, mode_t mode = 0666);
// The open of every file the system reads or writes in place: only a regular
// file (links followed) is opened. The open itself cannot block, so a FIFO, a
// device, a socket or a folder is refused before any byte is read or written,
// and O_TRUNC empties a file only once it is known to be regular. The
// descriptor (blocking again), with st the file's status as opened, or -1 with
// errno set: EACCES ("File access denied") for a file that is not regular.
int OpenRegularFile(const std::string& osPath, int flags, struct stat& st, mode_t mode = 0666);
int OpenRegularFile(const std::string& osPath, int flags, mode_t mode = 0666);

// Whole-file reads and writes: a descriptor closed on every way out, and
// reads and writes tried again when a signal interrupts them.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd();
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return fd_; }
  // Closes now: 0, or the system's error.
  int Close();

 private:
  int fd_;
};
// Up to size bytes, fewer only at the end of the file; -1 with errno set.
ssize_t ReadFull(int fd, char* into, std::size_t size);
// All size bytes, or false with errno set.
bool WriteAll(int fd, const char* bytes, std::size_t size);
// The whole regular file osPath as bytes. Throws EInOutError.
std::string ReadWholeFile(const std::string& osPath);
// The longest file name that the folder osFolder takes ("" is the working folder).
std::size_t FileNameLimit(const std::string& osFolder);

// What identifies one version of a file on disk: a rewrite gives a new inode,
// an append a new size and time. Exists is false for a name with no file.
struct TFileStamp {
  bool Exists = false;
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Size = 0;
  int64_t ModifiedNs = 0;
  bool operator==(const TFileStamp&) const = default;
};
// The stamp of the file osPath names (through links).
TFileStamp StampFile(const std::string& osPath);

// A CR would end a line and a Ctrl-Z the whole file for every reader, so a
// line-based writer puts a blank in their place inside a value; a lone LF,
// which the reader leaves inside a line, stays.
void BlankLineBreaks(char* first, char* last);
std::string WithoutLineBreaks(std::string_view value);

// The file a path stands for: the path itself, or for a symbolic link the
// file it points to (followed to its end), so that a link stays a link when rewritten.
std::string LinkTarget(const std::string& osPath);

// Keeps the file osPath as it stands under the first free name
// "<osPath>.kept", "<osPath>.kept2", ... beside it, and returns that name, or
// an empty text when there is no such file. Where such a name would be longer
// than the folder takes, the file's name is cut and marked with a digest of
// the whole name ("<start>~1a2b3c4d.cfg.kept"), so a file of any name can be
// kept. The old version is linked, not copied, where the file system allows,
// so this works for a file the user cannot read. A name is taken in the one
// call that makes the copy (the link, or a create that fails on an existing
// name), so a name another program takes meanwhile is passed over, never
// replaced. Throws EInOutError when no copy could be made.
std::string KeepFile(const std::string& osPath);

// Reads lines: a line ends at CR, and one LF right after it belongs to that
// line end; a lone LF stays in the line; Ctrl-Z or the physical end ends the
// file; a last line without a line end is read whole.
// Every failure throws EInOutError; the file is closed by the destructor.
class TTextReader {
 public:
  // Bytes asked of the system at a time: large reads cost far fewer calls,
  // but below the 128 KiB from which the C library maps a block of its own,
  // so that the buffer comes from the heap instead of fresh pages that each
  // load faults in (some 3 ms of a start-up with a full calendar, measured
  // in a virtual machine). A smaller file is read whole into a buffer of its
  // size, of MinReadSize at least.
  static constexpr std::size_t ReadSize = 112 * 1024;
  static constexpr std::size_t MinReadSize = 4096;

  // Only a regular file is read (OpenRegularFile); throws "File not found", ...
  explicit TTextReader(const std::string& osPath);
  ~TTextReader();
  TTextReader(const TTextReader&) = delete;
  TTextReader& operator=(const TTextReader&) = delete;

  // The version of the file that was opened.
  const TFileStamp& Stamp() const { return stamp_; }
  // True at the physical end or at a Ctrl-Z.
  bool Eof();
  // True once a Ctrl-Z has ended the file before its physical end: the bytes
  // after it are in the file but no line holds them.
  bool CutShort() const { return cutShort_; }
  // Reads the next line into line; false (line empty) at the end of the file.
  bool ReadLine(std::string& line);
  // The same without a copy: line views the reader's buffer and stays valid
  // until the next call on the reader.
  bool ReadLine(std::string_view& line);
  void Close();

 private:
  bool Fill();  // false when no byte was added: the physical end, or a Ctrl-Z was met
  void EndAt(std::size_t at);  // a Ctrl-Z at buffer position at ends the file
  int fd_ = -1;
  std::string path_;
  TFileStamp stamp_;
  std::unique_ptr<char[]> buffer_;  // allocated at the first read
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0;  // the next line's first byte
  std::size_t end_ = 0;  // the end of the bytes read, or the Ctrl-Z
  bool ended_ = false;   // nothing more to read
  bool cutShort_ = false;
};

// Writes 8-bit text. Rewrite creates or empties the file in place (page files);
// Append adds to its end, creating it when missing; SafeRewrite writes a
// temporary file in the folder of the file (for a symbolic link, the file it
// points to) and renames it over that file only in Close, so a failure leaves
// the old file as it was and a link stays a link. An existing file that is not
// a regular file (a folder, a FIFO, a device, also at the end of a link) is
// refused with "File access denied" and nothing is replaced. Every failure
// throws EInOutError. A writer destroyed without Close closes quietly (a SafeRewrite
// then discards its temporary file and leaves the old one).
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
  // SafeRewrite: the file that Close replaces (links followed).
  const std::string& Target() const { return path_; }
  // SafeRewrite: runs in Close once the new file is complete, just before it
  // replaces the old one; a throw leaves the old file and ends Close.
  std::function<void()> BeforeReplace;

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
