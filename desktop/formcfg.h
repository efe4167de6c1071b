// The configuration window of the calendar in use.
#pragma once

#include <QWidget>

class TFormCfg : public QWidget {
  Q_OBJECT

 public:
  // Created once at start-up, after the main window, and left hidden.
  TFormCfg();

  void FormCreate();
};
