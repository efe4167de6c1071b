// The files a write run writes: its own pages, never a file the system keeps
// its data or itself in.
#include "pages/pagefiles.h"

#include "data/recurring.h"
#include "data/snippets.h"
#include "data/state.h"
#include "pages/writerun.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The resolved folder of a stored file path.
std::string FolderOf(const std::string& storedFile) {
  return std::filesystem::path(ResolvedPath(OsPath(storedFile))).parent_path().string();
}

bool IsIn(const std::vector<std::string>& folders, const std::string& folder) {
  return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

// The folders whose names the system reads its files by.
struct TSystemFolders {
  std::vector<std::string> Calendars;
  std::vector<std::string> Program;  // the program folder and the working folder
};

TSystemFolders SystemFolders() {
  return {{FolderOf(NotesFile), FolderOf(CfgFile), FolderOf(RecurringFileName()), FolderOf(ProgramDir + "calendars\\x")},
          {FolderOf(ProgramDir + "x"), FolderOf("x")}};
}

// The files a page must not be, each looked at once per run.
struct TDataFile {
  TFileIdentity Identity;
  const char* Kind;
};

std::vector<TDataFile> DataFiles() {
  std::vector<TDataFile> files;
  for (const auto& [stored, kind] : {std::pair{NotesFile, "a calendar's notes file"},
                                     std::pair{CfgFile, "a calendar's settings file"},
                                     std::pair{RecurringFileName(), "a calendar's recurring entries file"},
                                     std::pair{ProgramDir + "doc\\index.html", "a program file"}}) {  // the help page
    files.push_back({TFileIdentity(OsPath(stored)), kind});
  }
  return files;
}

// The resolved name of the file a page is written to: through a link, the
// file it points to. The pages of a run share their folder, which is
// resolved once; a name that is not a plain file name in it is resolved whole.
class TPageNames {
 public:
  std::filesystem::path Resolved(const std::string& osPage) {
    const std::string target = LinkTarget(osPage);
    const std::size_t slash = target.rfind(PathDelim);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (slash == std::string::npos || name.empty() || name == "." || name == "..") return ResolvedPath(target);
    const std::string folder = target.substr(0, slash + 1);
    auto known = folders_.find(folder);
    if (known == folders_.end()) known = folders_.emplace(folder, ResolvedPath(folder)).first;
    return std::filesystem::path(known->second) / name;
  }

 private:
  std::map<std::string, std::string> folders_;  // a folder as named, resolved
};

// What a page at osPage would take the place of, or nullptr for a name that
// is the run's own. Names count in the folders the system reads its files
// by, so that a file not written yet (a new calendar's name) counts too.
const char* DataFileAt(const std::string& osPage, const std::vector<TDataFile>& files, const TSystemFolders& folders,
                       TPageNames& names) {
  const TFileIdentity identity(osPage);
  for (const TDataFile& file : files) {
    if (file.Identity.SameAs(identity)) return file.Kind;
  }
  const std::filesystem::path page = names.Resolved(osPage);
  const std::string folder = page.parent_path().string();
  const std::string name = page.filename().string();
  const bool inCalendars = IsIn(folders.Calendars, folder);
  const bool inProgram = IsIn(folders.Program, folder);
  if ((inCalendars || inProgram) && (name == HeaderSnippetFileName || name == FooterSnippetFileName)) {
    return "a snippet file";
  }
  if (inCalendars) {
    // Every name without a dot there is a calendar in the calendar list.
    if (name.find('.') == std::string::npos) return "a calendar's notes file";
    if (name.ends_with(".cfg")) return "a calendar's settings file";
    if (name.ends_with(".rcr")) return "a calendar's recurring entries file";
    if (name.find(".kept") != std::string::npos) return "a kept copy of a calendar's file";
  }
  if (inProgram) {
    if (name.ends_with(".lang")) return "a language file";
    if (name == "dayquill" || name == "vantrel") return "a program file";
  }
  return nullptr;
}

}  // namespace

void CheckPageFiles() {
  const TSystemFolders folders = SystemFolders();
  const std::vector<TDataFile> files = DataFiles();
  TPageNames names;
  for (const std::string& page : RunPagePaths()) {
    const std::string osPage = OsPath(page);
    if (const char* kind = DataFileAt(osPage, files, folders, names)) {
      throw Exception("Writing the calendar would put the page \"" + osPage + "\" in the place of " + kind +
                      ". Choose another HTML output folder.");
    }
  }
}
