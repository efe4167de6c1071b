// The configuration window: its pages and controls, the set-up at start-up,
// the resize rule and the choosers.
#include "desktop/formcfg.h"

#include "data/hooks.h"
#include "data/snippets.h"
#include "data/state.h"
#include "desktop/formmain.h"
#include "pages/version.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "widgets/combobox.h"
#include "widgets/dialogs.h"
#include "widgets/edits.h"
#include "widgets/latin1.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <vector>

namespace {

// The window's size at creation; FormResize fits the tab control and the two buttons into it.
constexpr int CreatedWidth = 512;
constexpr int CreatedHeight = 460;
// The size of OK and Cancel, which FormResize places in the bottom strip of the window.
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
// The row height of the keyword and recurring grids, used as both their default and their minimum
// section size.
constexpr int GridRowHeight = 20;

// The English names are both the first texts and the hints of the name boxes, and the captions of
// the colour preview's day cells.
constexpr const char* EnglishDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* EnglishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
// The instructions of the language page, one entry for each line of Memo1; ShowAllLines sizes the
// memo to exactly these lines.
constexpr const char* MemoLines[8] = {
    "To add a new language fill in ",   "the name of the langauge, the ",  "names of the days and months ",
    "in the edit boxes to the right. ", "Then click on the \"Add new ",    "language\" button below. The ",
    "new language will be added to ",   "the list.",
};

// Every push button of the window is made here, so none of them reacts to Enter.
QPushButton* NewButton(const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  // Enter and Escape are bound to no button of this window.
  button->setAutoDefault(false);
  return button;
}

// The limit is the most characters the edit accepts; the captions of several fields state the same
// 128.
TEdit* NewEdit(int maxLength, QWidget* parent) {
  auto* edit = new TEdit(parent);
  edit->SetMaxLength(maxLength);
  return edit;
}

// The items are numbered in the given order; for example, ItemIndex 2 of rgStartyear is "Selected
// month", which rgStartyearClick tests.
TRadioGroup* NewRadioGroup(const char* caption, std::initializer_list<const char*> items, QWidget* parent) {
  auto* group = new TRadioGroup(caption, parent);
  std::vector<std::string> texts;
  for (const char* item : items) texts.emplace_back(item);
  group->SetItems(texts);
  return group;
}

// The heading and divider boxes list their items in the given order, unsorted.
TComboBox* NewTagBox(std::initializer_list<const char*> items, QWidget* parent) {
  auto* box = new TComboBox(parent);
  for (const char* item : items) box->AddItem(item);
  return box;
}

QDateEdit* NewDatePicker(QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setCalendarPopup(true);
  // The date is shown in the system's short date format, not in a fixed format.
  picker->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
  // Every date that a settings file can name is shown as it is, the default
  // start month of year 1 included.
  picker->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
  return picker;
}

// The colour preview's cells, raised panels with their text at the top left; a null hint sets no
// tooltip.
QLabel* NewPanel(const QString& caption, const char* hint, QWidget* parent) {
  auto* panel = new QLabel(caption, parent);
  panel->setAutoFillBackground(true);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  panel->setMinimumSize(40, 32);
  if (hint) panel->setToolTip(hint);
  return panel;
}

// A control with its caption on the left.
void AddRow(QGridLayout* grid, int row, const char* caption, QWidget* control, QWidget* parent, int span = 1) {
  // The caption label is owned by parent, and the control spans span columns from column 1.
  grid->addWidget(new QLabel(caption, parent), row, 0);
  grid->addWidget(control, row, 1, 1, span);
}

// The pages hold many controls at the window's created size: tight spacing.
void Compact(QWidget* page) {
  // findChildren also returns the nested layouts, so each of them is set here, not only the page's
  // own layout.
  for (QLayout* layout : page->findChildren<QLayout*>()) {
    layout->setSpacing(3);
    // Only a widget's own layout keeps a margin; those nested in it add none.
    if (qobject_cast<QLayout*>(layout->parent())) {
      layout->setContentsMargins(0, 0, 0, 0);
    } else {
      layout->setContentsMargins(6, 3, 6, 3);
    }
    // The option buttons of a group stand one under the other without a gap.
    auto* grid = qobject_cast<QGridLayout*>(layout);
    // Only the grid that a radio group owns is changed; other grids keep the spacing of 3 set
    // above.
    if (grid && qobject_cast<TRadioGroup*>(layout->parentWidget())) {
      grid->setVerticalSpacing(0);
      grid->setHorizontalSpacing(12);
    }
  }
}

// A read-only text box as large as its lines, which it shows without wrapping
// or scroll bars.
void ShowAllLines(QPlainTextEdit* memo) {
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QFontMetrics metrics(memo->font());
  // setPlainText on Memo1 was given the lines joined with LF, so this split gives them back one by
  // one.
  const QStringList lines = memo->toPlainText().split('\n');
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  // The document margin and the frame each lie on both sides, so each is counted twice, for the
  // width and for the height alike.
  const int margins = 2 * static_cast<int>(memo->document()->documentMargin()) + 2 * memo->frameWidth();
  // A little room for the text cursor at a line's end.
  memo->setMinimumSize(width + margins + metrics.averageCharWidth(),
                       metrics.lineSpacing() * static_cast<int>(lines.size()) + margins);
}

// The buttons of radio groups take the focus one by one, in item order.
std::vector<QWidget*> FocusWidgets(QWidget* control) {
  // A radio group gives its buttons in item order; every other control stands for itself alone.
  if (auto* group = qobject_cast<TRadioGroup*>(control)) {
    std::vector<QWidget*> buttons;
    for (int i = 0; i < group->Count(); ++i) buttons.push_back(group->Button(i));
    return buttons;
  }
  return {control};
}

// Consecutive widgets are linked pairwise across the expanded groups, for example the last button
// of rgNewCfg to cbDeleteCalendar; each call starts a new chain, so the pages are not linked to
// one another.
void ChainFocus(std::initializer_list<QWidget*> controls) {
  QWidget* previous = nullptr;
  for (QWidget* control : controls) {
    for (QWidget* widget : FocusWidgets(control)) {
      if (previous) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
  }
}

// The memos break lines with LF; the snippets, like their files, with CR LF.
// The document's raw text, for its plain text turns every no-break space into
// a blank; only the separators of its lines are taken back to LF.
std::string FromMemo(const QPlainTextEdit* memo) {
  QString raw = memo->document()->toRawText();
  for (QChar& c : raw) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  }
  std::string text;
  // Each LF becomes CR LF, so "a" LF "b" becomes "a" CR LF "b", as the snippet files hold it.
  for (char c : FromQt(raw)) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// CR LF is replaced before a lone CR; the other order would turn each CR LF into two line breaks.
// For example, "a" CR LF "b" CR "c" becomes three lines.
void SetMemo(QPlainTextEdit* memo, const std::string& snippet) {
  QString text = ToQt(snippet);
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  // The snippet keeps its bytes as loaded; only the user's edits rewrite it.
  const QSignalBlocker blocker(memo);
  memo->setPlainText(text);
}

// A tab bar whose tabs wrap onto further rows when one row cannot hold them
// all: each of several rows fills the width, and the row of the chosen tab lies
// next to the page. Qt's own bar would hide the last tabs behind scroll arrows.
class TWrappingTabBar : public QTabBar {
 public:
  // Without scroll arrows or elided texts, every tab keeps the full width of its size hint, which
  // Places uses to fill its rows.
  explicit TWrappingTabBar(QWidget* parent) : QTabBar(parent) {
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(false);
  }

  // As wide as the tab control, as high as its rows.
  QSize sizeHint() const override {
    // One row high even with no tabs; otherwise the bottom of the lowest row, which is the chosen
    // tab's row.
    int height = RowHeight();
    for (const TPlace& place : Places()) height = std::max(height, place.Rect.bottom() + 1);
    return QSize(Width(), height);
  }
  // The minimum equals the hint, so the tab control never squeezes the bar below the height of all
  // its rows.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // Each tab is drawn by the style at the place that Places gives it, not at the rectangle of
  // QTabBar's own single-row layout.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    const std::vector<TPlace> places = Places();
    // The mouse position in the bar's coordinates, for the hover highlight below.
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    // The chosen tab last, so that it overlaps its neighbours.
    for (bool chosen : {false, true}) {
      for (int i = 0; i < count(); ++i) {
        if ((i == currentIndex()) != chosen) continue;
        QStyleOptionTab option;
        initStyleOption(&option, i);
        option.rect = places[static_cast<std::size_t>(i)].Rect;
        option.position = places[static_cast<std::size_t>(i)].Position;
        option.selectedPosition = places[static_cast<std::size_t>(i)].Selected;
        // The highlight is set from the wrapped rectangles, so only the tab actually under the
        // mouse is lit.
        option.state.setFlag(QStyle::State_MouseOver,
                             testAttribute(Qt::WA_UnderMouse) && option.rect.contains(mouse));
        painter.drawControl(QStyle::CE_TabBarTab, option);
      }
    }
  }

  // Other buttons are ignored and pass to the parent; a left click is tested against the wrapped
  // places and is accepted even when it falls on no tab or on a disabled tab.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) {
      event->ignore();
      return;
    }
    const int index = TabAt(event->position().toPoint());
    if (index >= 0 && isTabEnabled(index)) setCurrentIndex(index);
    event->accept();
  }

  bool event(QEvent* event) override {
    // Each hover move or leave repaints the bar, so the highlight follows the mouse from tab to
    // tab.
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverLeave) update();
    return QTabBar::event(event);
  }

 private:
  // Where one tab lies, which place it takes in its row, and whether its neighbour in the same row
  // is the chosen tab.
  struct TPlace {
    QRect Rect;
    QStyleOptionTab::TabPosition Position = QStyleOptionTab::OnlyOneTab;
    QStyleOptionTab::SelectedPosition Selected = QStyleOptionTab::NotAdjacent;
  };

  // The bar is as wide as the tab control that owns it; a bar without a parent falls back to its
  // natural width.
  int Width() const { return parentWidget() ? parentWidget()->width() : QTabBar::sizeHint().width(); }

  // The tallest tab's hint, so that all rows are equally high; 0 with no tabs.
  int RowHeight() const {
    int height = 0;
    for (int i = 0; i < count(); ++i) height = std::max(height, tabSizeHint(i).height());
    return height;
  }

  // The tab whose wrapped rectangle holds the point, or -1 for a point between or below the tabs.
  int TabAt(QPoint point) const {
    const std::vector<TPlace> places = Places();
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (places[i].Rect.contains(point)) return static_cast<int>(i);
    }
    return -1;
  }

  // The place of each tab, by index.
  std::vector<TPlace> Places() const {
    // Rows are filled greedily in index order. A tab starts a new row only if it would overflow a
    // row that is not empty, so a tab wider than the bar gets a row of its own; for example, width
    // 300 and tabs of 120, 120 and 100 give the rows {0, 1} and {2}.
    const int width = Width();
    std::vector<std::vector<int>> rows(1);
    int used = 0;
    for (int i = 0; i < count(); ++i) {
      if (!rows.back().empty() && used + TabWidth(i) > width) {
        rows.emplace_back();
        used = 0;
      }
      rows.back().push_back(i);
      used += TabWidth(i);
    }
    const int rowCount = static_cast<int>(rows.size());
    int chosenRow = 0;
    for (int r = 0; r < rowCount; ++r) {
      // With no current tab (index -1), the first row counts as the chosen one.
      if (std::find(rows[r].begin(), rows[r].end(), currentIndex()) != rows[r].end()) chosenRow = r;
    }
    const int height = RowHeight();
    std::vector<TPlace> places(static_cast<std::size_t>(count()));
    for (int r = 0; r < rowCount; ++r) {
      const std::vector<int>& row = rows[static_cast<std::size_t>(r)];
      // The rows turn round so that the chosen tab's row comes last, at the page.
      const int line = (r - chosenRow - 1 + rowCount) % rowCount;
      int natural = 0;
      for (int i : row) natural += TabWidth(i);
      // A single row keeps the natural widths; a row wider than the bar gets no extra width.
      const int extra = rowCount > 1 ? std::max(0, width - natural) : 0;
      int x = 0;
      int spread = 0;
      for (std::size_t k = 0; k < row.size(); ++k) {
        const int i = row[k];
        // Several rows each fill the width; the last tab of a row ends at its edge.
        const int share = natural > 0 ? extra * (spread + TabWidth(i)) / natural - extra * spread / natural : 0;
        spread += TabWidth(i);
        TPlace& place = places[static_cast<std::size_t>(i)];
        place.Rect = QRect(x, line * height, TabWidth(i) + share, height);
        x += place.Rect.width();
        if (row.size() == 1) {
          place.Position = QStyleOptionTab::OnlyOneTab;
        } else if (k == 0) {
          place.Position = QStyleOptionTab::Beginning;
        } else if (k + 1 == row.size()) {
          place.Position = QStyleOptionTab::End;
        } else {
          place.Position = QStyleOptionTab::Middle;
        }
        // Only neighbours in the same row count, since a chosen tab in another row lies on another
        // line.
        if (k > 0 && row[k - 1] == currentIndex()) place.Selected = QStyleOptionTab::PreviousIsSelected;
        if (k + 1 < row.size() && row[k + 1] == currentIndex()) place.Selected = QStyleOptionTab::NextIsSelected;
      }
    }
    return places;
  }

  int TabWidth(int index) const { return tabSizeHint(index).width(); }
};

