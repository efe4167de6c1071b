// The configuration window: the settings of the calendar in use, calendar
// creation and deletion, languages, colours, extra HTML and recurring entries.
#pragma once

#include "data/fixedtext.h"
#include "desktop/deferredwindow.h"
#include "desktop/startup.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TComboBox;
class TEdit;
class TRadioGroup;
class TSpinEdit;
class TStringGrid;

class TFormCfg : public TDeferredWindow {
  Q_OBJECT

 public:
  static constexpr int KeywordRows = 50;
  static constexpr int RecurringRows = 500;  // the header row and 499 entries

  // Created once at start-up, after the main window, and left hidden; runs
  // FormCreate. The controls are made at the window's first use.
  explicit TFormCfg(QWidget* parent = nullptr);
  ~TFormCfg() override;

  // The Configure button's work: shows the window and fills every control
  // from Settings, the language files, the snippets of the calendars folder
  // and the calendar's recurring entries. A failing step shows its error box
  // and the later steps still run.
  void Open();

  // OK, Create and Delete are disabled while publishing runs, and enabled
  // again when it ends.
  void EnableCommands();

  // The calendar selector's text when the window was opened.
  std::string SavedCalendarName;

  // Below the tabs, and the tabs.
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;
  QTabWidget* PageControlConfiguration;
  QWidget* TabSheetCalendars;
  QWidget* TabSheetOutput;
  QWidget* TabSheetLang;
  QWidget* TabSheetAppear;
  QWidget* TabSheetColors;
  QWidget* TabSheetMeta;
  QWidget* TabSheetHTML;
  QWidget* TabSheetRecurring;

  // "Calendars"
  TEdit* EditNewCalendar;
  QLabel* LabelNewCalendar;
  QPushButton* ButtonCreate;
  TRadioGroup* rgNewCfg;
  TComboBox* cbDeleteCalendar;
  QPushButton* ButtonDeleteCalendar;
  QDateEdit* DateTimePickerPurge;
  QLabel* LabelPurgeDate;

  // "Output"
  TEdit* EditPath;
  QLabel* LabelHTMLoutputPath;
  QPushButton* ButtonBrowseHTMLOutput;
  TRadioGroup* rgStartyear;
  TRadioGroup* rgHTMLfilename;
  TRadioGroup* rgStartweek;
  QDateEdit* DateTimePickerSelectStart;
  QLabel* LabelSelectStart;
  QCheckBox* cbAddYear;
  QGroupBox* gbFTP;
  TEdit* EditFTPUsername;
  TEdit* EditFTPhost;
  TEdit* EditFTPport;
  TEdit* EditFTPPassword;
  TEdit* EditFTPpath;
  TRadioGroup* rgFilenameExtension;
  QCheckBox* cbAllowLink;

  // "Language"
  TComboBox* cbLanguage;
  QLabel* LabelSelectLanguage;
  TRadioGroup* rgLanguage;
  TEdit* EditLanguage;
  QLabel* LabelCurrentLangauage;
  QGroupBox* gbDayNames;
  TEdit* EditSun;
  TEdit* EditMon;
  TEdit* EditTue;
  TEdit* EditWed;
  TEdit* EditThu;
  TEdit* EditFri;
  TEdit* EditSat;
  QPushButton* ButtonAddLang;
  QGroupBox* gbMonthNames;
  TEdit* EditJan;
  TEdit* EditFeb;
  TEdit* EditMar;
  TEdit* EditApr;
  TEdit* EditMay;
  TEdit* EditJun;
  TEdit* EditJul;
  TEdit* EditAug;
  TEdit* EditSep;
  TEdit* EditOct;
  TEdit* EditNov;
  TEdit* EditDec;
  QPlainTextEdit* Memo1;
  // The same boxes by number: Sunday first, January first.
  std::array<TEdit*, 7> DayEdits{};
  std::array<TEdit*, 12> MonthEdits{};

