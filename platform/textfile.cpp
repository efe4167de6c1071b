// Text files read and written line by line, with the system's line convention.
#include "platform/textfile.h"

#include "platform/errors.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char CtrlZ = 26;

// Writing past a file-size limit must fail with EFBIG, not end the program.
void IgnoreFileSizeSignal() {
  static const bool ignored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

TFileStamp StampOf(const struct stat& st) {
  return TFileStamp{true,
                    static_cast<uint64_t>(st.st_dev),
                    static_cast<uint64_t>(st.st_ino),
                    static_cast<int64_t>(st.st_size),
                    static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A digest of a name, so that two long names cut to the same start still
// get kept names of their own.
std::string NameDigest(std::string_view name) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
  return digits;
}

std::string KeptName(const std::string& osPath, int n) {
  std::string suffix = ".kept";
  if (n != 1) suffix += std::to_string(n);
  const std::size_t slash = osPath.rfind('/');
  const std::size_t leafAt = slash == std::string::npos ? 0 : slash + 1;
  const std::string_view leaf = std::string_view(osPath).substr(leafAt);
  const std::size_t limit = FileNameLimit(osPath.substr(0, leafAt));
  if (leaf.size() + suffix.size() <= limit) return osPath + suffix;
  // Too long for the folder: the start of the name, "~" and its digest, and
  // its extension (".cfg", ".rcr", ...), so the name still tells whose copy
  // it is; it ends in ".kept", so no calendar can have it.
  const std::size_t dot = leaf.rfind('.');
  const std::string_view extension = dot != std::string_view::npos && dot > 0 && leaf.size() - dot <= 8
                                         ? leaf.substr(dot)
                                         : std::string_view();
  std::string mark = "~";
  mark += NameDigest(leaf);
  mark += extension;
  mark += suffix;
  if (mark.size() >= limit) return osPath + suffix;  // no room at all: the system reports it
  std::size_t keep = limit - mark.size();
  // Not in the middle of a character of a multi-byte encoding.
  while (keep > 0 && (static_cast<unsigned char>(leaf[keep]) & 0xC0) == 0x80) --keep;
  return osPath.substr(0, leafAt) + std::string(leaf.substr(0, keep)) + mark;
}

// A byte copy with the old file's permissions, for a file system without
// hard links; false when the name was taken meanwhile.
bool CopyToNew(const std::string& source, const std::string& dest) {
  struct stat st;
  const TFd in(OpenRegularFile(source, O_RDONLY, st));
  if (in.Get() < 0) RaiseIoError(errno, source);
  TFd out(OpenRetrying(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL, st.st_mode & 07777));
  if (out.Get() < 0) {
    if (errno == EEXIST) return false;
    RaiseIoError(errno, dest);
  }
  char buffer[64 * 1024];
  int err = 0;
  ssize_t got;
  do {
    got = ReadFull(in.Get(), buffer, sizeof buffer);
    if (got < 0 || !WriteAll(out.Get(), buffer, static_cast<std::size_t>(got))) err = errno;
  } while (err == 0 && got == static_cast<ssize_t>(sizeof buffer));
  if (err == 0 && ::fsync(out.Get()) != 0) err = errno;
  if (const int closed = out.Close(); err == 0) err = closed;
  if (err != 0) {
    ::unlink(dest.c_str());
    RaiseIoError(err, dest);
  }
  return true;
}

}  // namespace

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int OpenRegularFile(const std::string& osPath, int flags, struct stat& st, mode_t mode) {
  const int fd = OpenRetrying(osPath.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY, mode);
  if (fd < 0) {
    // A FIFO opened for writing without a reader, or a socket, fails the
    // open itself; it is no regular file either.
    const int err = errno;
    errno = ::stat(osPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? EACCES : err;
    return -1;
  }
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    err = EACCES;
  } else {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
      err = errno;
    } else if ((flags & O_TRUNC) != 0 && ::ftruncate(fd, 0) != 0) {
      err = errno;
    }
  }
  if (err != 0) {
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

int OpenRegularFile(const std::string& osPath, int flags, mode_t mode) {
  struct stat st;
  return OpenRegularFile(osPath, flags, st, mode);
}

TFd::~TFd() {
  if (fd_ >= 0) ::close(fd_);
}

int TFd::Close() {
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 ? 0 : errno;
}

ssize_t ReadFull(int fd, char* into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;  // nothing taken: trying again would never end
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadWholeFile(const std::string& osPath) {
  struct stat st;
  const TFd fd(OpenRegularFile(osPath, O_RDONLY, st));
  if (fd.Get() < 0) RaiseIoError(errno, osPath);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[64 * 1024];
  ssize_t got;
  do {
    got = ReadFull(fd.Get(), buffer, sizeof buffer);
    if (got < 0) RaiseIoError(errno, osPath);
    bytes.append(buffer, static_cast<std::size_t>(got));
  } while (got == static_cast<ssize_t>(sizeof buffer));
  return bytes;
}

std::size_t FileNameLimit(const std::string& osFolder) {
  const long limit = ::pathconf(osFolder.empty() ? "." : osFolder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

TFileStamp StampFile(const std::string& osPath) {
  struct stat st;
  if (::stat(osPath.c_str(), &st) != 0) return TFileStamp{};
  return StampOf(st);
}

void BlankLineBreaks(char* first, char* last) {
  const std::size_t size = static_cast<std::size_t>(last - first);
  if (std::memchr(first, '\r', size) != nullptr) std::replace(first, last, '\r', ' ');
  if (std::memchr(first, CtrlZ, size) != nullptr) std::replace(first, last, CtrlZ, ' ');
}

std::string WithoutLineBreaks(std::string_view value) {
  std::string text(value);
  BlankLineBreaks(text.data(), text.data() + text.size());
  return text;
}

std::string LinkTarget(const std::string& osPath) {
  std::string path = osPath;
  // As many links as the system itself follows; a loop stops there.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(n));
    if (!target.starts_with('/')) {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    }
    path = target;
  }
  return path;
}

std::string KeepFile(const std::string& osPath) {
  const std::string target = LinkTarget(osPath);
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::string();
    RaiseIoError(errno, target);
  }
  if (!S_ISREG(st.st_mode)) throw EInOutError(ioAccessDenied);
  for (int n = 1;; ++n) {
    const std::string name = KeptName(target, n);
    if (::link(target.c_str(), name.c_str()) == 0) return name;
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return std::string();  // gone meanwhile: nothing to keep
    if (CopyToNew(target, name)) return name;
  }
}

TTextReader::TTextReader(const std::string& osPath) : path_(osPath) {
  struct stat st;
  fd_ = OpenRegularFile(osPath, O_RDONLY, st);
  if (fd_ < 0) RaiseIoError(errno, osPath);
  stamp_ = StampOf(st);
}

TTextReader::~TTextReader() {
  if (fd_ >= 0) ::close(fd_);
}

void TTextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ended_ = true;
}

bool TTextReader::Fill() {
  if (ended_ || fd_ < 0) return false;
  // The unfinished line moves to the front; a line longer than the buffer
  // makes it grow.
  const std::size_t unfinished = end_ - pos_;
  if (!buffer_ || capacity_ - unfinished < std::min(ReadSize, capacity_) / 2) {
    // A file smaller than a read gets a buffer of its size: small files are
    // read in one go without taking and faulting in a large block each time.
    const std::size_t fileSize = stamp_.Size > 0 ? static_cast<std::size_t>(stamp_.Size) : 0;
    const std::size_t capacity =
        buffer_ ? std::max(ReadSize, 2 * capacity_) : std::clamp(fileSize + 1, MinReadSize, ReadSize);
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    if (unfinished > 0) std::memcpy(buffer.get(), buffer_.get() + pos_, unfinished);
    buffer_ = std::move(buffer);
    capacity_ = capacity;
  } else if (unfinished > 0 && pos_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + pos_, unfinished);
  }
  pos_ = 0;
  end_ = unfinished;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) RaiseIoError(errno, path_);
  if (n == 0) {
    ended_ = true;
    return false;
  }
  const std::size_t from = end_;
  end_ += static_cast<std::size_t>(n);
  // A Ctrl-Z ends the file wherever it stands; once found, no line search
  // has to look for it.
  if (const void* ctrlZ = std::memchr(buffer_.get() + from, CtrlZ, static_cast<std::size_t>(n))) {
    EndAt(static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - buffer_.get()));
  }
  return end_ > from;
}