class TWrappingTabWidget : public QTabWidget {
 public:
  // The bar is replaced before any tab is added, as QTabWidget requires of setTabBar.
  explicit TWrappingTabWidget(QWidget* parent) : QTabWidget(parent) { setTabBar(new TWrappingTabBar(this)); }
};

}  // namespace

TFormCfg::TFormCfg(QWidget* parent)
    : TDeferredWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle("Configuration");
  // Eight pages of controls at the created size: a point smaller than the desktop's.
  QFont smaller = font();
  // A font of 8 points or less keeps its size.
  if (smaller.pointSizeF() > 8) smaller.setPointSizeF(smaller.pointSizeF() - 1);
  setFont(smaller);
  // MakeControls places the pages within this size through FormResize.
  resize(CreatedWidth, CreatedHeight);
  // Every load of the recurring entries while the window is shown (its
  // opening's, a write run's) shows them in the grid, so that OK writes back
  // what the file holds now and not an older version over it.
  RecurringLoadObserver = [this] {
    // The test of ControlsBuilt keeps a load from making the controls; ShowRecurring fills
    // sgRecurring, which exists only once MakeControls has run, and a hidden window is not
    // updated.
    if (ControlsBuilt() && isVisible()) ShowRecurring();
  };
  FormCreate();
  hide();
}

