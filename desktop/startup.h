// Dayquill's start-up: the preparation before any window, the five windows
// and the program entry.
#pragma once

#include "desktop/deferredwindow.h"

#include <functional>
#include <string>

class TFormAbout;
class TFormAddNote;
class TFormCfg;
class TFormPurge;

// The windows besides the main window (desktop/formmain.h), created once at
// start-up in this order after it and hidden until shown.
extern TFormHandle<TFormCfg> FormCfg;
extern TFormHandle<TFormAddNote> FormAddNote;
extern TFormHandle<TFormPurge> FormPurge;
extern TFormHandle<TFormAbout> FormAbout;

// The running program's full path; tests set another.
extern std::function<std::string()> ExecutablePath;
// The path up to and including its last separator.
std::string ProgramDirFromExecutable(const std::string& executablePath);

// Before any window: MonthOrder, Today from the system date, the calendars
// folder in the working folder, the default calendar's bindings. False when
// the calendars folder could not be created (the fatal box has been shown):
// the program must end.
[[nodiscard]] bool InitializeMainUnit();

// The application title, then the five windows in their order: main window,
// configuration window, note editor, purge window, about box.
void CreateWindows();
// Destroys the five windows (the end of the program, and tests).
void DestroyWindows();

// The program: ProgramDir made the working folder, InitializeMainUnit, the
// windows, the message loop. Returns the exit code.
int DayquillMain(int argc, char** argv);
