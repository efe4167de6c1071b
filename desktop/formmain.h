// Dayquill's main window: the month grid of the calendar in use, the calendar
// selector and the buttons that start every other command.
#pragma once

#include "data/language.h"

#include <QWidget>

#include <memory>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class TCalendar;
class TComboBox;
class TFtpClient;
class TGauge;

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  // Builds the controls, installs the hooks of the data and page layers, then
  // runs FormCreate.
  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  // Controls, in the keyboard focus order; then the three that take no focus.
  QPushButton* ButtonAbout;
  QPushButton* ButtonCfg;
  QPushButton* ButtonWrite;
  QPushButton* ButtonPublish;
  QPushButton* ButtonHelp;
  TComboBox* cbSelectCalendar;
  QPushButton* ButtonPurge;
  QPushButton* ButtonExit;
  QPushButton* ButtonPrev;
  QPushButton* ButtonNext;
  TCalendar* Calendar1;
  TGauge* GaugeUsage;
  QFrame* Bevel1;
  QLabel* LabelDate;
  QWidget* Panel1;
  // Publishing's client, kept with the window for its whole life.
  std::unique_ptr<TFtpClient> FtpClient1;

  // The date label: month name, day and year of the month grid's date.
  void UpdateDateLabel();
  // The button that a language file relabels.
  QPushButton* Button(TMainButton button) const;
  // While publishing runs, Exit and the commands that would change a page
  // being uploaded or the calendar in use are disabled, here and in the other
  // windows; afterwards they are enabled again.
  void EnableCommands();
  // The selector takes input unless publishing runs or the configuration
  // window, which shows one calendar's settings, is shown.
  void EnableCalendarSelector();

  void FormCreate();
  void ButtonAboutClick();
  void R();  // Configure
  void ButtonWriteClick();
  void ButtonPublishClick();
  void ButtonHelpClick();
  void cbSelectCalendarChange();
  void ButtonPurgeClick();
  void ButtonExitClick();
  void ButtonPrevClick();
  void ButtonNextClick();
  void Calendar1Change();
  void Calendar1DblClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowButtonText(TMainButton button);
  // Moves the grid by whole months, the day cut to the new month's end.
  void MoveMonths(int months);
  // Creates the default calendar's files that are missing.
  void CreateDefaultCalendarFiles();
  // The calendars folder's entries without a dot, into the selector.
  void ListCalendars();
};

// The one main window, from its creation to the end of the program.
extern TFormMain* FormMain;

// The caption of the main window until the first calendar switch.
inline constexpr const char* MainCaption = "Norvell Software - Quillmont";