// Clearing the observer keeps a later load from calling into the destroyed window.
TFormCfg::~TFormCfg() { RecurringLoadObserver = nullptr; }

void TFormCfg::MakeControls() {
  ButtonOk = NewButton("Ok", this);
  ButtonCancel = NewButton("Cancel", this);
  // The pages are made first with the window as their parent; addTab then moves each one into the
  // tab control.
  PageControlConfiguration = new TWrappingTabWidget(this);
  BuildCalendarsPage();
  BuildOutputPage();
  BuildLanguagePage();
  BuildAppearancePage();
  BuildColorsPage();
  BuildMetaPage();
  BuildHTMLPage();
  BuildRecurringPage();
  // The order of the tabs here is the order in which the wrapping bar fills its rows.
  PageControlConfiguration->addTab(TabSheetCalendars, "Calendars");
  PageControlConfiguration->addTab(TabSheetOutput, "Output");
  PageControlConfiguration->addTab(TabSheetLang, "Language");
  PageControlConfiguration->addTab(TabSheetAppear, "Appearance");
  PageControlConfiguration->addTab(TabSheetColors, "Colors");
  PageControlConfiguration->addTab(TabSheetMeta, "Meta tags");
  PageControlConfiguration->addTab(TabSheetHTML, "Additional HTML");
  PageControlConfiguration->addTab(TabSheetRecurring, "Recurring");
  // Applied to every page after all the pages are built, so each layout of each page is covered.
  for (int i = 0; i < PageControlConfiguration->count(); ++i) Compact(PageControlConfiguration->widget(i));
  // In the window's font now that the page is in the window.
  ShowAllLines(Memo1);
  // The first opening shows this page; later ones the page the user left.
  PageControlConfiguration->setCurrentWidget(TabSheetMeta);
  ConnectHandlers();
  // Needs all the pages and FormCreate's results: it fills the grids, the memos and the delete
  // list, and sets the focus order.
  SetUpControls();
  // A hidden window gets no resize event until it is first shown.
  FormResize();
}

void TFormCfg::BuildCalendarsPage() {
  TabSheetCalendars = new QWidget(this);
  QWidget* page = TabSheetCalendars;
  EditNewCalendar = new TEdit(page);
  LabelNewCalendar = new QLabel("Enter the name of a new calendar.", page);
  ButtonCreate = NewButton("Create a new calendar", page);
  rgNewCfg = NewRadioGroup("New calendar configuration settings",
                           {"Use default configuration setting", "Use current settings"}, page);
  // The two options stand side by side.
  rgNewCfg->SetColumns(2);
  cbDeleteCalendar = new TComboBox(page);
  ButtonDeleteCalendar = NewButton("Delete selected calendar", page);
  DateTimePickerPurge = NewDatePicker(page);
  DateTimePickerPurge->setToolTip("Entries older than this date will be removed with the purge option");
  LabelPurgeDate = new QLabel("Purge entries before this date", page);

  auto* grid = new QGridLayout(page);
  grid->addWidget(LabelNewCalendar, 0, 0, 1, 2);
  grid->addWidget(EditNewCalendar, 1, 0);
  grid->addWidget(ButtonCreate, 1, 1);
  grid->addWidget(rgNewCfg, 2, 0, 1, 2);
  grid->addWidget(cbDeleteCalendar, 3, 0);
  grid->addWidget(ButtonDeleteCalendar, 3, 1);
  grid->addWidget(LabelPurgeDate, 4, 0, 1, 2);
  grid->addWidget(DateTimePickerPurge, 5, 0);
  grid->setRowStretch(6, 1);
}