  // "Appearance"
  QGroupBox* gbAlign;
  TRadioGroup* rgAlignTable;
  TRadioGroup* rgAlignDate;
  TRadioGroup* rgYearLabel;
  TRadioGroup* rgMonthLabel;
  QGroupBox* gbHeadingTags;
  TComboBox* cbHeadingYear;
  TComboBox* cbHeadingMonth;
  TComboBox* cbHeadingDay;
  TEdit* EditStyleSheet;
  TEdit* EditbgImage;
  TEdit* EditFont;
  QLabel* LabelFont;
  QPushButton* ButtonFont;
  TSpinEdit* SpinEditBorderWidth;
  TSpinEdit* SpinEditWidth;
  QCheckBox* cbLastUpdate;
  QCheckBox* cbDisplayTitle;
  QCheckBox* cbBorderColor;
  QCheckBox* cbColumnWidth;
  QCheckBox* cbRowHeight;
  TComboBox* cbNoteDivider;
  QLabel* Label1;
  TRadioGroup* rgMonthLinks;

  // "Colors": the buttons and the preview of a small month.
  QPushButton* ButtonBGmain;
  QPushButton* ButtonFGmain;
  QPushButton* ButtonBGmonth;
  QPushButton* ButtonFGmonth;
  QPushButton* ButtonBGday;
  QPushButton* ButtonFGday;
  QPushButton* ButtonBGblank;
  QPushButton* ButtonFGblank;
  QPushButton* ButtonBGdate;
  QPushButton* ButtonFGdate;
  QPushButton* ButtonBGnote;
  QPushButton* ButtonFGnote;
  QPushButton* ButtonBorder;
  QFrame* PanelMain;
  QLabel* LabelMainFG;
  QFrame* PanelBorder;
  QLabel* PanelMonth;
  QLabel* PanelSun;
  QLabel* PanelMon;
  QLabel* PanelTue;
  QLabel* PanelWed;
  QLabel* PanelThu;
  QLabel* PanelFri;
  QLabel* PanelSat;
  QLabel* PanelBlank1;
  QLabel* PanelBlank2;
  QLabel* PanelBlank3;
  QLabel* PanelBlank4;
  QLabel* PanelBlank5;
  QLabel* PanelDate1;
  QLabel* PanelDate2;
  QLabel* PanelDate3;
  QLabel* PanelDate4;
  QLabel* PanelDate5;
  QLabel* PanelDate6;
  QLabel* PanelDate7;
  QLabel* PanelDate8;
  QLabel* PanelDate9;
  QLabel* LabelNote1;  // on PanelDate3
  QLabel* LabelNote2;  // on PanelDate6
  QLabel* LabelNote3;  // on PanelDate8
  // The same previews by number.
  std::array<QLabel*, 7> PanelDays{};
  std::array<QLabel*, 5> PanelBlanks{};
  std::array<QLabel*, 9> PanelDates{};
  std::array<QLabel*, 3> LabelNotes{};

  // "Meta tags"
  TEdit* EditTitle;
  TEdit* EditDescription;
  TEdit* EditReplyTo;
  TEdit* EditAuthor;
  QCheckBox* cbAddMonthToTitle;
  QGroupBox* gbKeywords;
  // One column of 50 cells, with the fixed column and row hidden: the cells
  // are Cells(1, 1) to Cells(1, 50).
  TStringGrid* sgKeywords;

  // "Additional HTML"
  TRadioGroup* rgHTML;
  TEdit* EditHeaderfile;
  TEdit* EditFooterfile;
  QPlainTextEdit* MemoHeader;
  QPlainTextEdit* MemoFooter;
  QPushButton* BrowseHeaderfile;
  QPushButton* ButtonBrowseFooterfile;

  // "Recurring"
  TStringGrid* sgRecurring;

