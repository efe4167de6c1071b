// The configuration window: its frame and the set-up that start-up needs.
#include "desktop/formcfg.h"

#include "data/snippets.h"
#include "widgets/dialogs.h"

// Until the window has its Ok and Cancel, its close box is the way out.
TFormCfg::TFormCfg() : QWidget(nullptr, Qt::Window) {
  FormCreate();
}

void TFormCfg::FormCreate() {
  setWindowTitle("Configuration");
  resize(512, 460);
  // The shared snippets are the page writer's from the start, whether or not
  // this window is ever opened.
  RunHandler([] { LoadSnippetFiles(""); });
  hide();
}
