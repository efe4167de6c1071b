// The settings file: reading its lines into Settings, and writing both sets.
#include "data/settings.h"

#include "data/state.h"
#include "platform/credentials.h"
#include "platform/errors.h"
#include "tests/support/filelimit.h"
#include "tests/support/fixtures.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The values LoadConfig starts from, written out from the table of keys.
TCalendarSettings BuiltIn() {
  // Starts from a default-constructed TCalendarSettings, so fields not set below, such as
  // NOTEPATH, ALLOWLINK and FTPPASSWORD, keep that starting value; the tests add those fields to
  // the expected value where a load sets or carries them.
  TCalendarSettings s;
  s.PURGEYEAR = 2000;
  s.PURGEMONTH = 1;
  s.PURGEDAY = 1;
  // A single backslash, the folder path written before any calendar folder is chosen.
  s.HTMLPATH = "\\";
  s.FILEEXTENSION = ".html";
  s.LANGUAGESELECTED = "English";
  s.ALIGNTABLE = 1;
  s.MONTHLINKS = 3;
  s.COLUMNWIDTH = true;
  s.YEARLABEL = 1;
  s.MONTHLABEL = 1;
  s.HEADINGTAGYEAR = "H1";
  s.HEADINGTAGMONTH = "H3";
  s.HEADINGTAGDAY = "H4";
  s.BORDER = "5";
  s.WIDTH = "100";
  s.FONTFACE = "Verdana";
  s.LASTUPDATE = true;
  s.NOTEDIVIDER = "<BR><BR>";
  // The six background colours start white.
  for (auto* white : {&s.COLORMAINBG, &s.COLORMONTHNAMEBG, &s.COLORDAYNAMEBG, &s.COLORBLANKCELLBG, &s.COLORDATESBG,
                      &s.COLORNOTESBG}) {
    *white = "FFFFFF";
  }
  // The five foreground colours start black.
  for (auto* black : {&s.COLORMAINFG, &s.COLORMONTHNAMEFG, &s.COLORDAYNAMEFG, &s.COLORDATESFG, &s.COLORNOTESFG}) {
    *black = "000000";
  }
  s.COLORBORDER = "C0C0C0";
  s.TITLE = "Calendar";
  s.REPLYTO = "webmaster";
  s.AUTHOR = "Arnvik";
  s.ADDMONTHTOTITLE = true;
  return s;
}

// Splits at each CR LF pair, so a lone LF stays inside its line; for example "A=1\r\nB=2\r\n"
// gives "A=1" and "B=2", and an empty input gives no lines.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each pass takes the bytes up to the next CR LF and moves start past both bytes, so start ends
  // at the size only when the last line had its line end.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  // Bytes after the last CR LF are reported as a failure here instead of being returned as a line.
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  return lines;
}

std::vector<std::string> Keys(const std::vector<std::string>& lines) {
  std::vector<std::string> keys;
  // Keeps the text before the first '='; a line without '=' is kept whole, because find gives npos
  // and substr then takes everything.
  for (const std::string& line : lines) keys.push_back(line.substr(0, line.find('=')));
  return keys;
}

class SettingsTest : public TempFolderTest {
 protected:
  // CfgFile uses backslashes while the helpers use Path("calendars/test.cfg"); the tests rely on
  // both naming the same file in the calendars folder created here.
  void SetUp() override {
    TempFolderTest::SetUp();
    std::filesystem::create_directory(Path("calendars"));
    CfgFile = "calendars\\test.cfg";
  }