void TFormCfg::BuildOutputPage() {
  TabSheetOutput = new QWidget(this);
  QWidget* page = TabSheetOutput;
  EditPath = NewEdit(128, page);
  EditPath->setToolTip("You must enter a FULL path");
  LabelHTMLoutputPath = new QLabel("Full path for HTML output. (128 characters maximum)", page);
  ButtonBrowseHTMLOutput = NewButton("...", page);
  ButtonBrowseHTMLOutput->setFixedWidth(30);
  rgStartyear = NewRadioGroup("Start year with", {"January", "Current month", "Selected month"}, page);
  rgStartyear->setToolTip("The calendar will start with the selected option");
  rgHTMLfilename = NewRadioGroup("HTML output file names", {"Selected language", "English", "Month number"}, page);
  rgStartweek = NewRadioGroup(
      "Start week with", {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}, page);
  rgStartweek->setToolTip("Possible future feature if I can figure out how to do it.");
  DateTimePickerSelectStart = NewDatePicker(page);
  DateTimePickerSelectStart->setToolTip("Select the month and year with which to start the calendar output");
  LabelSelectStart = new QLabel("Selected start date", page);
  // The picker and its caption stay disabled until rgStartyear chooses "Selected month"; see
  // rgStartyearClick.
  DateTimePickerSelectStart->setEnabled(false);
  LabelSelectStart->setEnabled(false);
  cbAddYear = new QCheckBox("Add year to filename", page);
  // The box exists hidden and disabled.
  cbAddYear->setVisible(false);
  cbAddYear->setEnabled(false);
  rgFilenameExtension = NewRadioGroup("File extension", {".htm", ".html"}, page);
  cbAllowLink = new QCheckBox(ToQt(std::string("Allow link to ") + MakerWebAddress), page);

  gbFTP = new QGroupBox("FTP", page);
  gbFTP->setToolTip("Uploads by libcurl");
  EditFTPUsername = NewEdit(128, gbFTP);
  EditFTPhost = NewEdit(128, gbFTP);
  EditFTPport = NewEdit(5, gbFTP);
  // 21 is the standard FTP control port.
  EditFTPport->SetText("21");
  EditFTPPassword = NewEdit(128, gbFTP);
  EditFTPPassword->setEchoMode(QLineEdit::Password);
  EditFTPPassword->setStyleSheet("lineedit-password-character: 42");  // "*"
  EditFTPpath = NewEdit(128, gbFTP);
  auto* ftpFields = new QGridLayout;
  AddRow(ftpFields, 0, "Host user name", EditFTPUsername, gbFTP);
  ftpFields->addWidget(new QLabel("Host password", gbFTP), 0, 2);
  ftpFields->addWidget(EditFTPPassword, 0, 3);
  AddRow(ftpFields, 1, "Host name or IP address", EditFTPhost, gbFTP);
  ftpFields->addWidget(new QLabel("Port", gbFTP), 1, 2);
  ftpFields->addWidget(EditFTPport, 1, 3);
  ftpFields->setColumnStretch(1, 1);
  ftpFields->setColumnStretch(3, 1);
  auto* remote = new QHBoxLayout;
  remote->addWidget(new QLabel("Remote upload path (128 characters maximum)", gbFTP));
  remote->addWidget(EditFTPpath, 1);
  auto* ftp = new QVBoxLayout(gbFTP);
  ftp->addLayout(ftpFields);
  ftp->addLayout(remote);

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(EditPath, 1);
  pathRow->addWidget(ButtonBrowseHTMLOutput);
  rgFilenameExtension->SetColumns(2);
  auto* first = new QVBoxLayout;
  first->addWidget(rgStartyear);
  first->addWidget(LabelSelectStart);
  first->addWidget(DateTimePickerSelectStart);
  first->addStretch(1);
  auto* second = new QVBoxLayout;
  second->addWidget(rgHTMLfilename);
  second->addWidget(rgFilenameExtension);
  second->addStretch(1);
  auto* choices = new QGridLayout;
  choices->addLayout(first, 0, 0);
  choices->addLayout(second, 0, 1);
  choices->addWidget(cbAddYear, 1, 0, 1, 2);
  choices->addWidget(cbAllowLink, 2, 0, 1, 2);
  choices->addWidget(rgStartweek, 0, 2, 3, 1);  // stretches with the page height
  choices->setRowStretch(0, 1);
  // The three columns share any width the page has beyond their needs equally.
  for (int column = 0; column < 3; ++column) choices->setColumnStretch(column, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(LabelHTMLoutputPath);
  layout->addLayout(pathRow);
  layout->addLayout(choices, 1);
  layout->addWidget(gbFTP);  // docked to the bottom
}

void TFormCfg::BuildLanguagePage() {
  TabSheetLang = new QWidget(this);
  QWidget* page = TabSheetLang;
  cbLanguage = new TComboBox(page);
  // The box keeps its languages in sorted order, whatever order they are added in.
  cbLanguage->SetSorted(true);
  LabelSelectLanguage = new QLabel("Select language", page);
  rgLanguage = NewRadioGroup("Use selected language for", {"calendar output", "program labels", "both"}, page);
  rgLanguage->setVisible(false);
  rgLanguage->setEnabled(false);
  EditLanguage = NewEdit(30, page);
  EditLanguage->SetText("English");
  LabelCurrentLangauage = new QLabel("Current language", page);
  ButtonAddLang = NewButton("Add new language", page);
  ButtonAddLang->setToolTip("Add your entries to the pre-defined language list");
  Memo1 = new QPlainTextEdit(page);
  Memo1->setReadOnly(true);
  // The read-only memo looks like a label: no frame, no focus, the window's background.
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->viewport()->setBackgroundRole(QPalette::Window);
  QString memo;
  for (const char* line : MemoLines) memo += QString(line) + "\n";
  // The final LF is dropped, so the memo holds no empty last line, which ShowAllLines would also
  // count.
  memo.chop(1);
  Memo1->setPlainText(memo);

  gbDayNames = new QGroupBox("Days of the week", page);
  auto* days = new QVBoxLayout(gbDayNames);
  for (int k = 0; k < 7; ++k) {
    DayEdits[static_cast<std::size_t>(k)] = NewEdit(20, gbDayNames);
    DayEdits[static_cast<std::size_t>(k)]->SetText(EnglishDays[k]);
    DayEdits[static_cast<std::size_t>(k)]->setToolTip(EnglishDays[k]);
    days->addWidget(DayEdits[static_cast<std::size_t>(k)]);
  }
  // The named pointers and the array elements are the same edits, so a change through either
  // reaches both.
  EditSun = DayEdits[0];
  EditMon = DayEdits[1];
  EditTue = DayEdits[2];
  EditWed = DayEdits[3];
  EditThu = DayEdits[4];
  EditFri = DayEdits[5];
  EditSat = DayEdits[6];
  gbMonthNames = new QGroupBox("Months", page);
  auto* months = new QVBoxLayout(gbMonthNames);
  for (int k = 0; k < 12; ++k) {
    MonthEdits[static_cast<std::size_t>(k)] = NewEdit(20, gbMonthNames);
    MonthEdits[static_cast<std::size_t>(k)]->SetText(EnglishMonths[k]);
    MonthEdits[static_cast<std::size_t>(k)]->setToolTip(EnglishMonths[k]);
    months->addWidget(MonthEdits[static_cast<std::size_t>(k)]);
  }
  EditJan = MonthEdits[0];
  EditFeb = MonthEdits[1];
  EditMar = MonthEdits[2];
  EditApr = MonthEdits[3];
  EditMay = MonthEdits[4];
  EditJun = MonthEdits[5];
  EditJul = MonthEdits[6];
  EditAug = MonthEdits[7];
  EditSep = MonthEdits[8];
  EditOct = MonthEdits[9];
  EditNov = MonthEdits[10];
  EditDec = MonthEdits[11];

  auto* left = new QVBoxLayout;
  left->addWidget(LabelSelectLanguage);
  left->addWidget(cbLanguage);
  left->addWidget(LabelCurrentLangauage);
  left->addWidget(EditLanguage);
  left->addWidget(Memo1);
  left->addWidget(ButtonAddLang);
  left->addWidget(rgLanguage);
  left->addStretch(1);
  // The instructions on the left, the name boxes "to the right" of them.
  auto* middle = new QVBoxLayout;
  middle->addWidget(gbDayNames);
  middle->addStretch(1);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(middle);
  layout->addWidget(gbMonthNames);  // stretches with the page height
}

void TFormCfg::BuildAppearancePage() {
  TabSheetAppear = new QWidget(this);
  QWidget* page = TabSheetAppear;
  gbAlign = new QGroupBox("Alignment", page);
  rgAlignTable = NewRadioGroup("Calendar", {"Left", "Center", "Right"}, gbAlign);
  rgAlignDate = NewRadioGroup("Date cell text", {"Left", "Center", "Right"}, gbAlign);
  auto* align = new QHBoxLayout(gbAlign);
  align->addWidget(rgAlignTable);
  align->addWidget(rgAlignDate);
  rgYearLabel = NewRadioGroup("Year label", {"None", "Text label", "Use image"}, page);
  rgYearLabel->setToolTip("How year is displayed on calendar");
  rgMonthLabel = NewRadioGroup("Month label", {"None", "Text label", "Use image"}, page);
  rgMonthLabel->setToolTip("How month name is displayed on calendar");
  gbHeadingTags = new QGroupBox("Heading tags", page);
  cbHeadingYear = NewTagBox({"H1", "H2", "H3", "H4"}, gbHeadingTags);
  cbHeadingMonth = NewTagBox({"H1", "H2", "H3", "H4"}, gbHeadingTags);
  cbHeadingDay = NewTagBox({"H1", "H2", "H3", "H4"}, gbHeadingTags);
  auto* tags = new QGridLayout(gbHeadingTags);
  AddRow(tags, 0, "Title / Year", cbHeadingYear, gbHeadingTags);
  AddRow(tags, 1, "Month name", cbHeadingMonth, gbHeadingTags);
  AddRow(tags, 2, "Day name", cbHeadingDay, gbHeadingTags);
  EditStyleSheet = NewEdit(128, page);
  EditbgImage = NewEdit(128, page);
  EditFont = NewEdit(35, page);
  LabelFont = new QLabel("Font ", page);
  ButtonFont = NewButton("Select", page);
  ButtonFont->setToolTip("Font face only");
  ButtonFont->setFixedWidth(60);
  SpinEditBorderWidth = new TSpinEdit(page);
  SpinEditBorderWidth->SetText("5");
  SpinEditWidth = new TSpinEdit(page);
  // The width is a percentage, from 10 to 100.
  SpinEditWidth->SetLimits(10, 100);
  SpinEditWidth->SetText("100");
  cbLastUpdate = new QCheckBox("Display last updated date", page);
  cbLastUpdate->setToolTip("Display the date the calendar page was last updated");
  cbDisplayTitle = new QCheckBox("Display web page title", page);
  cbDisplayTitle->setToolTip("Show the Title meta tag on the web page");
  cbBorderColor = new QCheckBox("Use border color option", page);
  cbBorderColor->setToolTip("Use the border color option selected in the colors section");
  cbColumnWidth = new QCheckBox("Equal column width", page);
  cbColumnWidth->setToolTip("Set equal column widths");
  cbRowHeight = new QCheckBox("Equal row height", page);
  cbRowHeight->setToolTip("Set equal row height (seems to only work with Explorer)");
  cbNoteDivider = NewTagBox({"<HR>", "<BR>", "<BR><BR>", "<P>"}, page);
  Label1 = new QLabel("Note divider", page);
  rgMonthLinks = NewRadioGroup(
      "Links to other months",
      {"None", "In a row above the calendar", "Either side of the current month name", "Both"}, page);

  auto* fields = new QGridLayout;
  AddRow(fields, 0, "Web server path to style sheet", EditStyleSheet, page);
  AddRow(fields, 1, "Web server path to background image", EditbgImage, page);
  auto* font = new QHBoxLayout;
  font->addWidget(EditFont, 1);
  font->addWidget(ButtonFont);
  fields->addWidget(LabelFont, 2, 0);
  fields->addLayout(font, 2, 1);
  fields->setColumnStretch(1, 1);
  auto* sizes = new QHBoxLayout;
  sizes->addWidget(new QLabel("Border width", page));
  sizes->addWidget(SpinEditBorderWidth, 1);
  sizes->addWidget(new QLabel("Width %", page));
  sizes->addWidget(SpinEditWidth, 1);
  fields->addLayout(sizes, 3, 0, 1, 2);
  auto* checks = new QVBoxLayout;
  for (QWidget* check : {static_cast<QWidget*>(cbLastUpdate), static_cast<QWidget*>(cbDisplayTitle),
                         static_cast<QWidget*>(cbBorderColor), static_cast<QWidget*>(cbColumnWidth),
                         static_cast<QWidget*>(cbRowHeight)}) {
    checks->addWidget(check);
  }
  checks->addStretch(1);
  auto* divider = new QVBoxLayout;
  divider->addWidget(Label1);
  divider->addWidget(cbNoteDivider);
  divider->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(gbAlign);
  top->addLayout(checks, 1);
  top->addLayout(divider);
  auto* middle = new QHBoxLayout;
  middle->addLayout(fields, 1);
  middle->addWidget(gbHeadingTags);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(rgYearLabel);
  bottom->addWidget(rgMonthLabel);
  bottom->addWidget(rgMonthLinks, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addLayout(middle);
  layout->addLayout(bottom);
  layout->addStretch(1);
}

void TFormCfg::BuildColorsPage() {
  TabSheetColors = new QWidget(this);
  QWidget* page = TabSheetColors;
  // Each colour pair is a column of a BG and an FG button above its wrapped, centred caption,
  // added to row.
  auto pair = [&](QPushButton*& bg, QPushButton*& fg, const char* label, QHBoxLayout* row) {
    bg = NewButton("BG", page);
    bg->setToolTip("Background");
    fg = NewButton("FG", page);
    fg->setToolTip("Foreground");
    auto* column = new QGridLayout;
    column->addWidget(bg, 0, 0);
    column->addWidget(fg, 0, 1);
    auto* caption = new QLabel(label, page);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption, 1, 0, 1, 2);
    row->addLayout(column);
  };
  auto* buttons = new QHBoxLayout;
  pair(ButtonBGmain, ButtonFGmain, "Main page", buttons);
  pair(ButtonBGmonth, ButtonFGmonth, "Month name", buttons);
  pair(ButtonBGday, ButtonFGday, "Day name", buttons);
  pair(ButtonBGblank, ButtonFGblank, "Blank cells", buttons);
  pair(ButtonBGdate, ButtonFGdate, "Date cells", buttons);
  pair(ButtonBGnote, ButtonFGnote, "Note cells", buttons);
  for (QPushButton* button : {ButtonBGmain, ButtonFGmain, ButtonBGmonth, ButtonFGmonth, ButtonBGday, ButtonFGday,
                              ButtonBGblank, ButtonFGblank, ButtonBGdate, ButtonFGdate, ButtonBGnote, ButtonFGnote}) {
    button->setFixedWidth(30);
  }
  ButtonFGblank->setEnabled(false);
  ButtonBorder = NewButton("Border", page);
  buttons->addWidget(ButtonBorder, 0, Qt::AlignTop);

  // The preview: the page body, on it the table border around a small month.
  PanelMain = new QFrame(page);
  PanelMain->setAutoFillBackground(true);
  PanelMain->setToolTip("Main page");
  LabelMainFG = new QLabel("This is the main page colors set in the <BODY> tag", PanelMain);
  // Plain text, so that "<BODY>" is shown as written rather than taken as rich-text markup.
  LabelMainFG->setTextFormat(Qt::PlainText);
  PanelBorder = new QFrame(PanelMain);
  PanelBorder->setAutoFillBackground(true);
  auto* month = new QGridLayout(PanelBorder);
  month->setSpacing(2);
  month->setContentsMargins(4, 4, 4, 4);
  PanelMonth = NewPanel("January", "Month name", PanelBorder);
  PanelMonth->setAlignment(Qt::AlignCenter);
  month->addWidget(PanelMonth, 0, 0, 1, 7);
  for (int k = 0; k < 7; ++k) {
    PanelDays[static_cast<std::size_t>(k)] = NewPanel(EnglishDays[k], "Day name", PanelBorder);
    month->addWidget(PanelDays[static_cast<std::size_t>(k)], 1, k);
  }
  for (int k = 0; k < 5; ++k) {
    // The first blank cell shows no hint.
    PanelBlanks[static_cast<std::size_t>(k)] = NewPanel(QString(), k == 0 ? nullptr : "Blank cell", PanelBorder);
  }
  const char* noteTexts[3] = {"Birthday", "Holiday", "Meeting"};
  int note = 0;
  for (int k = 0; k < 9; ++k) {
    const bool withNote = k == 2 || k == 5 || k == 7;  // dates 3, 6 and 8
    QLabel* panel = NewPanel(QString::number(k + 1), withNote ? "Note cell" : "Date cell", PanelBorder);
    PanelDates[static_cast<std::size_t>(k)] = panel;
    if (withNote) {
      auto* label = new QLabel(noteTexts[note], panel);
      auto* inside = new QVBoxLayout(panel);
      // The top margin of 14 leaves room for the date number above the note.
      inside->setContentsMargins(2, 14, 2, 2);
      inside->addWidget(label, 0, Qt::AlignBottom);
      // The index advances only at note cells, so LabelNotes holds the notes of dates 3, 6 and 8
      // in order.
      LabelNotes[static_cast<std::size_t>(note++)] = label;
    }
  }
  // Week 1: three blank cells, then 1 to 4; week 2: 5 to 9, then two blank cells.
  for (int k = 0; k < 3; ++k) month->addWidget(PanelBlanks[static_cast<std::size_t>(k)], 2, k);
  for (int k = 0; k < 4; ++k) month->addWidget(PanelDates[static_cast<std::size_t>(k)], 2, 3 + k);
  for (int k = 0; k < 5; ++k) month->addWidget(PanelDates[static_cast<std::size_t>(4 + k)], 3, k);
  month->addWidget(PanelBlanks[3], 3, 5);
  month->addWidget(PanelBlanks[4], 3, 6);
  PanelSun = PanelDays[0];
  PanelMon = PanelDays[1];
  PanelTue = PanelDays[2];
  PanelWed = PanelDays[3];
  PanelThu = PanelDays[4];
  PanelFri = PanelDays[5];
  PanelSat = PanelDays[6];
  PanelBlank1 = PanelBlanks[0];
  PanelBlank2 = PanelBlanks[1];
  PanelBlank3 = PanelBlanks[2];
  PanelBlank4 = PanelBlanks[3];
  PanelBlank5 = PanelBlanks[4];
  PanelDate1 = PanelDates[0];
  PanelDate2 = PanelDates[1];
  PanelDate3 = PanelDates[2];
  PanelDate4 = PanelDates[3];
  PanelDate5 = PanelDates[4];
  PanelDate6 = PanelDates[5];
  PanelDate7 = PanelDates[6];
  PanelDate8 = PanelDates[7];
  PanelDate9 = PanelDates[8];
  LabelNote1 = LabelNotes[0];
  LabelNote2 = LabelNotes[1];
  LabelNote3 = LabelNotes[2];
  auto* body = new QVBoxLayout(PanelMain);
  body->addWidget(LabelMainFG);
  body->addWidget(PanelBorder);
  body->addStretch(1);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(buttons);
  layout->addWidget(PanelMain, 1);  // docked to the bottom
}

void TFormCfg::BuildMetaPage() {
  TabSheetMeta = new QWidget(this);
  QWidget* page = TabSheetMeta;
  EditTitle = NewEdit(128, page);
  EditDescription = NewEdit(128, page);
  EditReplyTo = NewEdit(128, page);
  EditAuthor = NewEdit(128, page);
  cbAddMonthToTitle = new QCheckBox("Add individual month name to title", page);
  gbKeywords = new QGroupBox("Keywords", page);
  // One column and row beyond the KeywordRows keyword rows; with the headers hidden, the last
  // column takes all the remaining width.
  sgKeywords = new TStringGrid(2, KeywordRows + 1, gbKeywords);
  sgKeywords->horizontalHeader()->hide();
  sgKeywords->verticalHeader()->hide();
  sgKeywords->horizontalHeader()->setStretchLastSection(true);
  sgKeywords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sgKeywords->verticalHeader()->setMinimumSectionSize(GridRowHeight);
  sgKeywords->verticalHeader()->setDefaultSectionSize(GridRowHeight);
  auto* keywords = new QVBoxLayout(gbKeywords);
  keywords->addWidget(sgKeywords);

  auto* fields = new QGridLayout;
  AddRow(fields, 0, "Web page title", EditTitle, page);
  AddRow(fields, 1, "Web page description", EditDescription, page);
  AddRow(fields, 2, "Reply to", EditReplyTo, page);
  AddRow(fields, 3, "Author", EditAuthor, page);
  fields->addWidget(cbAddMonthToTitle, 4, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(fields);
  layout->addWidget(gbKeywords, 1);
}

void TFormCfg::BuildHTMLPage() {
  TabSheetHTML = new QWidget(this);
  QWidget* page = TabSheetHTML;
  rgHTML = NewRadioGroup("Additional HTML option",
                         {"Default HTML only", "External files instead", "Add HTML below to default"}, page);
  EditHeaderfile = NewEdit(128, page);
  EditFooterfile = NewEdit(128, page);
  MemoHeader = new QPlainTextEdit(page);
  MemoFooter = new QPlainTextEdit(page);
  // The two boxes share what height the page has left; a few lines each at least.
  MemoHeader->setMinimumHeight(50);
  MemoFooter->setMinimumHeight(50);
  BrowseHeaderfile = NewButton("...", page);
  ButtonBrowseFooterfile = NewButton("...", page);
  BrowseHeaderfile->setFixedWidth(30);
  ButtonBrowseFooterfile->setFixedWidth(30);

  auto* layout = new QGridLayout(page);
  layout->addWidget(rgHTML, 0, 0, 1, 2);
  layout->addWidget(new QLabel("Path and name of header file (128 characters)", page), 1, 0, 1, 2);
  layout->addWidget(EditHeaderfile, 2, 0);
  layout->addWidget(BrowseHeaderfile, 2, 1);
  layout->addWidget(new QLabel("Path and name of footer file (128 characters)", page), 3, 0, 1, 2);
  layout->addWidget(EditFooterfile, 4, 0);
  layout->addWidget(ButtonBrowseFooterfile, 4, 1);
  layout->addWidget(new QLabel("This HTML code will appear before the calendar", page), 5, 0, 1, 2);
  layout->addWidget(MemoHeader, 6, 0, 1, 2);
  layout->addWidget(new QLabel("This HTML code will appear after the calendar", page), 7, 0, 1, 2);
  layout->addWidget(MemoFooter, 8, 0, 1, 2);
  // The two memos stretch equally, sharing the height the page has left over.
  layout->setRowStretch(6, 1);
  layout->setRowStretch(8, 1);
}

void TFormCfg::BuildRecurringPage() {
  // Built on its own and then taken by the tab control, as ever: Qt leaves
  // the grid's captions in the desktop's font then, a point above the window's.
  TabSheetRecurring = new QWidget;
  // Row 0 takes the captions and column 0 the drag handle; SetUpControls writes both.
  sgRecurring = new TStringGrid(4, RecurringRows, TabSheetRecurring);
  sgRecurring->setToolTip("Drag grey column on left to rearrange entries");
  sgRecurring->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sgRecurring->verticalHeader()->setMinimumSectionSize(GridRowHeight);
  sgRecurring->verticalHeader()->setDefaultSectionSize(GridRowHeight);
  auto* layout = new QVBoxLayout(TabSheetRecurring);
  layout->addWidget(sgRecurring);  // docked to the bottom, filling the page
}

void TFormCfg::SetFocusOrders() {
  QWidget::setTabOrder(ButtonOk, ButtonCancel);
  // After the two buttons, the focus goes to the tab control; each page's controls then follow
  // their own chain below.
  QWidget::setTabOrder(ButtonCancel, PageControlConfiguration);
  ChainFocus({EditNewCalendar, ButtonCreate, rgNewCfg, cbDeleteCalendar, ButtonDeleteCalendar, DateTimePickerPurge});
  ChainFocus({EditPath, ButtonBrowseHTMLOutput, rgStartyear, rgHTMLfilename, rgStartweek, DateTimePickerSelectStart,
              cbAddYear, EditFTPUsername, EditFTPhost, EditFTPport, EditFTPPassword, EditFTPpath,
              rgFilenameExtension, cbAllowLink});
  ChainFocus({cbLanguage, rgLanguage, EditLanguage, EditSun, EditMon, EditTue, EditWed, EditThu, EditFri, EditSat,
              ButtonAddLang, EditJan, EditFeb, EditMar, EditApr, EditMay, EditJun, EditJul, EditAug, EditSep,
              EditOct, EditNov, EditDec});
  ChainFocus({rgAlignTable, rgAlignDate, rgYearLabel, rgMonthLabel, cbHeadingYear, cbHeadingMonth, cbHeadingDay,
              EditStyleSheet, EditbgImage, EditFont, ButtonFont, SpinEditBorderWidth, SpinEditWidth, cbLastUpdate,
              cbDisplayTitle, cbBorderColor, cbColumnWidth, cbRowHeight, cbNoteDivider, rgMonthLinks});
  ChainFocus({ButtonBGmain, ButtonFGmain, ButtonBGmonth, ButtonFGmonth, ButtonBGday, ButtonFGday, ButtonBGblank,
              ButtonFGblank, ButtonBGdate, ButtonFGdate, ButtonBGnote, ButtonFGnote, ButtonBorder});
  ChainFocus({EditTitle, EditDescription, EditReplyTo, EditAuthor, cbAddMonthToTitle, sgKeywords});
  ChainFocus({rgHTML, EditHeaderfile, EditFooterfile, MemoHeader, MemoFooter, BrowseHeaderfile,
              ButtonBrowseFooterfile});
}

void TFormCfg::ConnectHandlers() {
  connect(ButtonOk, &QPushButton::clicked, this, &TFormCfg::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormCfg::ButtonCancelClick);
  connect(rgStartyear, &TRadioGroup::Click, this, &TFormCfg::rgStartyearClick);
  connect(ButtonFont, &QPushButton::clicked, this, &TFormCfg::ButtonFontClick);
  connect(ButtonBrowseHTMLOutput, &QPushButton::clicked, this, &TFormCfg::ButtonBrowseHTMLOutputClick);
  connect(BrowseHeaderfile, &QPushButton::clicked, this, &TFormCfg::BrowseHeaderfileClick);
  connect(ButtonBrowseFooterfile, &QPushButton::clicked, this, &TFormCfg::ButtonBrowseFooterfileClick);
  connect(ButtonCreate, &QPushButton::clicked, this, &TFormCfg::ButtonCreateClick);
  connect(ButtonDeleteCalendar, &QPushButton::clicked, this, &TFormCfg::ButtonDeleteCalendarClick);
  connect(cbLanguage, &TComboBox::Change, this, &TFormCfg::cbLanguageChange);
  connect(ButtonAddLang, &QPushButton::clicked, this, &TFormCfg::ButtonAddLangClick);
  connect(ButtonBGmain, &QPushButton::clicked, this, &TFormCfg::ButtonBGmainClick);
  connect(ButtonFGmain, &QPushButton::clicked, this, &TFormCfg::ButtonFGmainClick);
  connect(ButtonBGmonth, &QPushButton::clicked, this, &TFormCfg::ButtonBGmonthClick);
  connect(ButtonFGmonth, &QPushButton::clicked, this, &TFormCfg::ButtonFGmonthClick);
  connect(ButtonBGday, &QPushButton::clicked, this, &TFormCfg::ButtonBGdayClick);
  connect(ButtonFGday, &QPushButton::clicked, this, &TFormCfg::ButtonFGdayClick);
  connect(ButtonBGblank, &QPushButton::clicked, this, &TFormCfg::ButtonBGblankClick);
  connect(ButtonFGblank, &QPushButton::clicked, this, &TFormCfg::ButtonFGblankClick);
  connect(ButtonBGdate, &QPushButton::clicked, this, &TFormCfg::ButtonBGdateClick);
  connect(ButtonFGdate, &QPushButton::clicked, this, &TFormCfg::ButtonFGdateClick);
  connect(ButtonBGnote, &QPushButton::clicked, this, &TFormCfg::ButtonBGnoteClick);
  connect(ButtonFGnote, &QPushButton::clicked, this, &TFormCfg::ButtonFGnoteClick);
  connect(ButtonBorder, &QPushButton::clicked, this, &TFormCfg::ButtonBorderClick);
  // A date the user picks replaces a stored date that could not be shown.
  connect(DateTimePickerPurge, &QDateEdit::dateChanged, this, [this] { unshownPurge_.reset(); });
  connect(DateTimePickerSelectStart, &QDateEdit::dateChanged, this, [this] { unshownStart_.reset(); });
  // The memos are the snippets: every edit reaches the page writer at once.
  connect(MemoHeader, &QPlainTextEdit::textChanged, this, [this] { HeaderSnippet = FromMemo(MemoHeader); });
  connect(MemoFooter, &QPlainTextEdit::textChanged, this, [this] { FooterSnippet = FromMemo(MemoFooter); });
}

void TFormCfg::FormCreate() {
  // A snippet file that cannot be read skips the rest of the set-up, so the
  // delete list then starts empty.
  RunHandler([this] {
    try {
      LoadSnippetFiles("");
    } catch (...) {
      // The snippets are kept even on failure, so the memos show what did load, such as a header
      // read before the footer failed; createdCalendars_ stays empty, so SetUpControls leaves the
      // delete list alone.
      createdSnippets_ = {HeaderSnippet, FooterSnippet};
      throw;
    }
    createdSnippets_ = {HeaderSnippet, FooterSnippet};
    // An empty list when there is no main window, so SetUpControls still clears the delete list.
    createdCalendars_.emplace();
    if (FormMain) createdCalendars_ = FormMain->cbSelectCalendar->Items();
  });
}

void TFormCfg::SetUpControls() {
  // The tab control lies behind the two buttons.
  PageControlConfiguration->lower();
  SetFocusOrders();
  // The four widths, 18, 40, 40 and 355, fit the drag handle, the month, the day and the
  // description.
  sgRecurring->SetColWidth(0, 18);
  sgRecurring->SetColWidth(1, 40);
  sgRecurring->SetColWidth(2, 40);
  sgRecurring->SetColWidth(3, 355);
  sgRecurring->SetCells(1, 0, "Month");
  sgRecurring->SetCells(2, 0, "Day");
  sgRecurring->SetCells(3, 0, "Description");
  // The memos take the snippets as FormCreate found them; ShowSnippets shows the snippets as they
  // are now.
  SetMemo(MemoHeader, createdSnippets_.first);
  SetMemo(MemoFooter, createdSnippets_.second);
  if (createdCalendars_) {
    cbDeleteCalendar->ClearItems();
    for (const std::string& name : *createdCalendars_) cbDeleteCalendar->AddItem(name);
    // The text is cleared, so no calendar is chosen for deletion.
    cbDeleteCalendar->SetText("");
  }
}

void TFormCfg::FormResize() {
  // The tab control fills all the width but 8 pixels and all the height but a bottom strip of 70.
  // For example, at 512 by 460 the tab control is 504 by 390, the buttons' top is 390 plus 22,
  // Cancel starts at x 429 and OK at x 346, leaving 8 pixels between them.
  PageControlConfiguration->setGeometry(0, 0, width() - 8, height() - 70);
  const int top = height() - 70 + (70 - ButtonHeight) / 2;
  ButtonCancel->setGeometry(width() - 8 - ButtonWidth, top, ButtonWidth, ButtonHeight);
  ButtonOk->setGeometry(width() - 2 * (8 + ButtonWidth), top, ButtonWidth, ButtonHeight);
}

void TFormCfg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Controls made later are placed as they are made.
  if (ControlsBuilt()) FormResize();
}

// The title bar offers no close box; only OK and Cancel close the window.
void TFormCfg::closeEvent(QCloseEvent* event) { event->ignore(); }

void TFormCfg::rgStartyearClick() {
  // Item 2 is "Selected month"; only that option uses the start date.
  const bool selectedMonth = rgStartyear->ItemIndex() == 2;
  DateTimePickerSelectStart->setEnabled(selectedMonth);
  LabelSelectStart->setEnabled(selectedMonth);
}

void TFormCfg::ButtonFontClick() {
  // The chooser starts on the face last accepted in it, not on the box's text.
  const std::optional<std::string> face = ChooseFont(fontFace_);
  // A cancelled chooser leaves both the remembered face and the box unchanged.
  if (!face) return;
  fontFace_ = *face;
  EditFont->SetText(*face);
}

void TFormCfg::ButtonBrowseHTMLOutputClick() {
  RunHandler([this] {
    const std::optional<std::string> folder = ChooseFolder("/", true);
    // A cancelled chooser leaves the path as it was, but the working folder is still restored
    // below.
    if (folder) EditPath->SetPath(*folder);
    // The chooser may have moved the working folder; every relative path is the program folder's.
    std::error_code ec;
    std::filesystem::current_path(OsPath(ProgramDir), ec);
    // A failed return to the program folder is raised inside RunHandler, which reports it.
    if (ec) RaiseIoError(ec.value(), OsPath(ProgramDir));
  });
}

void TFormCfg::BrowseHeaderfileClick() { ChooseHtmlFile(EditHeaderfile); }
void TFormCfg::ButtonBrowseFooterfileClick() { ChooseHtmlFile(EditFooterfile); }

// The filter and the file name are remembered across both browse buttons, so the second chooser
// starts where the first one ended; only an existing file is accepted.
void TFormCfg::ChooseHtmlFile(TEdit* target) {
  TFileRequest request;
  request.FilterNames = {"HTML files (*.html)", "All files (*.*)"};
  // The first pattern matches both .htm and .html, although its name shows only the one.
  request.FilterPatterns = {"*.htm;*.html", "*"};
  request.FilterIndex = fileFilterIndex_;
  request.FileName = fileName_;
  request.MustExist = true;
  const std::optional<TFileChoice> choice = ChooseFile(request);
  if (!choice) return;
  fileFilterIndex_ = choice->FilterIndex;
  fileName_ = choice->FileName;
  target->SetPath(choice->FileName);
}

// The current snippets are shown, with the memos' signals blocked, so showing them does not
// rewrite the snippets.
void TFormCfg::ShowSnippets() {
  SetMemo(MemoHeader, HeaderSnippet);
  SetMemo(MemoFooter, FooterSnippet);
}
