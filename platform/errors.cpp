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
    default:
      return err;
  }
}

void RaiseIoError(int err, const std::string& osPath) {
  throw EInOutError(IoErrorCodeFromErrno(err, osPath));
}
