// The one line writer of the page files.
#include "pages/pageline.h"

#include "pages/state.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/textfile.h"

void PageLine(std::initializer_list<std::string_view> pieces) {
  TPageLine line;
  for (std::string_view piece : pieces) line << piece;
  line.End();
}

TPageLine::TPageLine() : file_(PageFile ? *PageFile : throw EInOutError(103)) {  // file not open
  out_ = file_.Reserve(Room);
  end_ = out_ + Room;
}

void TPageLine::Spill(std::string_view piece) {
  // What the line holds goes to the writer first, so the bytes keep their order.
  file_.Commit(out_);
  file_.Write(piece);
  out_ = file_.Reserve(Room);
  end_ = out_ + Room;
}

void TPageLine::End() {
  *this << "\r\n";
  file_.Commit(out_);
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
