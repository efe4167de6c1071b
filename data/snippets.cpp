// The header and footer snippets: whole files of extra HTML, shared by all calendars.
#include "data/snippets.h"

#include "data/state.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

bool IsFile(const std::string& osPath) {
  std::error_code ec;
  return std::filesystem::exists(osPath, ec) && !std::filesystem::is_directory(osPath, ec);
}

void LoadSnippet(const std::string& fileName, std::string& snippet) {
  if (IsFile(OsPath(fileName))) snippet = ReadSnippetFile(fileName);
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
  std::optional<TTextWriter> writer;
  try {
    writer.emplace(OsPath(fileName), TTextWriter::TMode::SafeRewrite);
  } catch (const EInOutError&) {
    throw EFCreateError("Cannot create file " + fileName);
  }
  try {
    writer->Write(text);
    writer->Close();
  } catch (const EInOutError&) {
    // The old file stays as it was.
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
  LoadSnippet(folder + HeaderSnippetFileName, HeaderSnippet);
  LoadSnippet(folder + FooterSnippetFileName, FooterSnippet);
}

void SaveSnippetFiles() {
  WriteSnippetFile(HeaderSnippetFileName, HeaderSnippet);
  WriteSnippetFile(FooterSnippetFileName, FooterSnippet);
}