void TTextReader::EndAt(std::size_t at) {
  // A Ctrl-Z as the last byte (an old editor's end mark) leaves nothing out.
  if (at + 1 < end_) {
    cutShort_ = true;
  } else if (!ended_) {
    char next;
    ssize_t m;
    do {
      m = ::read(fd_, &next, 1);
    } while (m < 0 && errno == EINTR);
    cutShort_ = m != 0;
  }
  end_ = at;
  ended_ = true;
}

bool TTextReader::Eof() { return pos_ >= end_ && !Fill(); }

bool TTextReader::ReadLine(std::string_view& line) {
  line = {};
  if (Eof()) return false;
  std::size_t scanned = 0;  // bytes of the line known to hold no CR
  for (;;) {
    const char* const begin = buffer_.get() + pos_;
    const std::size_t size = end_ - pos_;
    const char* const cr = static_cast<const char*>(std::memchr(begin + scanned, '\r', size - scanned));
    // A CR in the last byte read waits for the next byte: an LF there
    // belongs to this line end.
    if (cr != nullptr && (cr + 1 < begin + size || ended_)) {
      line = std::string_view(begin, static_cast<std::size_t>(cr - begin));
      pos_ += line.size() + 1;
      if (pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
      return true;
    }
    if (ended_) {  // the last line without a line end
      line = std::string_view(begin, size);
      pos_ = end_;
      return true;
    }
    scanned = cr != nullptr ? size - 1 : size;
    Fill();
  }
}

bool TTextReader::ReadLine(std::string& line) {
  std::string_view view;
  const bool read = ReadLine(view);
  line.assign(view.data(), view.size());
  return read;
}

TTextWriter::TTextWriter(const std::string& osPath, TMode mode)
    : mode_(mode), path_(mode == TMode::SafeRewrite ? LinkTarget(osPath) : osPath) {
  IgnoreFileSizeSignal();
  struct stat st;
  const bool exists = ::stat(path_.c_str(), &st) == 0;
  // Only a regular file is written: a link to a device or a FIFO keeps it
  // untouched.
  if (exists && !S_ISREG(st.st_mode)) throw EInOutError(ioAccessDenied);
  // A file whose write bits are all off counts as read-only, as on the
  // platform the data files come from, also for a user whom the system
  // would let write.
  if (exists && (st.st_mode & 0222) == 0) throw EInOutError(ioAccessDenied);
  switch (mode) {
    case TMode::Rewrite:
      fd_ = OpenRegularFile(osPath, O_WRONLY | O_CREAT | O_TRUNC);
      if (fd_ < 0) RaiseIoError(errno, osPath);
      break;
    case TMode::Append:
      fd_ = OpenRegularFile(osPath, O_WRONLY | O_CREAT | O_APPEND);
      if (fd_ < 0) RaiseIoError(errno, osPath);
      break;
    case TMode::SafeRewrite: {
      // A short hidden name of its own: the file's name plus a suffix could
      // pass the system's limit on a name when the file's own name does not.
      const std::size_t slash = path_.rfind('/');
      std::string pattern = (slash == std::string::npos ? std::string() : path_.substr(0, slash + 1)) + ".quill-XXXXXX";
      fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
      if (fd_ < 0) RaiseIoError(errno, osPath);
      tempPath_ = pattern;
      // Keep the permissions of the file being replaced, or the usual ones.
      mode_t perms = 0666;
      if (exists) {
        perms = st.st_mode & 07777;
      } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        perms &= ~mask;
      }
      ::fchmod(fd_, perms);
      break;
    }
  }
}

