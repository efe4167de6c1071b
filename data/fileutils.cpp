// The byte-for-byte file copy and the attribute test.
#include "data/fileutils.h"

#include "platform/errors.h"
#include "platform/paths.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

constexpr uint16_t faReadOnly = 1;
constexpr std::streamsize CopyChunk = 8192;

uint16_t FileAttributes(const std::string& osPath) {
  struct stat st;
  if (::stat(osPath.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return faDirectory;
  // No write bit at all is what a read-only file is on the platform the data comes from.
  return (st.st_mode & 0222) == 0 ? faReadOnly : 0;
}

// The part of a stored name after its last folder separator or drive colon.
std::string BareFileName(const std::string& name) {
  const std::size_t cut = name.find_last_of("/\\:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

}  // namespace

bool FileHasAttributes(const std::string& FileName, uint16_t Attributes) {
  return (FileAttributes(OsPath(FileName)) & Attributes) == Attributes;
}

void CopyFileTo(const std::string& Source, const std::string& Dest) {
  std::string target = AbsolutePath(OsPath(Dest));
  if (FileHasAttributes(target, faDirectory)) {
    if (target.back() != PathDelim) target += PathDelim;
    target += BareFileName(Source);
  }

  const std::string sourcePath = OsPath(Source);
  std::ifstream in;
  if (!FileHasAttributes(sourcePath, faDirectory)) in.open(sourcePath, std::ios::binary);
  if (!in.is_open()) throw EFOpenError("Cannot open file " + Source);

  // Creating the target would empty the source when both are the same file.
  std::error_code ec;
  const bool sameFile = std::filesystem::equivalent(sourcePath, target, ec);
  std::ofstream out;
  if (!sameFile && !FileHasAttributes(target, faReadOnly) && !FileHasAttributes(target, faDirectory)) {
    out.open(target, std::ios::binary | std::ios::trunc);
  }
  if (!out.is_open()) throw EFCreateError("Cannot create file " + target);

  std::array<char, CopyChunk> buffer;
  std::streamsize got;
  do {
    in.read(buffer.data(), CopyChunk);
    got = in.gcount();
    if (in.bad()) throw EStreamError("Stream read error");
    if (got > 0 && !out.write(buffer.data(), got)) throw EWriteError("Stream write error");
  } while (got == CopyChunk);
  out.close();
  if (out.fail()) throw EWriteError("Stream write error");
}
