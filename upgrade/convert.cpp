// Conversion of a version 3.00 year file into a calendar's version 4.00 files.
#include "upgrade/convert.h"

#include "data/notes.h"
#include "data/settings.h"
#include "platform/credentials.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "upgrade/yearfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Anything of that name, hidden or not, a folder included.
bool EntryExists(const std::string& osPath) {
  struct stat st;
  return ::lstat(osPath.c_str(), &st) == 0;
}

// True when the file is empty or its last line has its line end; a file
// that cannot be read is left to the writer to report.
bool EndsWithLineEnd(const std::string& osPath) {
  const int fd = ::open(osPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat st;
  char tail[2] = {'\r', '\n'};
  bool ended = true;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    const off_t n = st.st_size >= 2 ? 2 : 1;
    if (::pread(fd, tail + 2 - n, static_cast<std::size_t>(n), st.st_size - n) == n) {
      ended = tail[1] == '\r' || (tail[0] == '\r' && tail[1] == '\n');
    }
  }
  ::close(fd);
  return ended;
}

void AppendNotes(TYearFile& oldYearFile, const std::string& notesPath) {
  // A last line without its line end (a file edited by hand) would take the
  // first new line into it.
  bool lineOpen = !EndsWithLineEnd(notesPath);
  TTextWriter newCalendarFile(notesPath, TTextWriter::TMode::Append);
  TNoteRecord oldRecord;
  while (!oldYearFile.Eof()) {
    oldYearFile.Read(oldRecord);
    if (!RecordHoldsText(oldRecord)) continue;
    if (lineOpen) newCalendarFile.Write("\r\n");
    lineOpen = false;
    // The line writes a double quote of a text as an apostrophe.
    WriteNoteLine(newCalendarFile, oldRecord);
  }
  oldYearFile.Close();
  newCalendarFile.Close();
}

// The default set with one NOTEPATH line and no NOTEDIVIDER line, so that
// Dayquill's reader keeps its built-in divider.
void WriteDefaultSettings(const std::string& cfgPath) {
  TTextWriter newCalendarFile(cfgPath, TTextWriter::TMode::SafeRewrite);
  for (const std::string& line : DefaultSetLines()) {
    if (line.starts_with("NOTEDIVIDER=")) continue;
    newCalendarFile.WriteLine(line);
  }
  newCalendarFile.Close();
  // A calendar written with default settings has no FTP password.
  RemovePassword(cfgPath);
}

void WriteEmptyFile(const std::string& osPath) {
  TTextWriter newCalendarFile(osPath, TTextWriter::TMode::SafeRewrite);
  newCalendarFile.Close();
}

}  // namespace

std::string ConvertYear(const std::string& oldPath, const std::string& newPath,
                        const std::string& calendar, int year) {
  const std::string yearPath = OsPath(oldPath + "\\" + calendar + "\\dayquill." + IntToStr(year));
  if (!EntryExists(yearPath)) return ConversionCompleteText;

  const std::string newBase = newPath + "\\" + calendar;
  {
    TYearFile oldYearFile(yearPath);
    AppendNotes(oldYearFile, OsPath(newBase));
  }
  WriteDefaultSettings(OsPath(newBase + ".cfg"));
  WriteEmptyFile(OsPath(newBase + ".rcr"));
  return ConversionCompleteText;
}