TTextWriter::~TTextWriter() { Discard(); }

void TTextWriter::Discard() noexcept {
  if (fd_ >= 0) {
    if (mode_ != TMode::SafeRewrite && used_ > 0) {
      // What was written before a failure stays written.
      (void)!::write(fd_, buffer_.get(), used_);
    }
    ::close(fd_);
    fd_ = -1;
  }
  used_ = 0;
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

void TTextWriter::Write(std::string_view text) {
  if (text.size() >= BufferSize) {
    // A large piece goes out as it is, after the bytes before it.
    if (fd_ < 0) throw EInOutError(103);  // file not open
    try {
      if (used_ > 0) Flush();
    } catch (...) {
      // Kept with the bytes not written, as a buffered piece would be.
      Grow(used_ + text.size());
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
      throw;
    }
    WriteOut(text.data(), text.size());
    return;
  }
  char* const out = Reserve(text.size());
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  used_ += text.size();
}

void TTextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

char* TTextWriter::Reserve(std::size_t size) {
  if (fd_ < 0) throw EInOutError(103);  // file not open
  if (!buffer_ || capacity_ - used_ < size) {
    if (used_ > 0) Flush();
    Grow(size);
  }
  return buffer_.get() + used_;
}

void TTextWriter::Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

void TTextWriter::Grow(std::size_t size) {
  if (buffer_ && capacity_ >= size) return;
  const std::size_t capacity = std::max(BufferSize, size);
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  if (used_ > 0) std::memcpy(buffer.get(), buffer_.get(), used_);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

void TTextWriter::WriteOut(const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      // The bytes not written stay in the buffer, as if they had been
      // buffered: a writer closed quietly tries them once more.
      if (bytes == buffer_.get()) {
        std::memmove(buffer_.get(), bytes + done, size - done);
      } else {
        Grow(size - done);
        std::memcpy(buffer_.get(), bytes + done, size - done);
      }
      used_ = size - done;
      RaiseIoError(err, path_);
    }
    done += static_cast<std::size_t>(n);
  }
}

void TTextWriter::Flush() {
  WriteOut(buffer_.get(), used_);
  used_ = 0;
}

void TTextWriter::Close() {
  if (fd_ < 0) return;
  try {
    Flush();
    if (mode_ == TMode::SafeRewrite && ::fsync(fd_) != 0) RaiseIoError(errno, path_);
  } catch (...) {
    used_ = 0;
    Discard();
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int err = errno;
    Discard();
    RaiseIoError(err, path_);
  }
  if (mode_ == TMode::SafeRewrite) {
    if (BeforeReplace) {
      try {
        BeforeReplace();
      } catch (...) {
        Discard();
        throw;
      }
    }
    // What stands there now is replaced only when it is a regular file too.
    struct stat st;
    if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      Discard();
      throw EInOutError(ioAccessDenied);
    }
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
      const int err = errno;
      Discard();
      RaiseIoError(err, path_);
    }
    tempPath_.clear();
  }
}

void WriteWholeFile(const std::string& osPath, std::string_view content) {
  TTextWriter writer(osPath, TTextWriter::TMode::SafeRewrite);
  writer.Write(content);
  writer.Close();
}
