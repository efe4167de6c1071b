// The external header and footer files, checked before a write run writes.
#include "pages/externalfiles.h"

#include "data/state.h"
#include "pages/writerun.h"
#include "platform/errors.h"
#include "platform/paths.h"

#include <string>

void CheckExternalFiles() {
  if (Settings.HTMLOPTION != 1) return;
  const struct {
    const char* kind;
    const std::string& storedPath;
  } files[] = {{"header", Settings.HEADERFILE}, {"footer", Settings.FOOTERFILE}};
  for (const auto& file : files) {
    const std::string osPath = OsPath(file.storedPath);
    for (const std::string& page : RunPagePaths()) {
      const std::string osPage = OsPath(page);
      if (!SameFile(osPath, osPage)) continue;
      throw Exception(std::string("The ") + file.kind + " file \"" + osPath + "\" is the calendar page \"" + osPage +
                      "\", which writing the calendar would overwrite. Choose another " + file.kind + " file.");
    }
  }
}
