// The header and footer snippets shared by all calendars and their files.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* HeaderSnippetFileName = "dayquill.header";
inline constexpr const char* FooterSnippetFileName = "dayquill.footer";

// The whole file, every lone CR and lone LF turned into CR LF.
// Throws EFOpenError "Cannot open file %s".
std::string ReadSnippetFile(const std::string& fileName);
// The text exactly as held; an empty text gives a 0-byte file. A file changed
// on disk since it was last read or written is kept beside it first, and the
// user is told where. Throws EFCreateError "Cannot create file %s" or
// EWriteError "Stream write error".
void WriteSnippetFile(const std::string& fileName, const std::string& text);
// The lines as the page writer takes them: a final line break starts no
// further line; an empty text has no lines.
std::vector<std::string> SnippetLines(const std::string& text);

// Replaces HeaderSnippet, then FooterSnippet, with the file of that name in
// folder ("" for the working folder, or a stored folder ending with its
// separator) when such a file exists; a missing file keeps the snippet.
// Throws EFOpenError; a failing header file leaves the footer unread.
void LoadSnippetFiles(const std::string& folder);
// Reads again, header first, each snippet file of the working folder that
// changed on disk since it was last read or written, or that no load reached
// yet, unless its snippet was edited since: the edits stay, and the next save
// keeps the changed file. Throws EFOpenError; a failing header file leaves the
// footer unread, and the next save keeps an unread file before replacing it.
void ReloadChangedSnippetFiles();
// Writes HeaderSnippet, then FooterSnippet, to their files in the working folder.
void SaveSnippetFiles();

// Tests: forget what the working folder's files held.
void ForgetSnippetFiles();
