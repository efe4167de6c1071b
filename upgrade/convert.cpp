// Conversion of a version 3.00 year file into a calendar's version 4.00 files.
#include "upgrade/convert.h"

#include "data/hooks.h"
#include "data/keptfiles.h"
#include "data/names.h"
#include "data/notes.h"
#include "data/settings.h"
#include "platform/credentials.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "upgrade/yearfile.h"

#include <cerrno>
#include <optional>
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
// is still open. A Ctrl-Z (a file that went through an old editor) ends the
// file for every reader wherever it stands, so lines appended after it would
// never be read: the file is cut at its first Ctrl-Z. What followed it is the
// user's all the same, so the file as it stood is kept first, as Dayquill
// keeps a file it could not read whole, and kept names the copy. A file that
// exists but cannot be read ends the conversion with its error: no one could
// read the lines appended to it either. One that is no regular file, or has
// no write bits, is left to the writer to refuse untouched. lines gets the
// number of lines a reader finds in the file.
bool PrepareForAppend(const std::string& osPath, std::string& kept, std::size_t& lines) {
  lines = 0;
  struct stat st;
  if (::stat(osPath.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    RaiseIoError(errno, osPath);
  }
  if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return false;
  std::string bytes = ReadWholeFile(osPath);
  if (const std::size_t mark = bytes.find('\x1A'); mark != std::string::npos) {
    // A Ctrl-Z as the last byte (an old editor's end mark) leaves nothing out.
    if (mark + 1 < bytes.size()) kept = KeepFile(osPath);
    bytes.resize(mark);
    WriteWholeFile(osPath, bytes);
  }
  const std::size_t size = bytes.size();
  if (size == 0) return false;
  const bool open = !(bytes[size - 1] == '\r' || (size >= 2 && bytes[size - 2] == '\r' && bytes[size - 1] == '\n'));
  lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')) + (open ? 1 : 0);
  return open;
}

// kept gets the name of a copy kept of the notes file as soon as it is made.
// Returns how many of the lines appended lie past the lines LoadNotes reads.
std::size_t AppendNotes(TYearFile& oldYearFile, const std::string& notesPath, std::string& kept) {
  // A last line without its line end (a file edited by hand) would take the
  // first new line into it.
  std::size_t lines = 0;
  bool lineOpen = PrepareForAppend(notesPath, kept, lines);
  std::size_t pastTable = 0;
  TTextWriter newCalendarFile(notesPath, TTextWriter::TMode::Append);
  TNoteRecord oldRecord;
  while (!oldYearFile.Eof()) {
    oldYearFile.Read(oldRecord);
    if (!RecordHoldsText(oldRecord)) continue;
    if (lineOpen) newCalendarFile.Write("\r\n");
    lineOpen = false;
    // The line writes a double quote of a text as an apostrophe.
    WriteNoteLine(newCalendarFile, oldRecord);
    if (++lines > static_cast<std::size_t>(NoteTableSize)) ++pastTable;
  }
  oldYearFile.Close();
  newCalendarFile.Close();
  return pastTable;
}

// What a conversion says when Dayquill will not load some of its notes: a
// notes file that Dayquill has saved already holds its 1000 lines.
std::string PastTableText(std::size_t pastTable) {
  return "The year was added to the notes file, but Dayquill reads only its first " + IntToStr(NoteTableSize) +
         " lines: " + IntToStr(static_cast<int64_t>(pastTable)) +
         " converted notes lie past them and will not be loaded. Purge old entries in Dayquill to make room.";
}

// The default set with one NOTEPATH line and no NOTEDIVIDER line, so that
// Dayquill's reader uses its built-in divider.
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
  try {
    return ReadWholeFile(osPath);
  } catch (const EInOutError&) {
    return std::nullopt;
  }
}

// A conversion replaces the settings and recurring entries that Dayquill may
// have set up for the calendar. What it replaces is kept beside the new file
// ("<file>.kept"), a settings file without its password, and the name of the
// copy is returned; nothing is kept when the file is missing or already holds
// what the conversion writes.
std::string KeepReplaced(const std::string& osPath, const std::string& content, bool settings) {
  const std::optional<std::string> old = FileBytes(osPath);
  if (!old || *old == content) return std::string();
  const std::string kept = KeepFile(osPath);
  if (!settings || kept.empty()) return kept;
  // The conversion drops the password, so the copy is blanked at once; a
  // copy that could not be blanked is not kept (the old file still stands).
  try {
    BlankKeptSecrets(kept, IsPasswordLine);
  } catch (...) {
    ::unlink(kept.c_str());
    throw;
  }
  return kept;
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

std::string KeptNotice(const std::string& notesCopy, const std::string& settingsCopy,
                       const std::string& recurringCopy) {
  std::string notice;
  if (!notesCopy.empty()) {
    notice += "\n\nThe notes file held lines after a Ctrl-Z, which ends the file for every reader: the file as it "
              "was is kept in \"" + AbsolutePath(notesCopy) + "\", and the converted year follows the lines before "
              "the Ctrl-Z.";
  }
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
  if (const std::optional<std::string> refusal = LongCalendarNameRefusal(OsPath(newPath), calendar)) {
    throw Exception(*refusal);
  }
  std::string notesCopy, settingsCopy, recurringCopy;
  std::size_t pastTable = 0;
  try {
    {
      TYearFile oldYearFile(yearPath);
      pastTable = AppendNotes(oldYearFile, OsPath(newBase), notesCopy);
    }
    const std::string cfgPath = OsPath(newBase + ".cfg");
    settingsCopy = KeepReplaced(cfgPath, DefaultSettingsFile(), true);
    WriteDefaultSettings(cfgPath);
    const std::string rcrPath = OsPath(newBase + ".rcr");
    recurringCopy = KeepReplaced(rcrPath, std::string(), false);
    WriteEmptyFile(rcrPath);
  } catch (...) {
    // A copy made before the failure is told of too: it may hold lines no
    // other file holds.
    if (const std::string notice = KeptNotice(notesCopy, settingsCopy, recurringCopy); !notice.empty()) {
      ShowMessage(notice.substr(2));
    }
    throw;
  }
  const std::string done = pastTable > 0 ? PastTableText(pastTable) : std::string(ConversionCompleteText);
  return done + KeptNotice(notesCopy, settingsCopy, recurringCopy);
}
