// Files that are loaded into a table or text and rewritten from it (the notes
// file, the recurring entries file, the settings file, the snippet files). A
// rewrite never silently destroys what the last load could not take (a
// failing line, lines past the table, a read error) or what another program
// wrote since that load: the old file is kept beside it first, and the user
// is told where.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class TTextReader;
class TTextWriter;

// Loads the table file osPath: read takes the lines of the opened file into
// its table and returns whether every line reached it. The load is recorded
// however it ends, so that the next RewriteLoadedFile keeps what the table
// does not hold; a file that cannot be opened and a throw from read count as
// not taken whole, and the error passes on.
void LoadTableFile(const std::string& osPath, const std::function<bool(TTextReader& reader)>& read);

// What a load of osPath took, for a file read without LoadTableFile (a
// snippet file, read whole): reader is the reader it used, nullptr when the
// file could not be opened or is read without one (then the file is stamped
// as it stands at the call, a missing file too); whole tells whether every
// line reached the table. Bytes after a Ctrl-Z that ended the file early
// count as not taken.
void RecordLoad(const std::string& osPath, const TTextReader* reader, bool whole);

// True when osPath was loaded or rewritten and the file on disk is no longer
// the version then read or written (changed, replaced, created or removed).
bool ChangedSinceLoad(const std::string& osPath);

// Rewrites osPath safely, write filling the new file. When the last load of
// osPath did not take all of it, or the file changed since, the old file is
// kept under a name no calendar can have ("<file>.kept") just before it is
// replaced, and once the new file stands the user is told where. A file that
// was never loaded is replaced as it is. afterReplace, when given, runs once
// the new file stands and before the user is told, with the kept copy's name
// (empty when none was kept).
void RewriteLoadedFile(const std::string& osPath, const std::function<void(TTextWriter&)>& write,
                       const std::function<void(const std::string& kept)>& afterReplace = {});

// A kept copy that must hold no secret: content with the value of every line
// that secret picks emptied, the line still holding its key and "=". Lines
// end at CR, as the reader's do; a Ctrl-Z ends none, so lines past it are
// blanked too. Every other byte stays.
std::string WithoutSecretValues(std::string_view content, const std::function<bool(std::string_view line)>& secret);
// Rewrites the kept copy keptPath so (once the secret is safe elsewhere).
// Throws EInOutError.
void BlankKeptSecrets(const std::string& keptPath, const std::function<bool(std::string_view line)>& secret);

// Tests: forget every load.
void ForgetLoadedFiles();
