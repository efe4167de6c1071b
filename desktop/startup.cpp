// Dayquill's start-up.
#include "desktop/startup.h"

#include "data/state.h"
#include "desktop/formabout.h"
#include "desktop/formaddnote.h"
#include "desktop/formcfg.h"
#include "desktop/formmain.h"
#include "desktop/formpurge.h"
#include "pages/state.h"
#include "platform/paths.h"
#include "widgets/dialogs.h"
#include "widgets/latin1.h"
#include "widgets/monthgrid.h"

#include <QApplication>
#include <QDate>

#include <filesystem>
#include <system_error>

// The three handles are filled by CreateWindows and emptied by DestroyWindows; FormMain is not
// held here but set and cleared by the main window itself.
TFormHandle<TFormCfg> FormCfg;
TFormHandle<TFormAddNote> FormAddNote;
TFormHandle<TFormPurge> FormPurge;
TFormHandle<TFormAbout> FormAbout;

// Held as a function so another path can be put in its place; by default it is Qt's path of the
// running executable, converted with PathFromQt.
std::function<std::string()> ExecutablePath = [] { return PathFromQt(QCoreApplication::applicationFilePath()); };

std::string ProgramDirFromExecutable(const std::string& executablePath) {
  // The search starts at the next-to-last character, so a path ending in its
  // separator keeps the folder before it.
  if (executablePath.size() < 2) return std::string();
  const std::size_t last = executablePath.find_last_of(PathDelim, executablePath.size() - 2);
  return last == std::string::npos ? std::string() : executablePath.substr(0, last + 1);
}

bool InitializeMainUnit() {
  // MonthOrder starts in calendar order, months 1 to 12.
  for (int k = 0; k < 12; ++k) MonthOrder[static_cast<std::size_t>(k)] = k + 1;

  const QDate today = QDate::currentDate();
  // TDate takes month, day and year in that order.
  Today = TDate{today.month(), today.day(), today.year()};

  std::error_code ec;
  // The path is relative, so this is the calendars folder in the working folder, which
  // DayquillMain has already made ProgramDir. The error_code forms keep both calls from throwing;
  // an exists that fails counts as false, so creation is still tried.
  if (!std::filesystem::exists("calendars", ec)) {
    if (!std::filesystem::create_directory("calendars", ec)) {
      ShowWarningBox("FATAL ERROR: Cannot create calendars directory.");
      return false;
    }
  }

  // Both paths are relative and name files inside the calendars folder made above.
  NotesFile = "calendars\\default calendar";
  CfgFile = "calendars\\default calendar.cfg";
  return true;
}

void CreateWindows() {
  SetApplicationTitle("Quillmont");
  // The note editor's date function reads FormMain's Calendar1 at each call, so FormMain must
  // exist whenever it is called.
  new TFormMain;  // sets FormMain
  FormCfg = new TFormCfg;
  FormAddNote = new TFormAddNote(FormMain, [] {
    return TDate{FormMain->Calendar1->Month(), FormMain->Calendar1->Day(), FormMain->Calendar1->Year()};
  });
  // The purge window and the about box get FormMain as the main window they disable while shown.
  FormPurge = new TFormPurge(FormMain);
  FormAbout = new TFormAbout(FormMain);
}

// Destroyed in the reverse of creation, the main window last, since the other windows were given
// it as their main window.
void DestroyWindows() {
  FormAbout.Destroy();
  FormPurge.Destroy();
  FormAddNote.Destroy();
  FormCfg.Destroy();
  delete FormMain;  // clears FormMain
}

int DayquillMain(int argc, char** argv) {
  QApplication application(argc, argv);
  // Desktop launchers start programs elsewhere; every relative path is the program folder's.
  ProgramDir = ProgramDirFromExecutable(ExecutablePath());
  // When making ProgramDir the working folder fails, the program ends with code 1 before any
  // window is made.
  if (!RunHandler([] { std::filesystem::current_path(OsPath(ProgramDir)); })) return 1;
  if (!InitializeMainUnit()) return 1;
  CreateWindows();
  const int exitCode = QApplication::exec();
  // The windows are destroyed after the message loop ends, while the QApplication still exists.
  DestroyWindows();
  return exitCode;
}
