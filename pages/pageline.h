// The one line writer of the page files: every template line is one call.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

class TTextWriter;

// Writes the pieces one after another into PageFile, then CR LF. Values go in
// byte for byte: nothing is escaped. Throws EInOutError (also when no page is open).
void PageLine(std::initializer_list<std::string_view> pieces);

// The same for a line whose pieces depend on its values: each piece goes
// straight into PageFile's buffer as it is added, End adds CR LF. Nothing
// else may write to PageFile while the line is made. Throws as PageLine.
class TPageLine {
 public:
  TPageLine();
  TPageLine(const TPageLine&) = delete;
  TPageLine& operator=(const TPageLine&) = delete;

  TPageLine& operator<<(std::string_view piece) {
    if (piece.size() <= static_cast<std::size_t>(end_ - out_)) {
      if (!piece.empty()) std::memcpy(out_, piece.data(), piece.size());
      out_ += piece.size();
    } else {
      Spill(piece);
    }
    return *this;
  }
  void End();

 private:
  // Room asked of the writer at a time: most lines fit in one.
  static constexpr std::size_t Room = 4096;
  void Spill(std::string_view piece);
  TTextWriter& file_;
  char* out_;
  char* end_;
};

// Copies the lines of the text file at storedPath into PageFile, each ended by
// CR LF (the external header and footer files). Throws EInOutError.
void PageFileLines(const std::string& storedPath);
