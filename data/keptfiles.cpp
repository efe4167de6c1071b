// Kept copies of table files that a rewrite would otherwise cut short.
#include "data/keptfiles.h"

#include "data/hooks.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

struct TLoad {
  TFileStamp Stamp;  // the version that was read
  bool Whole = false;
};

std::map<std::string, TLoad> Loads;

// One entry per file, however its path was spelled or linked. A rewrite goes
// through a link to the file it points to, so a link to a file not written
// yet is known by that file from the start.
std::string FileKey(const std::string& osPath) { return ResolvedPath(LinkTarget(osPath)); }

}  // namespace

void RecordLoad(const std::string& osPath, const TTextReader* reader, bool whole) {
  // Bytes after a Ctrl-Z reach no table either.
  Loads[FileKey(osPath)] = TLoad{reader ? reader->Stamp() : StampFile(osPath), whole && !(reader && reader->CutShort())};
}

void LoadTableFile(const std::string& osPath, const std::function<bool(TTextReader& reader)>& read) {
  std::optional<TTextReader> reader;
  try {
    reader.emplace(osPath);
    const bool whole = read(*reader);
    reader->Close();
    RecordLoad(osPath, &*reader, whole);
  } catch (...) {
    RecordLoad(osPath, reader ? &*reader : nullptr, false);
    throw;
  }
}

bool ChangedSinceLoad(const std::string& osPath) {
  const auto load = Loads.find(FileKey(osPath));
  return load != Loads.end() && StampFile(osPath) != load->second.Stamp;
}

void RewriteLoadedFile(const std::string& osPath, const std::function<void(TTextWriter&)>& write,
                       const std::function<void(const std::string& kept)>& afterReplace) {
  const std::string key = FileKey(osPath);
  std::string kept;
  std::string notice;
  TTextWriter writer(osPath, TTextWriter::TMode::SafeRewrite);
  writer.BeforeReplace = [&] {
    const auto load = Loads.find(key);
    if (load == Loads.end()) return;
    const TFileStamp now = StampFile(writer.Target());
    if (!now.Exists) return;  // nothing there to lose
    const bool changed = now != load->second.Stamp;
    if (!changed && load->second.Whole) return;
    kept = KeepFile(writer.Target());
    if (kept.empty()) return;
    const std::string file = AbsolutePath(writer.Target());
    notice = changed ? "\"" + file + "\" was changed by another program after it was read, so that version is kept in \"" +
                           AbsolutePath(kept) + "\"."
                     : "Not all of \"" + file + "\" could be loaded, so the file as it was is kept in \"" +
                           AbsolutePath(kept) + "\".";
    // The old version is safe now: a later rewrite makes no second copy of it.
    load->second = TLoad{now, true};
  };
  try {
    write(writer);
    writer.Close();
    Loads[key] = TLoad{StampFile(writer.Target()), true};
    if (afterReplace) afterReplace(kept);
  } catch (...) {
    if (!notice.empty()) ShowMessage(notice);
    throw;
  }
  if (!notice.empty()) ShowMessage(notice);
}

std::string WithoutSecretValues(std::string_view content, const std::function<bool(std::string_view line)>& secret) {
  std::string result;
  result.reserve(content.size());
  for (std::size_t start = 0; start < content.size();) {
    const std::size_t cr = std::min(content.find('\r', start), content.size());
    std::size_t next = cr;
    if (next < content.size()) next += content.compare(cr, 2, "\r\n") == 0 ? 2 : 1;
    const std::string_view line = content.substr(start, cr - start);
    result.append(secret(line) ? line.substr(0, line.find('=') + 1) : line);
    result.append(content.substr(cr, next - cr));
    start = next;
  }
  return result;
}

void BlankKeptSecrets(const std::string& keptPath, const std::function<bool(std::string_view line)>& secret) {
  const std::string bytes = ReadWholeFile(keptPath);
  const std::string blanked = WithoutSecretValues(bytes, secret);
  // The copy is a link to the old version: writing a new file in its place
  // leaves no second name on the bytes that held the secret.
  if (blanked != bytes) WriteWholeFile(keptPath, blanked);
}

void ForgetLoadedFiles() { Loads.clear(); }
