// Mapping of operating-system file errors to the run-time I/O messages.
#include "platform/errors.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

EInOutError::EInOutError(int errorCode) : Exception(IoErrorMessage(errorCode)), ErrorCode(errorCode) {}

std::string IoErrorMessage(int errorCode) {
  switch (errorCode) {
    case ioFileNotFound: return "File not found";
    case ioInvalidFilename: return "Invalid filename";
    case ioTooManyOpenFiles: return "Too many open files";
    case ioAccessDenied: return "File access denied";
    case ioReadBeyondEnd: return "Read beyond end of file";
    case ioDiskFull: return "Disk full";
    case ioInvalidNumericInput: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(errorCode);
  }
}

namespace {

// What the platform the data files come from reports for a device failure.
constexpr int ioDeviceError = 1117;

bool IsRunTimeCode(int code) {
  switch (code) {
    case ioFileNotFound:
    case ioInvalidFilename:
    case ioTooManyOpenFiles:
    case ioAccessDenied:
    case ioReadBeyondEnd:
    case ioDiskFull:
    case ioInvalidNumericInput:
      return true;
    default:
      return false;
  }
}

bool ParentFolderExists(const std::string& osPath) {
  std::error_code ec;
  std::filesystem::path p(osPath);
  std::filesystem::path parent = p.parent_path();
  if (parent.empty()) return true;  // the working folder
  return std::filesystem::is_directory(parent, ec);
}

}  // namespace

int IoErrorCodeFromErrno(int err, const std::string& osPath) {
  switch (err) {
    case ENOENT:
      return ParentFolderExists(osPath) ? ioFileNotFound : ioInvalidFilename;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return ioInvalidFilename;
    case EMFILE:
    case ENFILE:
      return ioTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
      return ioAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ioDiskFull;
    case EIO:
      return ioDeviceError;
    default:
      // An errno number that is also a run-time code (EIO is 5) must not
      // read as that code's message ("File access denied").
      return IsRunTimeCode(err) ? ioDeviceError : err;
  }
}

void RaiseIoError(int err, const std::string& osPath) {
  throw EInOutError(IoErrorCodeFromErrno(err, osPath));
}
