// The settings record of a calendar and its settings file ("<calendar>.cfg").
#pragma once

#include "data/fixedtext.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The FTP password: a text like the others whose value may still be in the
// credential store. The store is asked when the value is first read, not when
// the settings are loaded, so that start-up does not wait for the store.
class TPasswordText {
 public:
  TPasswordText() = default;
  TPasswordText(std::string_view text) : value_(text) {}
  TPasswordText& operator=(std::string_view text) {
    value_ = text;
    pending_.clear();
    return *this;
  }
  TPasswordText& operator=(const char* text) { return *this = std::string_view(text); }
  TPasswordText& operator=(const std::string& text) { return *this = std::string_view(text); }
  TPasswordText& operator=(const TFixedText<128>& text) { return *this = text.str(); }

  // The value becomes the password that the store keeps for the settings
  // file osPath, asked at the first read.
  void LookUpLater(const std::string& osPath);

  // Each read asks the store first when a look-up is pending; a failure of
  // the store throws, as the look-up itself does.
  const TFixedText<128>& Value() const;
  const std::string& str() const { return Value().str(); }
  operator const std::string&() const { return Value().str(); }
  operator std::string_view() const { return Value().str(); }
  const char* c_str() const { return Value().c_str(); }
  bool empty() const { return Value().empty(); }
  std::size_t size() const { return Value().size(); }

  friend bool operator==(const TPasswordText& a, const TPasswordText& b) { return a.Value() == b.Value(); }
  friend bool operator==(const TPasswordText& a, std::string_view b) { return a.Value() == b; }

 private:
  mutable TFixedText<128> value_;
  mutable std::string pending_;  // the settings file whose password is still in the store
};

// One field per key of the settings file, in the record's declared order.
// Texts are cut to their widths; choices are unsigned 8-bit, the purge date and
// the selected start month and year unsigned 16-bit.
struct TCalendarSettings {
  TFixedText<128> NOTEPATH;
  uint16_t PURGEYEAR = 0;
  uint16_t PURGEMONTH = 0;
  uint16_t PURGEDAY = 0;
  TFixedText<128> HTMLPATH;
  uint8_t STARTYEAR = 0;
  uint8_t STARTWEEK = 0;
  uint16_t SELECTEDSTARTMONTH = 0;
  uint16_t SELECTEDSTARTYEAR = 0;
  uint8_t HTMLFILENAME = 0;
  TFixedText<5> FILEEXTENSION;
  bool ADDYEAR = false;
  bool ALLOWLINK = false;
  TFixedText<128> FTPHOST;
  TPasswordText FTPPASSWORD;
  TFixedText<5> FTPPORT;
  TFixedText<128> FTPREMOTEDIR;
  TFixedText<128> FTPUSER;
  TFixedText<30> LANGUAGESELECTED;
  uint8_t LANGUAGEOPTIONS = 0;
  TFixedText<128> AUTHOR;
  TFixedText<128> DESCRIPTION;
  TFixedText<128> REPLYTO;
  TFixedText<128> TITLE;
  TFixedText<255> KEYWORDS;
  bool ADDMONTHTOTITLE = false;
  uint8_t ALIGNDATE = 0;
  uint8_t ALIGNTABLE = 0;
  TFixedText<128> BACKGROUNDIMAGE;
  TFixedText<2> BORDER;
  bool COLUMNWIDTH = false;
  bool LASTUPDATE = false;
  bool DISPLAYWEBPAGETITLE = false;
  TFixedText<35> FONTFACE;
  TFixedText<5> HEADINGTAGYEAR;
  TFixedText<5> HEADINGTAGMONTH;
  TFixedText<5> HEADINGTAGDAY;
  uint8_t MONTHLABEL = 0;
  uint8_t MONTHLINKS = 0;
  TFixedText<8> NOTEDIVIDER;
  bool ROWHEIGHT = false;
  TFixedText<128> STYLESHEET;
  bool USEBORDERCOLOR = false;
  uint8_t YEARLABEL = 0;
  TFixedText<3> WIDTH;
  TFixedText<6> COLORMAINBG;
  TFixedText<6> COLORMAINFG;
  TFixedText<6> COLORMONTHNAMEBG;
  TFixedText<6> COLORMONTHNAMEFG;
  TFixedText<6> COLORDAYNAMEBG;
  TFixedText<6> COLORDAYNAMEFG;
  TFixedText<6> COLORBLANKCELLBG;
  TFixedText<6> COLORDATESBG;
  TFixedText<6> COLORDATESFG;
  TFixedText<6> COLORNOTESBG;
  TFixedText<6> COLORNOTESFG;
  TFixedText<6> COLORBORDER;
  uint8_t HTMLOPTION = 0;
  TFixedText<128> HEADERFILE;
  TFixedText<128> FOOTERFILE;

  bool operator==(const TCalendarSettings&) const = default;
};

// Resets Settings (all but NOTEPATH and ALLOWLINK) to the built-in values and
// reads the settings file bound to CfgFile into it. Throws EInOutError or
// EConvertError; the fields read before the failure keep their new values.
void LoadConfig();

// Creates or replaces a whole settings file: mode 0 the default set, mode 1 the
// contents of Settings. The FTPPASSWORD line is written empty; the password
// goes to the credential store (mode 0 removes the entry). Does not change
// Settings. The one-argument form writes the file bound to CfgFile; target is
// a stored path ("\" separators allowed), as CfgFile is.
void SaveConfig(int Mode);
void SaveConfig(int Mode, const std::string& target);

// True when line is an FTPPASSWORD line of a settings file, its key matched
// as the reader matches keys.
bool IsPasswordLine(std::string_view line);

// The default set's lines in file order from the second NOTEPATH line on
// ("NOTEPATH=calendars\\" first, 60 lines), HTMLPATH being ProgramDir.
std::vector<std::string> DefaultSetLines();
