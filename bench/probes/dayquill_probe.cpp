// Dayquill as it starts for a user (its own entry, its libraries), quitting
// after the first frame that the main window paints once all five windows
// exist and the default calendar is loaded.
#include "bench/probes/firstframe.h"
#include "desktop/formmain.h"
#include "desktop/startup.h"

namespace {

// Runs inside the application object's constructor, before any start-up step.
void WatchFirstFrame() {
  new probe::TFirstFrame([]() -> QWidget* { return FormMain; }, [] { return FormAbout.Created(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstFrame)

int main(int argc, char** argv) { return DayquillMain(argc, argv); }
