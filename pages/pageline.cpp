// The one line writer of the page files.
#include "pages/pageline.h"

#include "pages/state.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"

void PageLine(std::initializer_list<std::string_view> pieces) {
  if (!PageFile) throw EInOutError(103);  // file not open
  for (std::string_view piece : pieces) PageFile->Write(piece);
  PageFile->Write("\r\n");
}

void PageFileLines(const std::string& storedPath) {
  TTextReader source(OsPath(storedPath));
  std::string line;
  while (!source.Eof()) {
    source.ReadLine(line);
    PageLine({line});
  }
  source.Close();
}