  // Loads bytes as the settings file; the message of the error that ends the load, or "".
  std::string Load(const std::string& bytes) {
    // Overwrites the bound settings file, so each call replaces whatever an earlier case or save
    // left there.
    WriteBytes(Path("calendars/test.cfg"), bytes);
    return LoadMessage();
  }
  // Only Exception is caught, so any other exception from LoadConfig fails the test instead of
  // becoming a message.
  static std::string LoadMessage() {
    try {
      LoadConfig();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }
  // mode 0 writes the default set and mode 1 the current Settings, into target rather than the
  // bound CfgFile.
  static std::string SaveMessage(int mode, const std::string& target) {
    try {
      SaveConfig(mode, target);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  // The default file of the first start: the fixture with this run's program folder.
  std::string DefaultFile() const {
    // The fixture has an empty HTMLPATH line, and the default set writes the program folder of
    // this run there.
    std::string bytes = ReadBytes(FixturePath("settings/default.cfg"));
    const std::string empty = "\r\nHTMLPATH=\r\n";
    const std::size_t at = bytes.find(empty);
    EXPECT_NE(at, std::string::npos);
    // Only the first empty HTMLPATH line is filled; the search for a leading CR LF means that line
    // is never the first one of the file.
    return bytes.replace(at, empty.size(), "\r\nHTMLPATH=" + ProgramDir + "\r\n");
  }
};

// Each case starts from leftover values and compares the whole Settings with the built-in values
// plus the changes of that case.
TEST_F(SettingsTest, ReadsEachLineByTheFileRules) {
  const std::string font40(40, 'f');
  const std::string keywords300(300, 'k');
  // An error of "" means the load must end without one; a case with an error still checks the
  // values read before the bad line.
  struct {
    const char* name;
    std::string file;
    std::function<void(TCalendarSettings&)> expect;  // changes from the built-in values
    const char* error;
  } cases[] = {
      {"empty file", "", [](auto&) {}, ""},
      {"lower-case key", "purgeyear=1999\r\n", [](auto& s) { s.PURGEYEAR = 1999; }, ""},
      {"mixed-case key", "Title=My days\r\n", [](auto& s) { s.TITLE = "My days"; }, ""},
      {"blank before the equals sign", "TITLE =x\r\n", [](auto&) {}, ""},
      {"blank before the key", " TITLE=x\r\n", [](auto&) {}, ""},
      {"unknown key and lines without key", "COLOUR=1\r\nTITLE\r\n=x\r\n\r\n", [](auto&) {}, ""},
      {"equals sign in the value", "TITLE=a=b\r\n", [](auto& s) { s.TITLE = "a=b"; }, ""},
      {"blanks around the value kept", "TITLE= x \r\n", [](auto& s) { s.TITLE = " x "; }, ""},
      {"empty text value", "TITLE=\r\n", [](auto& s) { s.TITLE = ""; }, ""},
      {"value case kept", "fontface=tahoma\r\n", [](auto& s) { s.FONTFACE = "tahoma"; }, ""},
      {"switch TRUE", "ADDYEAR=TRUE\r\n", [](auto& s) { s.ADDYEAR = true; }, ""},
      {"switches other than TRUE",
       "ADDYEAR=true\r\nDISPLAYWEBPAGETITLE=True\r\nUSEBORDERCOLOR=TRUE \r\nROWHEIGHT= TRUE\r\n"
       "LASTUPDATE=\r\nCOLUMNWIDTH=1\r\n",
       [](auto& s) { s.LASTUPDATE = s.COLUMNWIDTH = false; }, ""},
      {"number after blanks", "STARTYEAR= 2\r\n", [](auto& s) { s.STARTYEAR = 2; }, ""},
      {"signs", "PURGEYEAR=+2001\r\nSTARTWEEK=-0\r\n", [](auto& s) { s.PURGEYEAR = 2001; }, ""},
      {"hexadecimal", "HTMLOPTION=$2\r\nMONTHLINKS=x1\r\nPURGEDAY=0X1f\r\n",
       [](auto& s) { s.HTMLOPTION = 2; s.MONTHLINKS = 1; s.PURGEDAY = 31; }, ""},
      {"choices keep the low 8 bits", "STARTWEEK=263\r\nSTARTYEAR=-1\r\nALIGNTABLE=$1FF\r\n",
       [](auto& s) { s.STARTWEEK = 7; s.STARTYEAR = 255; s.ALIGNTABLE = 255; }, ""},
      {"numbers keep the low 16 bits", "PURGEYEAR=70000\r\nPURGEDAY=-1\r\nPURGEMONTH=-2147483648\r\n",
       [](auto& s) { s.PURGEYEAR = 4464; s.PURGEDAY = 65535; s.PURGEMONTH = 0; }, ""},
      {"every choice and number",
       "STARTYEAR=2\r\nHTMLFILENAME=1\r\nSTARTWEEK=6\r\nSELECTEDSTARTMONTH=12\r\nSELECTEDSTARTYEAR=2024\r\n"
       "LANGUAGEOPTIONS=2\r\nALIGNDATE=2\r\nYEARLABEL=0\r\nMONTHLABEL=2\r\nPURGEMONTH=6\r\n",
       [](auto& s) {
         s.STARTYEAR = 2; s.HTMLFILENAME = 1; s.STARTWEEK = 6; s.SELECTEDSTARTMONTH = 12;
         s.SELECTEDSTARTYEAR = 2024; s.LANGUAGEOPTIONS = 2; s.ALIGNDATE = 2; s.YEARLABEL = 0;
         s.MONTHLABEL = 2; s.PURGEMONTH = 6;
       },
       ""},
      {"empty number", "STARTYEAR=\r\n", [](auto&) {}, "'' is not a valid integer value"},
      {"blank after the digits", "STARTYEAR=2 \r\n", [](auto&) {}, "'2 ' is not a valid integer value"},
      {"outside 32 bits", "PURGEYEAR=2147483648\r\n", [](auto&) {}, "'2147483648' is not a valid integer value"},
      {"not a number", "PURGEYEAR=1e3\r\n", [](auto&) {}, "'1e3' is not a valid integer value"},
      {"loading stops at the bad line", "TITLE=first\r\nPURGEYEAR=x\r\nAUTHOR=later\r\n",
       [](auto& s) { s.TITLE = "first"; }, "'x' is not a valid integer value"},
      {"the last of repeated keys wins", "TITLE=a\r\nTITLE=b\r\nPURGEYEAR=1\r\npurgeyear=2\r\n",
       [](auto& s) { s.TITLE = "b"; s.PURGEYEAR = 2; }, ""},
      {"texts cut to their widths",
       "FONTFACE=" + font40 + "\r\nKEYWORDS=" + keywords300 + "\r\nBORDER=123\r\nNOTEDIVIDER=<BR><BR><BR>\r\n",
       [&](auto& s) {
         s.FONTFACE = font40.substr(0, 35); s.KEYWORDS = keywords300.substr(0, 255);
         s.BORDER = "12"; s.NOTEDIVIDER = "<BR><BR>";
       },
       ""},
      {"a lone LF stays in the value", "TITLE=a\nAUTHOR=b\r\n", [](auto& s) { s.TITLE = "a\nAUTHOR=b"; }, ""},
      {"Ctrl-Z ends the file", "TITLE=a\x1A\r\nAUTHOR=b\r\n", [](auto& s) { s.TITLE = "a"; }, ""},
      {"last line without a line end", "TITLE=a\r\nAUTHOR=b", [](auto& s) { s.TITLE = "a"; s.AUTHOR = "b"; }, ""},
      {"only NOTEPATH", "NOTEPATH=calendars\\\r\n", [](auto& s) { s.NOTEPATH = "calendars\\"; }, ""},
      {"repeated NOTEPATH", "NOTEPATH=\r\nNOTEPATH=calendars\\\r\n", [](auto& s) { s.NOTEPATH = "calendars\\"; },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // TITLE and PURGEYEAR get values that differ from the built-in ones, so a load that did not
    // reset them would fail every case.
    Settings = TCalendarSettings{};
    Settings.TITLE = "left over";
    Settings.PURGEYEAR = 1234;
    // Worked values behind the low-bits cases: 70000 − 65536 = 4464, −1 keeps 65535 in 16 bits and
    // 255 in 8 bits, −2147483648 is 0x80000000 whose low 16 bits are 0, and 263 − 256 = 7.
    TCalendarSettings expected = BuiltIn();
    c.expect(expected);
    // The message and the values are both checked, so a load that throws still must have kept the
    // lines before the bad one.
    EXPECT_EQ(Load(c.file), c.error);
    EXPECT_EQ(Settings, expected);
  }
}

// Unlike other keys, these two are not reset to built-in values when a load starts; they keep what
// the last file gave them.
TEST_F(SettingsTest, NotepathAndAllowlinkKeepTheirValues) {
  // Right after start both are empty: a file without them leaves an empty text and false.
  EXPECT_EQ(Load("TITLE=x\r\n"), "");
  EXPECT_EQ(Settings.NOTEPATH.str(), "");
  EXPECT_FALSE(Settings.ALLOWLINK);

  // After a calendar that set them, they carry over.
  EXPECT_EQ(Load("NOTEPATH=calendars\\\r\nALLOWLINK=TRUE\r\nTITLE=first\r\n"), "");
  // The second file names neither key, yet both values from the first file remain.
  EXPECT_EQ(Load("TITLE=second\r\n"), "");
  EXPECT_EQ(Settings.NOTEPATH.str(), "calendars\\");
  EXPECT_TRUE(Settings.ALLOWLINK);
  EXPECT_EQ(Settings.TITLE.str(), "second");

  // Only the exact text TRUE sets a switch, so "yes" reads as false.
  EXPECT_EQ(Load("ALLOWLINK=yes\r\n"), "");
  EXPECT_FALSE(Settings.ALLOWLINK);
}

// The values are reset before the file is opened, so a missing file still leaves built-in values,
// while NOTEPATH keeps its carried value.
TEST_F(SettingsTest, MissingFileEndsTheLoadWithBuiltInValues) {
  Settings.TITLE = "left over";
  Settings.NOTEPATH = "calendars\\";
  CfgFile = "calendars\\missing.cfg";
  EXPECT_EQ(LoadMessage(), "File not found");
  TCalendarSettings expected = BuiltIn();
  expected.NOTEPATH = "calendars\\";
  EXPECT_EQ(Settings, expected);

  // A missing folder gives a different message than a missing file in an existing folder.
  CfgFile = "nofolder\\test.cfg";
  EXPECT_EQ(LoadMessage(), "Invalid filename");
}

TEST_F(SettingsTest, FirstStartWritesTheDefaultFileAndReadsItBack) {
  // Mode 0 writes the default set that a first start writes, whatever Settings holds.
  SaveConfig(0);
  const std::string written = ReadBytes(Path("calendars/test.cfg"));
  EXPECT_EQ(written, DefaultFile());
  const std::vector<std::string> lines = SplitCrLf(written);
  // 61 lines are the 60 keys plus a second NOTEPATH line; everything after the first line must
  // equal the lines DefaultSetLines gives.
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(DefaultSetLines(), std::vector<std::string>(lines.begin() + 1, lines.end()));

  LoadConfig();
  // Reading the default file changes these fields from the built-in values; COLUMNWIDTH and
  // ROWHEIGHT become false because their lines are empty.
  TCalendarSettings expected = BuiltIn();
  expected.NOTEPATH = "calendars\\";
  expected.ALLOWLINK = true;
  expected.COLUMNWIDTH = false;
  expected.ROWHEIGHT = false;
  expected.FTPPORT = "21";
  expected.SELECTEDSTARTMONTH = 1;
  expected.SELECTEDSTARTYEAR = 1;
  expected.HTMLPATH = ProgramDir;
  EXPECT_EQ(Settings, expected);

  // Saved again as read: only the first NOTEPATH line and the two empty switches change.
  SaveConfig(1);
  std::string again = DefaultFile();
  // 11 bytes are "NOTEPATH=\r\n", the empty first line of the default file, which a save of
  // current settings fills with the carried NOTEPATH.
  again.replace(0, 11, "NOTEPATH=calendars\\\r\n");
  // 14 is the length of "COLUMNWIDTH=\r\n" and 12 below that of "ROWHEIGHT=\r\n"; a saved false
  // switch is written as FALSE rather than empty.
  again.replace(again.find("COLUMNWIDTH=\r\n"), 14, "COLUMNWIDTH=FALSE\r\n");
  again.replace(again.find("ROWHEIGHT=\r\n"), 12, "ROWHEIGHT=FALSE\r\n");
  EXPECT_EQ(ReadBytes(Path("calendars/test.cfg")), again);
  LoadConfig();
  EXPECT_EQ(Settings, expected);
}

TEST_F(SettingsTest, DefaultSetWritesTheProgramFolderWhole) {
  // 202 bytes, longer than the 128 the HTMLPATH field holds when read back.
  ProgramDir = "/" + std::string(200, 'p') + "/";
  SaveConfig(0);
  // The default set writes the program folder in full rather than cut to the field width.
  EXPECT_NE(ReadBytes(Path("calendars/test.cfg")).find("\r\nHTMLPATH=" + ProgramDir + "\r\n"), std::string::npos);
  LoadConfig();
  // Reading cuts it to the 128 bytes of the field.
  EXPECT_EQ(Settings.HTMLPATH.str(), ProgramDir.substr(0, 128));
}

TEST_F(SettingsTest, SaveOfCurrentSettingsReadsBackTheSame) {
  // A value other than the built-in one in every field but FTPPASSWORD.
  TCalendarSettings& s = Settings;
  s.NOTEPATH = "calendars\\";
  // 65535 and 255 below are the largest values the 16-bit numbers and 8-bit choices keep.
  s.PURGEYEAR = 65535; s.PURGEMONTH = 12; s.PURGEDAY = 31; s.HTMLPATH = "/srv/www/cal/";
  s.STARTYEAR = 2; s.STARTWEEK = 255; s.SELECTEDSTARTMONTH = 7; s.SELECTEDSTARTYEAR = 2031; s.HTMLFILENAME = 2;
  s.FILEEXTENSION = ".htm"; s.ADDYEAR = true; s.ALLOWLINK = true; s.FTPHOST = "ftp.example.org";
  s.FTPPORT = "2121"; s.FTPREMOTEDIR = "cal/"; s.FTPUSER = "anna"; s.LANGUAGESELECTED = "Deutsch";
  s.LANGUAGEOPTIONS = 2; s.AUTHOR = "A. Author"; s.DESCRIPTION = "Dates = fun"; s.REPLYTO = "me@example.org";
  s.TITLE = " My <b>days</b> "; s.KEYWORDS = ",one,two"; s.ADDMONTHTOTITLE = false; s.ALIGNDATE = 1;
  s.ALIGNTABLE = 2; s.BACKGROUNDIMAGE = "bg.gif"; s.BORDER = "0"; s.COLUMNWIDTH = false; s.LASTUPDATE = false;
  s.DISPLAYWEBPAGETITLE = true; s.FONTFACE = "Arial, Helvetica"; s.HEADINGTAGYEAR = "H2"; s.HEADINGTAGMONTH = "B";
  s.HEADINGTAGDAY = ""; s.MONTHLABEL = 0; s.MONTHLINKS = 0; s.NOTEDIVIDER = "<HR>"; s.ROWHEIGHT = true;
  s.STYLESHEET = "/style.css"; s.USEBORDERCOLOR = true; s.YEARLABEL = 2; s.WIDTH = "80";
  s.COLORMAINBG = "000001"; s.COLORMAINFG = "000002"; s.COLORMONTHNAMEBG = "000003"; s.COLORMONTHNAMEFG = "000004";
  s.COLORDAYNAMEBG = "000005"; s.COLORDAYNAMEFG = "000006"; s.COLORBLANKCELLBG = "000007";
  s.COLORDATESBG = "000008"; s.COLORDATESFG = "000009"; s.COLORNOTESBG = "00000A"; s.COLORNOTESFG = "00000B";
  s.COLORBORDER = "00000C"; s.HTMLOPTION = 1; s.HEADERFILE = "head.html"; s.FOOTERFILE = "foot.html";
  const TCalendarSettings saved = Settings;

  // Into another file than CfgFile, which stays bound.
  SaveConfig(1, "calendars\\other.cfg");
  // A save into another target does not rebind CfgFile or change Settings.
  EXPECT_EQ(CfgFile, "calendars\\test.cfg");
  EXPECT_EQ(Settings, saved);
  const std::vector<std::string> lines = SplitCrLf(ReadBytes(Path("calendars/other.cfg")));
  ASSERT_EQ(lines.size(), 61u);
  // Both NOTEPATH lines hold the carried value here; lines[20] and lines[52] are LANGUAGEOPTIONS
  // and TITLE, each key sitting one line after its place in the key list.
  EXPECT_EQ(lines[0], "NOTEPATH=calendars\\");
  EXPECT_EQ(lines[1], "NOTEPATH=calendars\\");
  EXPECT_EQ(lines[20], "LANGUAGEOPTIONS=2");
  EXPECT_EQ(lines[52], "TITLE= My <b>days</b> ");
  EXPECT_EQ(Keys(lines), Keys(SplitCrLf(DefaultFile()))) << "both sets write the same keys in the same order";

  Settings = TCalendarSettings{};
  Settings.ALLOWLINK = false;
  // Reading the other file back through CfgFile must give every saved field, blanks and '=' in
  // values included.
  CfgFile = "calendars\\other.cfg";
  LoadConfig();
  EXPECT_EQ(Settings, saved);
}

// Every key in file order with its width (texts) or its kind, written out
// here from the table of keys: a field of the wrong width or the wrong number
// type, or a key out of place, changes the line it is written back as.
TEST_F(SettingsTest, EveryKeyKeepsItsWidthOrKind) {
  // A positive width marks a text field and its width; the negative values only tag the other
  // kinds.
  enum : int { Choice = -1, Number = -2, Switch = -3 };
  const struct {
    const char* key;
    int width;
  } keys[] = {
      {"NOTEPATH", 128}, {"PURGEYEAR", Number}, {"PURGEMONTH", Number}, {"PURGEDAY", Number},
      {"HTMLPATH", 128}, {"STARTYEAR", Choice}, {"HTMLFILENAME", Choice}, {"FILEEXTENSION", 5},
      {"STARTWEEK", Choice}, {"ADDYEAR", Switch}, {"ALLOWLINK", Switch}, {"SELECTEDSTARTMONTH", Number},
      {"SELECTEDSTARTYEAR", Number}, {"FTPUSER", 128}, {"FTPHOST", 128}, {"FTPPORT", 5},
      {"FTPPASSWORD", 128}, {"FTPREMOTEDIR", 128}, {"LANGUAGESELECTED", 30}, {"LANGUAGEOPTIONS", Choice},
      {"ALIGNTABLE", Choice}, {"ALIGNDATE", Choice}, {"MONTHLINKS", Choice}, {"COLUMNWIDTH", Switch},
      {"ROWHEIGHT", Switch}, {"YEARLABEL", Choice}, {"MONTHLABEL", Choice}, {"HEADINGTAGYEAR", 5},
      {"HEADINGTAGMONTH", 5}, {"HEADINGTAGDAY", 5}, {"STYLESHEET", 128}, {"BORDER", 2},
      {"WIDTH", 3}, {"BACKGROUNDIMAGE", 128}, {"FONTFACE", 35}, {"DISPLAYWEBPAGETITLE", Switch},
      {"LASTUPDATE", Switch}, {"USEBORDERCOLOR", Switch}, {"NOTEDIVIDER", 8}, {"COLORMAINBG", 6},
      {"COLORMAINFG", 6}, {"COLORMONTHNAMEBG", 6}, {"COLORMONTHNAMEFG", 6}, {"COLORDAYNAMEBG", 6},
      {"COLORDAYNAMEFG", 6}, {"COLORBLANKCELLBG", 6}, {"COLORDATESBG", 6}, {"COLORDATESFG", 6},
      {"COLORNOTESBG", 6}, {"COLORNOTESFG", 6}, {"COLORBORDER", 6}, {"TITLE", 128},
      {"DESCRIPTION", 128}, {"REPLYTO", 128}, {"AUTHOR", 128}, {"ADDMONTHTOTITLE", Switch},
      {"KEYWORDS", 255}, {"HTMLOPTION", Choice}, {"FOOTERFILE", 128}, {"HEADERFILE", 128},
  };
  // 60 keys, and the file written back has 61 lines because NOTEPATH is written twice.
  static_assert(std::size(keys) == 60);
  std::string text300;
  while (text300.size() < 300) text300 += "0123456789abcdefghijklmnopqrstuvwxyz";
  text300.resize(300);

  // 70000 keeps 112 in 8 bits and 4464 in 16 bits.
  std::string file;
  for (const auto& k : keys) {
    // Switches get TRUE; both number kinds get 70000, which 8 bits keep as 112 (70000 − 273 × 256)
    // and 16 bits as 4464.
    const std::string value = k.width > 0 ? text300 : k.width == Switch ? "TRUE" : "70000";
    file += std::string(k.key) + "=" + value + "\r\n";
  }
  ASSERT_EQ(Load(file), "");
  // A password written in the file is read like any other text, cut to its 128 bytes.
  EXPECT_EQ(Settings.FTPPASSWORD.str(), text300.substr(0, 128));
  Settings.FTPPASSWORD = "";  // the password goes to the credential store, not into this file

  SaveConfig(1, "calendars\\out.cfg");
  const std::vector<std::string> lines = SplitCrLf(ReadBytes(Path("calendars/out.cfg")));
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[0], "NOTEPATH=" + text300.substr(0, 128));
  EXPECT_EQ(lines[1], "NOTEPATH=calendars\\");
  // Key i sits on line i + 1 because of the extra NOTEPATH line; the FTPPASSWORD line stays empty
  // since the password is not written into the file.
  for (std::size_t i = 1; i < std::size(keys); ++i) {
    const auto& k = keys[i];
    SCOPED_TRACE(k.key);
    std::string value = k.width == Choice ? "112" : k.width == Number ? "4464" : k.width == Switch ? "TRUE" : "";
    if (k.width > 0 && std::string_view(k.key) != "FTPPASSWORD") value = text300.substr(0, static_cast<std::size_t>(k.width));
    EXPECT_EQ(lines[i + 1], std::string(k.key) + "=" + value);
  }
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFile) {
  WriteBytes(Path("calendars/test.cfg"), "TITLE=old\r\n");
  struct {
    const char* name;
    std::function<void()> prepare;
    std::string target;
    const char* message;
  } cases[] = {
      {"read-only file", [&] { ::chmod(Path("calendars/test.cfg").c_str(), 0444); }, "calendars\\test.cfg",
       "File access denied"},
      {"missing folder", [] {}, "nofolder\\test.cfg", "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    // Both modes must fail with the same message and leave the old bytes untouched.
    for (int mode : {0, 1}) {
      EXPECT_EQ(SaveMessage(mode, c.target), c.message);
      EXPECT_EQ(ReadBytes(Path("calendars/test.cfg")), "TITLE=old\r\n");
    }
  }
  ::chmod(Path("calendars/test.cfg").c_str(), 0644);

  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    std::string message;
    {
      // The limit lives only inside these braces, so reading the old file back below is not
      // limited.
      TFileSizeLimit limit(512);  // the settings file is about 1 KB
      message = SaveMessage(mode, CfgFile);
    }
    // A write cut short by the size limit is reported as "Disk full".
    EXPECT_EQ(message, "Disk full");
    EXPECT_EQ(ReadBytes(Path("calendars/test.cfg")), "TITLE=old\r\n");
    std::vector<std::string> names;
    // Only the settings file may remain in the folder after the failed write.
    for (const auto& entry : std::filesystem::directory_iterator(Path("calendars"))) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"test.cfg"}) << "no temporary file is left";
  }
}

// A CR in a value would end its line, so the rest would come back as a key
// of its own; a Ctrl-Z would end the file. Both are written as blanks; a
// lone LF, which the reader keeps inside a value, stays.
TEST_F(SettingsTest, ControlBytesInAValueCannotEndItsLineOrTheFile) {
  const struct {
    std::string title;
    std::string readBack;
  } cases[] = {
      {"Cal\rHTMLPATH=/etc/", "Cal HTMLPATH=/etc/"},
      {"Cal\x1a", "Cal "},
      {"Cal\nendar", "Cal\nendar"},
      {"Cal\r\nWIDTH=1", "Cal \nWIDTH=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readBack);
    // Loading an empty file resets every field to its built-in value, WIDTH 100 included, before
    // each case.
    ASSERT_EQ(Load(""), "");
    // HTMLPATH and AUTHOR are set so that a line split out of the title would show up as a changed
    // value.
    Settings.HTMLPATH = "/pages/";
    Settings.TITLE = c.title;
    Settings.AUTHOR = "after the title";
    ASSERT_EQ(SaveMessage(1, CfgFile), "");
    ASSERT_EQ(LoadMessage(), "");
    EXPECT_EQ(Settings.TITLE.str(), c.readBack);
    EXPECT_EQ(Settings.HTMLPATH.str(), "/pages/");
    // WIDTH keeps 100 because "WIDTH=1" stays inside the title instead of becoming a line of its
    // own.
    EXPECT_EQ(Settings.WIDTH.str(), "100");
    EXPECT_EQ(Settings.AUTHOR.str(), "after the title");
  }
}

// A load that stops at a bad number still leaves the password in the store
// for its read, so the next save does not remove it from there.
TEST_F(SettingsTest, ALoadEndedByABadNumberStillHasThePassword) {
  StorePassword(Path("calendars/test.cfg"), "club-secret");
  // The load ends at STARTYEAR, before TITLE, yet the password entry for the file is still marked
  // as pending in the store.
  EXPECT_EQ(Load("STARTYEAR=first\r\nTITLE=Club\r\n"), "'first' is not a valid integer value");
  EXPECT_TRUE(PasswordInStore());
  // ReadPassword returns "" and puts the stored password into Settings.
  EXPECT_EQ(ReadPassword(), "");
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "club-secret");
  // Removed so the second half starts without an entry in the store.
  RemovePassword(Path("calendars/test.cfg"));

  // A password still written in the file after the bad line is taken too,
  // and nothing else after it.
  EXPECT_EQ(Load("STARTYEAR=first\r\nFTPPASSWORD=old secret\r\nTITLE=Club\r\n"), "'first' is not a valid integer value");
  // The FTPPASSWORD line after the bad line is still taken and replaces the pending read, while
  // TITLE keeps its built-in value.
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "old secret");
  EXPECT_FALSE(PasswordInStore());
  EXPECT_EQ(Settings.TITLE.str(), "Calendar");
}

// A settings file that is a symbolic link (kept in step elsewhere) stays a
// link: the save rewrites the file it points to.
TEST_F(SettingsTest, ASaveThroughALinkRewritesTheLinkedFile) {
  std::filesystem::create_directory(Path("elsewhere"));
  WriteBytes(Path("elsewhere/test.cfg"), "TITLE=Linked\r\n");
  // The settings file in calendars is made a link to a file in another folder.
  std::filesystem::create_symlink(Path("elsewhere/test.cfg"), Path("calendars/test.cfg"));
  ASSERT_EQ(LoadMessage(), "");
  Settings.AUTHOR = "Someone";
  ASSERT_EQ(SaveMessage(1, CfgFile), "");
  // The save must not replace the link with a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(Path("calendars/test.cfg")));
  const std::string saved = ReadBytes(Path("elsewhere/test.cfg"));
  // Lines that were read through the link and the new AUTHOR are both in the linked file.
  EXPECT_NE(saved.find("\r\nTITLE=Linked\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nAUTHOR=Someone\r\n"), std::string::npos);
  // Only the linked file is in that folder, so the save leaves no other file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("elsewhere")), {}), 1);
}

}  // namespace
