// The settings record of a calendar and its settings file ("<calendar>.cfg").
#pragma once

#include "data/fixedtext.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  TFixedText<128> FTPPASSWORD;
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
// goes to the credential store (mode 0 removes the entry). Mode 1 leaves the
// entry of a file whose password is still there unread as it is, and reads
// that password first for a save into another file. Does not change
// Settings. The one-argument form writes the file bound to CfgFile; target is
// a stored path ("\" separators allowed), as CfgFile is.
void SaveConfig(int Mode);
void SaveConfig(int Mode, const std::string& target);

// LoadConfig leaves the FTP password of a file that does not hold it in the
// credential store: it is asked for by ReadPassword where it is used (the
// configuration window's opening, publishing, a save into another file),
// never by reading a field, so that no accessor waits for the store.

// Asks the credential store for the password of the loaded settings file when
// LoadConfig left it there, into Settings.FTPPASSWORD; a prompt of the
// service may wait for the user meanwhile. A read that cannot give it leaves
// it pending, so that a save of that file leaves the entry as it is. Returns
// why the password is not available, in words for the user, where the
// settings name an FTP user and host (else no password is missed), or an
// empty text. Throws Exception where the store fails.
std::string ReadPassword();
// Whether the password of the loaded settings file is still in the store, unread.
bool PasswordInStore();
// Settings.FTPPASSWORD := password, in place of one still in the store.
void SetPassword(std::string_view password);
// Shows why (ReadPassword's answer) through ShowMessage, once in a run.
void TellPasswordUnavailable(const std::string& why);
// Tests: no password in the store, nothing told.
void ForgetPendingPassword();

// True when line is an FTPPASSWORD line of a settings file, its key matched
// as the reader matches keys.
bool IsPasswordLine(std::string_view line);

// The default set's lines in file order from the second NOTEPATH line on
// ("NOTEPATH=calendars\\" first, 60 lines), HTMLPATH being ProgramDir.
std::vector<std::string> DefaultSetLines();
