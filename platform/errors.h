// Exceptions that carry the complete text the user reads in the error box.
#pragma once

#include <stdexcept>
#include <string>

// Base of the system's errors; what() is the user-visible message.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Run-time I/O errors: "File not found", "Invalid filename", "Disk full", ...
class EInOutError : public Exception {
 public:
  explicit EInOutError(int errorCode);
  int ErrorCode;
};

// "'%s' is not a valid integer value"
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// "Cannot open file %s"
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// "Cannot create file %s"
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// "Stream write error"
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// The run-time I/O error codes and their messages.
enum TIoErrorCode : int {
  ioFileNotFound = 2,
  ioInvalidFilename = 3,
  ioTooManyOpenFiles = 4,
  ioAccessDenied = 5,
  ioReadBeyondEnd = 100,
  ioDiskFull = 101,
  ioInvalidNumericInput = 106,
};

// "File not found" for 2, ..., otherwise "I/O error %d".
std::string IoErrorMessage(int errorCode);

// The one place where an operating-system error (errno) of a file operation on
// osPath becomes a run-time I/O error. A missing folder on the path gives
// "Invalid filename", a missing file in an existing folder "File not found".
int IoErrorCodeFromErrno(int err, const std::string& osPath);
[[noreturn]] void RaiseIoError(int err, const std::string& osPath);