  // Handlers, connected as the controls are made.
  void FormCreate();
  void FormResize();
  void ButtonOkClick();
  void ButtonCancelClick();
  void rgStartyearClick();
  void ButtonFontClick();
  void ButtonBrowseHTMLOutputClick();
  void BrowseHeaderfileClick();
  void ButtonBrowseFooterfileClick();
  void ButtonCreateClick();
  void ButtonDeleteCalendarClick();
  void cbLanguageChange();
  void ButtonAddLangClick();
  void ButtonBGmainClick();
  void ButtonFGmainClick();
  void ButtonBGmonthClick();
  void ButtonFGmonthClick();
  void ButtonBGdayClick();
  void ButtonFGdayClick();
  void ButtonBGblankClick();
  void ButtonFGblankClick();
  void ButtonBGdateClick();
  void ButtonFGdateClick();
  void ButtonBGnoteClick();
  void ButtonFGnoteClick();
  void ButtonBorderClick();

  // Runs the colour chooser, which opens on the colour it gave last (black at
  // first): SelectedColor becomes its colour, or PreviousColor when cancelled.
  void SelectColor();
  // Platform colours (00BBGGRR) of the colour being edited and of the choice.
  uint32_t PreviousColor = 0;
  uint32_t SelectedColor = 0;

 protected:
  // The controls, set up as the window's creation found things.
  void MakeControls() override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // A date as the settings hold it, which may be no date at all.
  struct TStoredDate {
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
  };

  void BuildCalendarsPage();
  void BuildOutputPage();
  void BuildLanguagePage();
  void BuildAppearancePage();
  void BuildColorsPage();
  void BuildMetaPage();
  void BuildHTMLPage();
  void BuildRecurringPage();
  void SetFocusOrders();
  void ConnectHandlers();
  // The part of the set-up at creation that only the controls need.
  void SetUpControls();

  // The steps of Open after the window is shown.
  void FillControls();
  void ShowSnippets();
  void PaintPreviews();
  void ShowNames();
  void ShowRecurring();
  // The picker shows the stored date; one that is no date shows its error box
  // and the nearest date, and is kept in unshown for OK.
  void ShowStoredDate(QDateEdit* picker, std::optional<TStoredDate>& unshown, const TStoredDate& stored);
  // The picked date, or the stored date the picker could not show while the
  // user has picked none.
  static TStoredDate TakenDate(const QDateEdit* picker, const std::optional<TStoredDate>& unshown);
  // The steps of OK that take the controls into Settings and the grid into
  // RecurringEntries.
  void StoreControls();
  void StoreRecurring();
  // Date panels without notes (dates 1, 2, 4, 5, 7, 9) and with (3, 6, 8).
  std::array<QLabel*, 6> PlainDatePanels() const;
  std::array<QLabel*, 3> NoteDatePanels() const;
  // A colour button's run on its setting; paint recolours its previews.
  void RunColourButton(TFixedText<6>& setting, const std::function<void(uint32_t)>& paint);
  // The header or footer file chooser.
  void ChooseHtmlFile(TEdit* target);
  // Bring the main window back to the front and give the selector back.
  void CloseWindow();

  // What the creation found for the controls: the snippets as read, and the
  // main window's calendar list unless the reading failed.
  std::pair<std::string, std::string> createdSnippets_;
  std::optional<std::vector<std::string>> createdCalendars_;
  bool shownBefore_ = false;
  // Stored dates that the pickers could not show, until the user picks a date.
  std::optional<TStoredDate> unshownPurge_;
  std::optional<TStoredDate> unshownStart_;
  // The store could not give the password at the opening.
  bool passwordUnshown_ = false;
  std::string fontFace_ = "Comic Sans MS";  // the font chooser's start face
  uint32_t chooserColour_ = 0;              // the colour chooser's last colour
  int fileFilterIndex_ = 0;                 // the file choosers' last filter
  std::string fileName_;                    // and last file
};

