// The settings file of a calendar: one table of its keys drives reader and writer.
#include "data/settings.h"

#include "data/hooks.h"
#include "data/keptfiles.h"
#include "data/state.h"
#include "platform/credentials.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

namespace {

// How a value of the file becomes a field and a field a value of the file,
// by the field's type: texts are cut to their width, choices take the low
// 8 bits and numbers the low 16 bits, switches are true only for "TRUE".
template <typename TField>
struct TFieldKind;

template <std::size_t N>
struct TFieldKind<TFixedText<N>> {
  static void Apply(TFixedText<N>& field, std::string_view value) { field = value; }
  static std::string Format(const TFixedText<N>& field) { return field.str(); }
};

template <>
struct TFieldKind<uint8_t> {
  static void Apply(uint8_t& field, std::string_view value) {
    field = static_cast<uint8_t>(static_cast<uint32_t>(StrToInt(value)) & 0xFFu);
  }
  static std::string Format(uint8_t field) { return IntToStr(field); }
};

template <>
struct TFieldKind<uint16_t> {
  static void Apply(uint16_t& field, std::string_view value) {
    field = static_cast<uint16_t>(static_cast<uint32_t>(StrToInt(value)) & 0xFFFFu);
  }
  static std::string Format(uint16_t field) { return IntToStr(field); }
};

template <>
struct TFieldKind<bool> {
  static void Apply(bool& field, std::string_view value) { field = value == "TRUE"; }
  static std::string Format(bool field) { return field ? "TRUE" : "FALSE"; }
};

struct TSettingKey {
  std::string_view Key;
  // The value LoadConfig starts from, as the file would say it; nullptr: the
  // field is left as it was.
  const char* BuiltIn;
  // The value of the default set's line; nullptr: ProgramDir.
  const char* DefaultSet;
  // Written with the default set's value in both modes (the second NOTEPATH
  // line, and FTPPASSWORD, whose password lives in the credential store).
  bool AlwaysDefault;
  void (*Apply)(TCalendarSettings&, std::string_view value);
  std::string (*Format)(const TCalendarSettings&);
};

template <auto Member>
constexpr TSettingKey Entry(std::string_view key, const char* builtIn, const char* defaultSet,
                            bool alwaysDefault = false) {
  using TField = std::remove_cvref_t<decltype(std::declval<TCalendarSettings&>().*Member)>;
  return {key,
          builtIn,
          defaultSet,
          alwaysDefault,
          [](TCalendarSettings& s, std::string_view value) { TFieldKind<TField>::Apply(s.*Member, value); },
          [](const TCalendarSettings& s) { return TFieldKind<TField>::Format(s.*Member); }};
}

// Each key is the name of its field.
#define KEY(name, ...) Entry<&TCalendarSettings::name>(#name, __VA_ARGS__)

// The keys in the order the file holds them.
constexpr std::array SettingKeys = {
    KEY(NOTEPATH, nullptr, "calendars\\", true),
    KEY(PURGEYEAR, "2000", "2000"),
    KEY(PURGEMONTH, "1", "1"),
    KEY(PURGEDAY, "1", "1"),
    KEY(HTMLPATH, "\\", nullptr),
    KEY(STARTYEAR, "0", "0"),
    KEY(HTMLFILENAME, "0", "0"),
    KEY(FILEEXTENSION, ".html", ".html"),
    KEY(STARTWEEK, "0", "0"),
    KEY(ADDYEAR, "FALSE", "FALSE"),
    KEY(ALLOWLINK, nullptr, "TRUE"),
    KEY(SELECTEDSTARTMONTH, "0", "1"),
    KEY(SELECTEDSTARTYEAR, "0", "1"),
    KEY(FTPUSER, "", ""),
    KEY(FTPHOST, "", ""),
    KEY(FTPPORT, "", "21"),
    KEY(FTPPASSWORD, "", "", true),
    KEY(FTPREMOTEDIR, "", ""),
    KEY(LANGUAGESELECTED, "English", "English"),
    KEY(LANGUAGEOPTIONS, "0", "0"),
    KEY(ALIGNTABLE, "1", "1"),
    KEY(ALIGNDATE, "0", "0"),
    KEY(MONTHLINKS, "3", "3"),
    KEY(COLUMNWIDTH, "TRUE", ""),
    KEY(ROWHEIGHT, "FALSE", ""),
    KEY(YEARLABEL, "1", "1"),
    KEY(MONTHLABEL, "1", "1"),
    KEY(HEADINGTAGYEAR, "H1", "H1"),
    KEY(HEADINGTAGMONTH, "H3", "H3"),
    KEY(HEADINGTAGDAY, "H4", "H4"),
    KEY(STYLESHEET, "", ""),
    KEY(BORDER, "5", "5"),
    KEY(WIDTH, "100", "100"),
    KEY(BACKGROUNDIMAGE, "", ""),
    KEY(FONTFACE, "Verdana", "Verdana"),
    KEY(DISPLAYWEBPAGETITLE, "FALSE", "FALSE"),
    KEY(LASTUPDATE, "TRUE", "TRUE"),
    KEY(USEBORDERCOLOR, "FALSE", "FALSE"),
    KEY(NOTEDIVIDER, "<BR><BR>", "<BR><BR>"),
    KEY(COLORMAINBG, "FFFFFF", "FFFFFF"),
    KEY(COLORMAINFG, "000000", "000000"),
    KEY(COLORMONTHNAMEBG, "FFFFFF", "FFFFFF"),
    KEY(COLORMONTHNAMEFG, "000000", "000000"),
    KEY(COLORDAYNAMEBG, "FFFFFF", "FFFFFF"),
    KEY(COLORDAYNAMEFG, "000000", "000000"),
    KEY(COLORBLANKCELLBG, "FFFFFF", "FFFFFF"),
    KEY(COLORDATESBG, "FFFFFF", "FFFFFF"),
    KEY(COLORDATESFG, "000000", "000000"),
    KEY(COLORNOTESBG, "FFFFFF", "FFFFFF"),
    KEY(COLORNOTESFG, "000000", "000000"),
    KEY(COLORBORDER, "C0C0C0", "C0C0C0"),
    KEY(TITLE, "Calendar", "Calendar"),
    KEY(DESCRIPTION, "", ""),
    KEY(REPLYTO, "webmaster", "webmaster"),
    KEY(AUTHOR, "Arnvik", "Arnvik"),
    KEY(ADDMONTHTOTITLE, "TRUE", "TRUE"),
    KEY(KEYWORDS, "", ""),
    KEY(HTMLOPTION, "0", "0"),
    KEY(FOOTERFILE, "", ""),
    KEY(HEADERFILE, "", ""),
};
static_assert(SettingKeys.size() == 60);

#undef KEY

// Only a to z change: the keys are matched without regard to their case.
std::string UpperKey(std::string_view key) {
  std::string result(key);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

void ApplyLine(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;  // an empty key matches none
  const std::string key = UpperKey(line.substr(0, eq));
  const auto entry = std::find_if(SettingKeys.begin(), SettingKeys.end(),
                                  [&](const TSettingKey& k) { return k.Key == key; });
  if (entry != SettingKeys.end()) entry->Apply(Settings, line.substr(eq + 1));
}

// The settings file (an operating-system path) whose password LoadConfig left
// in the credential store; it is there, unread, while FTPPASSWORD is empty.
std::string PasswordPending;
bool UnavailableTold = false;

// A file that holds no password leaves it in the store.
void LeavePasswordInStore(const std::string& osPath) {
  if (Settings.FTPPASSWORD.empty()) PasswordPending = osPath;
}

// A CR or Ctrl-Z in a value would end its line or the file when read back.
std::string Line(const TSettingKey& entry, std::string_view value) {
  std::string line(entry.Key);
  line += '=';
  line += WithoutLineBreaks(value);
  return line;
}

}  // namespace

bool IsPasswordLine(std::string_view line) {
  const std::size_t eq = line.find('=');
  return eq != std::string_view::npos && UpperKey(line.substr(0, eq)) == "FTPPASSWORD";
}

std::vector<std::string> DefaultSetLines() {
  std::vector<std::string> lines;
  lines.reserve(SettingKeys.size());
  for (const TSettingKey& entry : SettingKeys) {
    // ProgramDir is written whole; reading it back cuts it to HTMLPATH's width.
    lines.push_back(Line(entry, entry.DefaultSet ? std::string_view(entry.DefaultSet) : ProgramDir));
  }
  return lines;
}

void LoadConfig() {
  for (const TSettingKey& entry : SettingKeys) {
    if (entry.BuiltIn) entry.Apply(Settings, entry.BuiltIn);
  }
  PasswordPending.clear();
  const std::string osPath = OsPath(CfgFile);
  // A file read only in part leaves its password where it is: in the store,
  // or still written in a later line (a file from before the credential
  // store). Without it, the next save would remove it from both. A file that
  // could not be opened holds no password of its own.
  LoadTableFile(osPath, [&osPath](TTextReader& file) {
    std::string line;
    try {
      while (file.ReadLine(line)) ApplyLine(line);
    } catch (const EConvertError&) {
      // The load ends at the line whose value is no number, and the file reads
      // on for a later password line; a read error there ends the load instead.
      LeavePasswordInStore(osPath);
      while (file.ReadLine(line)) {
        if (IsPasswordLine(line)) ApplyLine(line);
      }
      throw;
    } catch (...) {
      LeavePasswordInStore(osPath);
      throw;
    }
    // A file written before passwords moved to the credential store still
    // holds its password; the next mode-1 save moves it there.
    LeavePasswordInStore(osPath);
    return true;
  });
}

bool PasswordInStore() { return !PasswordPending.empty() && Settings.FTPPASSWORD.empty(); }

std::string ReadPassword() {
  if (!PasswordInStore()) return {};
  const TPasswordLookup lookup = LookupPassword(PasswordPending);
  if (lookup.Unavailable.empty()) {
    SetPassword(lookup.Password);
    return {};
  }
  if (Settings.FTPUSER.empty() || Settings.FTPHOST.empty()) return {};
  return lookup.Unavailable;
}

void SetPassword(std::string_view password) {
  Settings.FTPPASSWORD = password;
  PasswordPending.clear();
}

void TellPasswordUnavailable(const std::string& why) {
  if (why.empty() || UnavailableTold) return;
  UnavailableTold = true;
  ShowMessage(why);
}

void ForgetPendingPassword() {
  PasswordPending.clear();
  UnavailableTold = false;
}

void SaveConfig(int Mode) { SaveConfig(Mode, CfgFile); }

void SaveConfig(int Mode, const std::string& target) {
  const std::string osPath = OsPath(target);
  const bool unreadHere = PasswordInStore() && ResolvedPath(osPath) == ResolvedPath(PasswordPending);
  if (Mode == 1 && !unreadHere) TellPasswordUnavailable(ReadPassword());
  RewriteLoadedFile(osPath, [Mode](TTextWriter& file) {
    file.WriteLine(Line(SettingKeys.front(), Settings.NOTEPATH.str()));
    if (Mode == 0) {
      for (const std::string& line : DefaultSetLines()) file.WriteLine(line);
    } else {
      for (const TSettingKey& entry : SettingKeys) {
        file.WriteLine(Line(entry, entry.AlwaysDefault ? entry.DefaultSet : entry.Format(Settings)));
      }
    }
  }, [&](const std::string& kept) {
    // Only once the new file stands: a failed save leaves the old file and its password.
    if (Mode == 0) {
      RemovePassword(osPath);
    } else if (!unreadHere) {
      StorePassword(osPath, Settings.FTPPASSWORD);
    }
    // The password is in the store now (the default set has none), so a copy
    // of the old file need not hold it.
    if (!kept.empty()) BlankKeptSecrets(kept, IsPasswordLine);
  });
}
