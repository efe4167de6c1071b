// Conversion of a version 3.00 year file into a calendar's version 4.00 files.
#include "upgrade/convert.h"

#include "data/notes.h"
#include "data/settings.h"
#include "platform/credentials.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "upgrade/yearfile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Anything of that name, hidden or not, a folder included.
bool EntryExists(const std::string& osPath) {
  struct stat st;
  return ::lstat(osPath.c_str(), &st) == 0;
}

// Readies an existing notes file for appending and tells whether its last line
// is still open. A Ctrl-Z near its end (a file that went through an old editor)
// ends the file for every reader, so lines appended after it would never be
// read: the file is cut at the first Ctrl-Z of its last 128 bytes, as appending
// on the platform these files come from does. A file that cannot be read is
// left to the writer to report.
bool PrepareForAppend(const std::string& osPath) {
  const int fd = ::open(osPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool open = false;
  // A file without write bits is read-only: the writer refuses it untouched.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 && st.st_size > 0) {
    off_t size = st.st_size;
    char tail[128];
    const off_t n = size < off_t{128} ? size : off_t{128};
    if (::pread(fd, tail, static_cast<std::size_t>(n), size - n) == n) {
      if (const void* z = std::memchr(tail, 26, static_cast<std::size_t>(n))) {
        const off_t cut = size - n + (static_cast<const char*>(z) - tail);
        if (::ftruncate(fd, cut) == 0) size = cut;
      }
    }
    char end[2] = {'\0', '\0'};  // the last two bytes, '\0' where the file is shorter
    const off_t m = size < off_t{2} ? size : off_t{2};
    if (m > 0 && ::pread(fd, end + 2 - m, static_cast<std::size_t>(m), size - m) == m) {
      open = !(end[1] == '\r' || (end[0] == '\r' && end[1] == '\n'));
    }
  }
  ::close(fd);
  return open;
}

void AppendNotes(TYearFile& oldYearFile, const std::string& notesPath) {
  // A last line without its line end (a file edited by hand) would take the
  // first new line into it.
  bool lineOpen = PrepareForAppend(notesPath);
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
std::string DefaultSettingsFile() {
  std::string content;
  for (const std::string& line : DefaultSetLines()) {
    if (line.starts_with("NOTEDIVIDER=")) continue;
    content += line;
    content += "\r\n";
  }
  return content;
}

// The whole file, or nothing when there is none (or it cannot be read: then
// the writer reports it).
std::optional<std::string> FileBytes(const std::string& osPath) {
  const int fd = ::open(osPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[16 * 1024];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  if (n < 0) return std::nullopt;
  return bytes;
}

// A conversion replaces the settings and recurring entries that Dayquill may
// have set up for the calendar. What it replaces is kept beside the new file
// ("<file>.kept"), a settings file without its password, and the name of the
// copy is returned; nothing is kept when the file is missing or already holds
// what the conversion writes.
std::string KeepReplaced(const std::string& osPath, const std::string& content, bool settings) {
  const std::optional<std::string> old = FileBytes(osPath);
  if (!old || *old == content) return std::string();
  if (!settings) return KeepFile(osPath);
  std::string copy;
  bool password = false;
  for (std::size_t start = 0; start < old->size();) {
    const std::size_t cr = std::min(old->find('\r', start), old->size());
    std::size_t next = cr;
    if (next < old->size()) next += old->compare(cr, 2, "\r\n") == 0 ? 2 : 1;
    std::string_view line(old->data() + start, cr - start);
    if (IsPasswordLine(line) && line.size() > 12) {
      line = line.substr(0, 12);
      password = true;
    }
    copy.append(line);
    copy.append(*old, cr, next - cr);
    start = next;
  }
  if (!password) return KeepFile(osPath);
  const std::string name = FreeKeptName(LinkTarget(osPath));
  WriteWholeFile(name, copy);
  return name;
}

void WriteDefaultSettings(const std::string& cfgPath) {
  TTextWriter newCalendarFile(cfgPath, TTextWriter::TMode::SafeRewrite);
  newCalendarFile.Write(DefaultSettingsFile());
  newCalendarFile.Close();
  // A calendar written with default settings has no FTP password.
  RemovePassword(cfgPath);
}

void WriteEmptyFile(const std::string& osPath) {
  TTextWriter newCalendarFile(osPath, TTextWriter::TMode::SafeRewrite);
  newCalendarFile.Close();
}

std::string KeptNotice(const std::string& settingsCopy, const std::string& recurringCopy) {
  std::string notice;
  if (!settingsCopy.empty()) {
    notice += "\n\nThe settings the calendar had before are kept in \"" + AbsolutePath(settingsCopy) + "\".";
  }
  if (!recurringCopy.empty()) {
    notice += "\n\nThe recurring entries the calendar had before are kept in \"" + AbsolutePath(recurringCopy) + "\".";
  }
  return notice;
}

}  // namespace

std::string ConvertYear(const std::string& oldPath, const std::string& newPath,
                        const std::string& calendar, int year) {
  const std::string yearPath = OsPath(oldPath + "\\" + calendar + "\\dayquill." + IntToStr(year));
  // A success box here would hide a wrong folder, calendar or year.
  if (!EntryExists(yearPath)) {
    return "No year file dayquill." + IntToStr(year) + " was found for this calendar: nothing was converted.";
  }

  const std::string newBase = newPath + "\\" + calendar;
  {
    TYearFile oldYearFile(yearPath);
    AppendNotes(oldYearFile, OsPath(newBase));
  }
  const std::string cfgPath = OsPath(newBase + ".cfg");
  const std::string settingsCopy = KeepReplaced(cfgPath, DefaultSettingsFile(), true);
  WriteDefaultSettings(cfgPath);
  const std::string rcrPath = OsPath(newBase + ".rcr");
  const std::string recurringCopy = KeepReplaced(rcrPath, std::string(), false);
  WriteEmptyFile(rcrPath);
  return ConversionCompleteText + KeptNotice(settingsCopy, recurringCopy);
}
