// What the data layer asks of the windows, through hooks the windows install.
#pragma once

#include "data/language.h"

#include <functional>
#include <string>

// The plain message box for the few messages data functions show themselves
// ("Maximum entries exceeded. Purge old entries."). Tests read them here.
extern std::function<void(const std::string&)> ShowMessageHook;
void ShowMessage(const std::string& text);

// The name of the calendar in use: the text of the main window's selector.
extern std::function<std::string()> CalendarNameHook;
std::string CalendarInUse();

// Told each time a language file sets a caption or hint of a main button.
extern std::function<void(TMainButton button)> ButtonTextObserver;

// Told each time LoadRecurring has filled RecurringEntries, also in part before
// a failure, so that a window showing them shows what was loaded.
extern std::function<void()> RecurringLoadObserver;
