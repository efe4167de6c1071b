// The purge window: how full the notes table is, and the purge of old entries.
#pragma once

#include "desktop/deferredwindow.h"

class QLabel;
class QPushButton;
class TGauge;

class TFormPurge : public TDeferredWindow {
  Q_OBJECT

 public:
  // mainWindow is disabled while the window is shown, and enabled and brought
  // to the front when it closes. The controls are made at the window's first use.
  explicit TFormPurge(QWidget* mainWindow);

  // Shows the window over the main window, with the used slots of NoteTable
  // and the purge date of Settings, and disables the main window.
  void Open();
  // "Purge old entries" is disabled while publishing runs, and enabled again
  // when it ends.
  void EnableCommands();

  void FormCreate();
  void Button1Click();
  void ButtonDoneClick();

  TGauge* GaugeUsage = nullptr;
  QLabel* LabelPercentage = nullptr;
  QLabel* LabelPurge = nullptr;
  QLabel* LabelPurgeDate = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* ButtonDone = nullptr;

 protected:
  void MakeControls() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* mainWindow_;
};
