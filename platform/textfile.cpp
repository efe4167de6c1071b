// Text files read and written line by line, with the system's line convention.
#include "platform/textfile.h"

#include "platform/errors.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BufferSize = 65536;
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

// A file whose write bits are all off counts as read-only, as on the platform
// the data files come from, also for a user whom the system would let write.
bool IsReadOnlyFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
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
}

bool TTextReader::Fill() {
  if (ended_ || fd_ < 0) return false;
  buffer_.erase(0, pos_);
  pos_ = 0;
  const std::size_t old = buffer_.size();
  buffer_.resize(old + BufferSize);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + old, BufferSize);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    const int err = errno;
    buffer_.resize(old);
    RaiseIoError(err, path_);
  }
  buffer_.resize(old + static_cast<std::size_t>(n));
  if (n == 0) ended_ = true;
  return n > 0;
}

bool TTextReader::Eof() {
  if (pos_ >= buffer_.size() && !Fill()) return true;
  return buffer_[pos_] == CtrlZ;
}

bool TTextReader::ReadLine(std::string& line) {
  line.clear();
  if (Eof()) return false;
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return true;  // last line without a line end
    const char* begin = buffer_.data() + pos_;
    const char* end = buffer_.data() + buffer_.size();
    // The line runs to the first CR, or to a Ctrl-Z before it.
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(end - begin)));
    const char* p = cr != nullptr ? cr : end;
    if (const void* z = std::memchr(begin, CtrlZ, static_cast<std::size_t>(p - begin))) p = static_cast<const char*>(z);
    line.append(begin, p);
    pos_ += static_cast<std::size_t>(p - begin);
    if (p == end) continue;
    if (*p == CtrlZ) return true;  // Ctrl-Z ends the file; Eof stays true
    ++pos_;                        // the CR
    if (pos_ >= buffer_.size()) Fill();
    if (pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
    return true;
  }
}

TTextWriter::TTextWriter(const std::string& osPath, TMode mode) : mode_(mode), path_(osPath) {
  IgnoreFileSizeSignal();
  struct stat st;
  if (::stat(osPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw EInOutError(ioAccessDenied);
  if (IsReadOnlyFile(osPath)) throw EInOutError(ioAccessDenied);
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
      if (::stat(osPath.c_str(), &st) == 0) {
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
    if (mode_ != TMode::SafeRewrite && !buffer_.empty()) {
      // What was written before a failure stays written.
      (void)!::write(fd_, buffer_.data(), buffer_.size());
    }
    ::close(fd_);
    fd_ = -1;
  }
  buffer_.clear();
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

void TTextWriter::Write(std::string_view text) {
  if (fd_ < 0) throw EInOutError(103);  // file not open
  buffer_.append(text);
  if (buffer_.size() >= BufferSize) Flush();
}

void TTextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TTextWriter::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      buffer_.erase(0, done);
      RaiseIoError(err, path_);
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void TTextWriter::Close() {
  if (fd_ < 0) return;
  try {
    Flush();
    if (mode_ == TMode::SafeRewrite && ::fsync(fd_) != 0) RaiseIoError(errno, path_);
  } catch (...) {
    buffer_.clear();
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
