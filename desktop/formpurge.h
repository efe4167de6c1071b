// The purge window: how full the notes table is, and the purge of old entries.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class TGauge;

class TFormPurge : public QWidget {
  Q_OBJECT

 public:
  // mainWindow is disabled while the window is shown, and enabled and brought
  // to the front when it closes.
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

  TGauge* GaugeUsage;
  QLabel* LabelPercentage;
  QLabel* LabelPurge;
  QLabel* LabelPurgeDate;
  QPushButton* Button1;
  QPushButton* ButtonDone;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* mainWindow_;
};
