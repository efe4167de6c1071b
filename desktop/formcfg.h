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
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QTabWidget* PageControlConfiguration = nullptr;
  QWidget* TabSheetCalendars = nullptr;
  QWidget* TabSheetOutput = nullptr;
  QWidget* TabSheetLang = nullptr;
  QWidget* TabSheetAppear = nullptr;
  QWidget* TabSheetColors = nullptr;
  QWidget* TabSheetMeta = nullptr;
  QWidget* TabSheetHTML = nullptr;
  QWidget* TabSheetRecurring = nullptr;

  // "Calendars"
  TEdit* EditNewCalendar = nullptr;
  QLabel* LabelNewCalendar = nullptr;
  QPushButton* ButtonCreate = nullptr;
  TRadioGroup* rgNewCfg = nullptr;
  TComboBox* cbDeleteCalendar = nullptr;
  QPushButton* ButtonDeleteCalendar = nullptr;
  QDateEdit* DateTimePickerPurge = nullptr;
  QLabel* LabelPurgeDate = nullptr;

  // "Output"
  TEdit* EditPath = nullptr;
  QLabel* LabelHTMLoutputPath = nullptr;
  QPushButton* ButtonBrowseHTMLOutput = nullptr;
  TRadioGroup* rgStartyear = nullptr;
  TRadioGroup* rgHTMLfilename = nullptr;
  TRadioGroup* rgStartweek = nullptr;
  QDateEdit* DateTimePickerSelectStart = nullptr;
  QLabel* LabelSelectStart = nullptr;
  QCheckBox* cbAddYear = nullptr;
  QGroupBox* gbFTP = nullptr;
  TEdit* EditFTPUsername = nullptr;
  TEdit* EditFTPhost = nullptr;
  TEdit* EditFTPport = nullptr;
  TEdit* EditFTPPassword = nullptr;
  TEdit* EditFTPpath = nullptr;
  TRadioGroup* rgFilenameExtension = nullptr;
  QCheckBox* cbAllowLink = nullptr;

  // "Language"
  TComboBox* cbLanguage = nullptr;
  QLabel* LabelSelectLanguage = nullptr;
  TRadioGroup* rgLanguage = nullptr;
  TEdit* EditLanguage = nullptr;
  QLabel* LabelCurrentLangauage = nullptr;
  QGroupBox* gbDayNames = nullptr;
  TEdit* EditSun = nullptr;
  TEdit* EditMon = nullptr;
  TEdit* EditTue = nullptr;
  TEdit* EditWed = nullptr;
  TEdit* EditThu = nullptr;
  TEdit* EditFri = nullptr;
  TEdit* EditSat = nullptr;
  QPushButton* ButtonAddLang = nullptr;
  QGroupBox* gbMonthNames = nullptr;
  TEdit* EditJan = nullptr;
  TEdit* EditFeb = nullptr;
  TEdit* EditMar = nullptr;
  TEdit* EditApr = nullptr;
  TEdit* EditMay = nullptr;
  TEdit* EditJun = nullptr;
  TEdit* EditJul = nullptr;
  TEdit* EditAug = nullptr;
  TEdit* EditSep = nullptr;
  TEdit* EditOct = nullptr;
  TEdit* EditNov = nullptr;
  TEdit* EditDec = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  // The same boxes by number: Sunday first, January first.
  std::array<TEdit*, 7> DayEdits{};
  std::array<TEdit*, 12> MonthEdits{};

  // "Appearance"
  QGroupBox* gbAlign = nullptr;
  TRadioGroup* rgAlignTable = nullptr;
  TRadioGroup* rgAlignDate = nullptr;
  TRadioGroup* rgYearLabel = nullptr;
  TRadioGroup* rgMonthLabel = nullptr;
  QGroupBox* gbHeadingTags = nullptr;
  TComboBox* cbHeadingYear = nullptr;
  TComboBox* cbHeadingMonth = nullptr;
  TComboBox* cbHeadingDay = nullptr;
  TEdit* EditStyleSheet = nullptr;
  TEdit* EditbgImage = nullptr;
  TEdit* EditFont = nullptr;
  QLabel* LabelFont = nullptr;
  QPushButton* ButtonFont = nullptr;
  TSpinEdit* SpinEditBorderWidth = nullptr;
  TSpinEdit* SpinEditWidth = nullptr;
  QCheckBox* cbLastUpdate = nullptr;
  QCheckBox* cbDisplayTitle = nullptr;
  QCheckBox* cbBorderColor = nullptr;
  QCheckBox* cbColumnWidth = nullptr;
  QCheckBox* cbRowHeight = nullptr;
  TComboBox* cbNoteDivider = nullptr;
  QLabel* Label1 = nullptr;
  TRadioGroup* rgMonthLinks = nullptr;

  // "Colors": the buttons and the preview of a small month.
  QPushButton* ButtonBGmain = nullptr;
  QPushButton* ButtonFGmain = nullptr;
  QPushButton* ButtonBGmonth = nullptr;
  QPushButton* ButtonFGmonth = nullptr;
  QPushButton* ButtonBGday = nullptr;
  QPushButton* ButtonFGday = nullptr;
  QPushButton* ButtonBGblank = nullptr;
  QPushButton* ButtonFGblank = nullptr;
  QPushButton* ButtonBGdate = nullptr;
  QPushButton* ButtonFGdate = nullptr;
  QPushButton* ButtonBGnote = nullptr;
  QPushButton* ButtonFGnote = nullptr;
  QPushButton* ButtonBorder = nullptr;
  QFrame* PanelMain = nullptr;
  QLabel* LabelMainFG = nullptr;
  QFrame* PanelBorder = nullptr;
  QLabel* PanelMonth = nullptr;
  QLabel* PanelSun = nullptr;
  QLabel* PanelMon = nullptr;
  QLabel* PanelTue = nullptr;
  QLabel* PanelWed = nullptr;
  QLabel* PanelThu = nullptr;
  QLabel* PanelFri = nullptr;
  QLabel* PanelSat = nullptr;
  QLabel* PanelBlank1 = nullptr;
  QLabel* PanelBlank2 = nullptr;
  QLabel* PanelBlank3 = nullptr;
  QLabel* PanelBlank4 = nullptr;
  QLabel* PanelBlank5 = nullptr;
  QLabel* PanelDate1 = nullptr;
  QLabel* PanelDate2 = nullptr;
  QLabel* PanelDate3 = nullptr;
  QLabel* PanelDate4 = nullptr;
  QLabel* PanelDate5 = nullptr;
  QLabel* PanelDate6 = nullptr;
  QLabel* PanelDate7 = nullptr;
  QLabel* PanelDate8 = nullptr;
  QLabel* PanelDate9 = nullptr;
  QLabel* LabelNote1 = nullptr;  // on PanelDate3
  QLabel* LabelNote2 = nullptr;  // on PanelDate6
  QLabel* LabelNote3 = nullptr;  // on PanelDate8
  // The same previews by number.
  std::array<QLabel*, 7> PanelDays{};
  std::array<QLabel*, 5> PanelBlanks{};
  std::array<QLabel*, 9> PanelDates{};
  std::array<QLabel*, 3> LabelNotes{};

  // "Meta tags"
  TEdit* EditTitle = nullptr;
  TEdit* EditDescription = nullptr;
  TEdit* EditReplyTo = nullptr;
  TEdit* EditAuthor = nullptr;
  QCheckBox* cbAddMonthToTitle = nullptr;
  QGroupBox* gbKeywords = nullptr;
  // One column of 50 cells, with the fixed column and row hidden: the cells
  // are Cells(1, 1) to Cells(1, 50).
  TStringGrid* sgKeywords = nullptr;

  // "Additional HTML"
  TRadioGroup* rgHTML = nullptr;
  TEdit* EditHeaderfile = nullptr;
  TEdit* EditFooterfile = nullptr;
  QPlainTextEdit* MemoHeader = nullptr;
  QPlainTextEdit* MemoFooter = nullptr;
  QPushButton* BrowseHeaderfile = nullptr;
  QPushButton* ButtonBrowseFooterfile = nullptr;

  // "Recurring"
  TStringGrid* sgRecurring = nullptr;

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

