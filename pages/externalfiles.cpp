// The external header and footer files, checked before a write run writes.
#include "pages/externalfiles.h"

#include "data/state.h"
#include "pages/state.h"
#include "pages/writerun.h"
#include "platform/errors.h"
#include "platform/paths.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The absolute name with every link and "." or ".." of its existing part resolved.
fs::path ResolvedName(const std::string& osPath) {
  const fs::path absolute(AbsolutePath(osPath));
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : resolved;
}

// Two existing files are one when they are one file on disk (device and inode:
// links and other spellings of the path alike); a page not yet written is
// known by its name.
bool SameFile(const std::string& osPath, const std::string& osPage) {
  std::error_code ec;
  if (fs::exists(osPath, ec) && fs::exists(osPage, ec)) return fs::equivalent(osPath, osPage, ec);
  return ResolvedName(osPath) == ResolvedName(osPage);
}

}  // namespace

void CheckExternalFiles() {
  if (Settings.HTMLOPTION != 1) return;
  std::vector<std::string> pages;
  for (int32_t month : MonthOrder) pages.push_back(MonthPagePath(month));
  pages.push_back(CurrentPagePath());
  pages.push_back(YearPagePath());
  const struct {
    const char* kind;
    const std::string& storedPath;
  } files[] = {{"header", Settings.HEADERFILE}, {"footer", Settings.FOOTERFILE}};
  for (const auto& file : files) {
    const std::string osPath = OsPath(file.storedPath);
    for (const std::string& page : pages) {
      const std::string osPage = OsPath(page);
      if (!SameFile(osPath, osPage)) continue;
      throw Exception(std::string("The ") + file.kind + " file \"" + osPath + "\" is the calendar page \"" + osPage +
                      "\", which writing the calendar would overwrite. Choose another " + file.kind + " file.");
    }
  }
}
