// The header and footer snippets: whole files of extra HTML, shared by all calendars.
#include "data/snippets.h"

#include "data/keptfiles.h"
#include "data/state.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace {

// A snippet and its file in the working folder, with what the snippet held
// when that file was last read or written: a snippet that still holds it has
// no edit of the user's that reading the file again could lose. Tried is
// false for a file that no load has reached yet (one after a failing file).
struct TSnippetFile {
  const char* Name;
  std::string* Snippet;
  std::string Filed;
  bool Tried = false;
};
std::array<TSnippetFile, 2> SnippetFiles = {{
    {HeaderSnippetFileName, &HeaderSnippet, {}},
    {FooterSnippetFileName, &FooterSnippet, {}},
}};

bool IsFile(const std::string& osPath) {
  std::error_code ec;
  return std::filesystem::exists(osPath, ec) && !std::filesystem::is_directory(osPath, ec);
}

// The file is stamped before it is read, so that a change during the read
// counts as a change at the next save; a missing file is recorded as missing.
void LoadSnippet(const std::string& fileName, std::string& snippet) {
  const std::string osPath = OsPath(fileName);
  RecordLoad(osPath, nullptr, true);
  if (!IsFile(osPath)) return;
  try {
    snippet = ReadSnippetFile(fileName);
  } catch (...) {
    RecordLoad(osPath, nullptr, false);
    throw;
  }
}

void LoadFiled(TSnippetFile& file) {
  file.Tried = true;
  LoadSnippet(file.Name, *file.Snippet);
  file.Filed = *file.Snippet;
}

// Reads, header first, the working folder's files that pick chooses. A file
// that fails leaves those after it unread: each such file is recorded as not
// read whole, so that a save keeps it before replacing it with a snippet that
// never held it.
template <typename TPick>
void LoadFiledSnippets(TPick pick) {
  for (auto file = SnippetFiles.begin(); file != SnippetFiles.end(); ++file) {
    if (!pick(*file)) continue;
    try {
      LoadFiled(*file);
    } catch (...) {
      for (auto later = file + 1; later != SnippetFiles.end(); ++later) {
        if (!later->Tried) RecordLoad(OsPath(later->Name), nullptr, false);
      }
      throw;
    }
  }
}

}  // namespace

// The snippet is the whole file, also past a Ctrl-Z and with or without a
// final line break, so it is read as bytes rather than as lines.
std::string ReadSnippetFile(const std::string& fileName) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(OsPath(fileName));
  } catch (const EInOutError&) {
    throw EFOpenError("Cannot open file " + fileName);
  }

  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      text += "\r\n";
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      text += c;
    }
  }
  return text;
}

void WriteSnippetFile(const std::string& fileName, const std::string& text) {
  bool created = false;
  try {
    RewriteLoadedFile(OsPath(fileName), [&](TTextWriter& writer) {
      created = true;
      writer.Write(text);
    });
  } catch (const EInOutError&) {
    // The old file stays as it was.
    if (!created) throw EFCreateError("Cannot create file " + fileName);
    throw EWriteError("Stream write error");
  }
}

std::vector<std::string> SnippetLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

void LoadSnippetFiles(const std::string& folder) {
  // Only the working folder's files are rewritten from the snippets.
  if (folder.empty()) {
    LoadFiledSnippets([](const TSnippetFile&) { return true; });
    return;
  }
  for (TSnippetFile& file : SnippetFiles) LoadSnippet(folder + file.Name, *file.Snippet);
}

void ReloadChangedSnippetFiles() {
  LoadFiledSnippets([](const TSnippetFile& file) {
    return *file.Snippet == file.Filed && (!file.Tried || ChangedSinceLoad(OsPath(file.Name)));
  });
}

void SaveSnippetFiles() {
  for (TSnippetFile& file : SnippetFiles) {
    WriteSnippetFile(file.Name, *file.Snippet);
    file.Filed = *file.Snippet;
    file.Tried = true;
  }
}

void ForgetSnippetFiles() {
  for (TSnippetFile& file : SnippetFiles) {
    file.Filed.clear();
    file.Tried = false;
  }
}
