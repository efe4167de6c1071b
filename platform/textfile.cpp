// Text files read and written line by line, with the system's line convention.
#include "platform/textfile.h"

#include "platform/errors.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char CtrlZ = 26;

int OpenRetrying(const char* path, int flags, mode_t mode = 0666) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writing past a file-size limit must fail with EFBIG, not end the program.
void IgnoreFileSizeSignal() {
  static const bool ignored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

}  // namespace

TTextReader::TTextReader(const std::string& osPath) : path_(osPath) {
  struct stat st;
  if (::stat(osPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw EInOutError(ioAccessDenied);
  fd_ = OpenRetrying(osPath.c_str(), O_RDONLY);
  if (fd_ < 0) RaiseIoError(errno, osPath);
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
  const std::size_t kept = end_ - pos_;
  if (!buffer_ || capacity_ - kept < ReadSize / 2) {
    const std::size_t capacity = std::max(ReadSize, 2 * capacity_);
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    if (kept > 0) std::memcpy(buffer.get(), buffer_.get() + pos_, kept);
    buffer_ = std::move(buffer);
    capacity_ = capacity;
  } else if (kept > 0 && pos_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + pos_, kept);
  }
  pos_ = 0;
  end_ = kept;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
  } while (n < 0 && errno == EINTR);
  if (n < 0) RaiseIoError(errno, path_);
  if (n == 0) {
    ended_ = true;
    return false;
  }
  // Ctrl-Z ends the file: looked for once per read, not in every line.
  char* const added = buffer_.get() + end_;
  if (const void* z = std::memchr(added, CtrlZ, static_cast<std::size_t>(n))) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(z) - buffer_.get());
    ended_ = true;
    return end_ > kept;
  }
  end_ += static_cast<std::size_t>(n);
  return true;
}

bool TTextReader::Eof() { return pos_ >= end_ && !Fill(); }

bool TTextReader::ReadLine(std::string_view& line) {
  line = {};
  if (Eof()) return false;
  std::size_t scanned = 0;  // bytes of the line known to hold no CR
  for (;;) {
    const char* const begin = buffer_.get() + pos_;
    const std::size_t size = end_ - pos_;
    const char* cr = static_cast<const char*>(std::memchr(begin + scanned, '\r', size - scanned));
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

TTextWriter::TTextWriter(const std::string& osPath, TMode mode) : mode_(mode), path_(osPath) {
  IgnoreFileSizeSignal();
  struct stat st;
  const bool exists = ::stat(osPath.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw EInOutError(ioAccessDenied);
  // A file whose write bits are all off counts as read-only, as on the
  // platform the data files come from, also for a user whom the system
  // would let write.
  if (exists && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) throw EInOutError(ioAccessDenied);
  switch (mode) {
    case TMode::Rewrite:
      fd_ = OpenRetrying(osPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
      if (fd_ < 0) RaiseIoError(errno, osPath);
      break;
    case TMode::Append:
      fd_ = OpenRetrying(osPath.c_str(), O_WRONLY | O_CREAT | O_APPEND);
      if (fd_ < 0) RaiseIoError(errno, osPath);
      break;
    case TMode::SafeRewrite: {
      std::string pattern = osPath + ".XXXXXX";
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
