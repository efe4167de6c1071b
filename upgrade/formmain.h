// Vantrel's one window: the folders, the calendar and the year to convert.
#pragma once

#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class TEdit;
class TSpinEdit;

inline constexpr const char* VantrelCaption = "Upgrade Quillmont 3.00 to 4.00";
inline constexpr const char* DefaultOldPath = "C:\\Program Files\\Quillmont\\calendars";
inline constexpr const char* DefaultNewPath = "C:\\Program Files\\Quillmont 4\\calendars";
inline constexpr int FirstYear = 1990;
inline constexpr int LastYear = 2010;

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  // Builds the controls, centred on the desktop, then runs FormCreate.
  // ProgramDir is taken before (the program's start sets it).
  explicit TFormMain(QWidget* parent = nullptr);

  // Controls, from the top of the window down.
  TEdit* EditOldPath;
  QPushButton* ButtonOldPath;
  QLabel* Label3;
  TEdit* EditNewPath;
  QPushButton* ButtonNewPath;
  QLabel* Label4;
  QComboBox* cbOldCalendars;
  QLabel* Label1;
  TSpinEdit* seYear;
  QLabel* Label2;
  QPushButton* ButtonConvert;
  QPushButton* ButtonExit;

  // The year that Convert takes: the number in seYear's text brought within
  // 1990 to 2010, or 1990 when the text is no number.
  int YearValue() const;

  void FormCreate();
  void ButtonOldPathClick();
  void ButtonNewPathClick();
  void ButtonConvertClick();
  void ButtonExitClick();
  // The entries of the folder EditOldPath names, added to cbOldCalendars's list.
  void ListOldCalendars();

 private:
  // The folder chooser for one of the path boxes: OK sets the box's text.
  void ChoosePath(TEdit* box);
  // Brings a number outside the limits to the nearer one, as the spin field
  // does when it loses the focus.
  void seYearExit();
};

// The one window, from its creation to the end of the program.
extern TFormMain* FormMain;
