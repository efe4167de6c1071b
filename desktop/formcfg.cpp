// The configuration window.
#include "desktop/formcfg.h"

#include "data/snippets.h"
#include "widgets/dialogs.h"

#include <QCloseEvent>

TFormCfg::TFormCfg(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  FormCreate();
}

void TFormCfg::FormCreate() {
  setWindowTitle("Configuration");
  resize(512, 460);
  RunHandler([] { LoadSnippetFiles(""); });
  hide();
}

void TFormCfg::Open() {
  show();
  raise();
  activateWindow();
}

void TFormCfg::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

// The title bar offers no close box; only OK and Cancel close the window.
void TFormCfg::closeEvent(QCloseEvent* event) { event->ignore(); }
