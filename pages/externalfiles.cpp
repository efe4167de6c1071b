// The external header and footer files, checked before a write run writes.
#include "pages/externalfiles.h"

#include "data/state.h"
#include "pages/writerun.h"
#include "platform/errors.h"
#include "platform/paths.h"

#include <string>
#include <utility>
#include <vector>

void CheckExternalFiles() {
  // Only the external files option copies a header and footer file into each page, so with any
  // other option there is nothing to check.
  if (Settings.HTMLOPTION != 1) return;
  const struct {
    const char* kind;
    const std::string& storedPath;
  } files[] = {{"header", Settings.HEADERFILE}, {"footer", Settings.FOOTERFILE}};
  // Each page's identity is taken once, not once for each of the two files.
  std::vector<std::pair<std::string, TFileIdentity>> pages;
  for (const std::string& page : RunPagePaths()) {
    std::string osPage = OsPath(page);
    TFileIdentity identity(osPage);
    pages.emplace_back(std::move(osPage), std::move(identity));
  }
  for (const auto& file : files) {
    const std::string osPath = OsPath(file.storedPath);
    const TFileIdentity identity(osPath);
    for (const auto& [osPage, page] : pages) {
      // Identities are compared rather than path text, so the same file reached through another
      // spelling or a link is still refused.
      if (!identity.SameAs(page)) continue;
      throw Exception(std::string("The ") + file.kind + " file \"" + osPath + "\" is the calendar page \"" + osPage +
                      "\", which writing the calendar would overwrite. Choose another " + file.kind + " file.");
    }
  }
}
