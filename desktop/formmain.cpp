// Dayquill's main window.
#include "desktop/formmain.h"

#include "data/hooks.h"
#include "data/language.h"
#include "data/names.h"
#include "data/notes.h"
#include "data/recurring.h"
#include "data/settings.h"
#include "data/state.h"
#include "desktop/formabout.h"
#include "desktop/formaddnote.h"
#include "desktop/formcfg.h"
#include "desktop/formpurge.h"
#include "desktop/startup.h"
#include "pages/monthgrid.h"
#include "pages/publish.h"
#include "pages/state.h"
#include "pages/writerun.h"
#include "platform/credentials.h"
#include "platform/errors.h"
#include "platform/ftp.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "widgets/combobox.h"
#include "widgets/dialogs.h"
#include "widgets/gauge.h"
#include "widgets/latin1.h"
#include "widgets/monthgrid.h"
#include "widgets/shell.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

TFormMain* FormMain = nullptr;

namespace {

constexpr const char* CalendarsFolder = "calendars";
constexpr const char* DefaultNotesName = "calendars\\default calendar";
constexpr const char* DefaultCfgName = "calendars\\default calendar.cfg";
constexpr const char* DefaultRecurringName = "calendars\\default calendar.rcr";
// How often a close that waits for the credential store is tried again.
constexpr int CloseRetryMs = 50;

QPushButton* NewButton(QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setAutoDefault(false);
  return button;
}

bool Exists(const std::string& storedPath) {
  std::error_code ec;
  return std::filesystem::exists(OsPath(storedPath), ec);
}

void EmptyNoteTable() {
  for (TNoteRecord& slot : NoteTable) EmptyRecord(slot);
}

void CreateEmptyFile(const std::string& storedPath) {
  TTextWriter file(OsPath(storedPath), TTextWriter::TMode::Rewrite);
  file.Close();
}

// The user's long time form without its time zone: the last-update line of a
// page states the time as the user's clock showed it.
QString LongTimeFormat() {
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  format.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
  return format.trimmed();
}

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QWidget(parent), FtpClient1(std::make_unique<TFtpClient>()) {
  FormMain = this;
  setWindowTitle(MainCaption);

  Panel1 = new QFrame(this);
  static_cast<QFrame*>(Panel1)->setFrameShape(QFrame::StyledPanel);
  ButtonAbout = NewButton(Panel1);
  ButtonCfg = NewButton(Panel1);
  ButtonWrite = NewButton(Panel1);
  ButtonPublish = NewButton(Panel1);
  ButtonHelp = NewButton(Panel1);
  cbSelectCalendar = new TComboBox(Panel1);
  cbSelectCalendar->SetSorted(true);
  cbSelectCalendar->SetText("default calendar");
  cbSelectCalendar->setToolTip("Select calendar from list");
  cbSelectCalendar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  ButtonPurge = NewButton(Panel1);
  ButtonExit = NewButton(Panel1);
  ButtonPrev = NewButton(this);
  ButtonNext = NewButton(this);
  GaugeUsage = new TGauge(this);
  GaugeUsage->SetMinValue(0);
  GaugeUsage->SetMaxValue(NoteTableSize);
  GaugeUsage->setToolTip("Percentage of available entries used");
  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  LabelDate = new QLabel("LabelDate", Bevel1);
  LabelDate->setAlignment(Qt::AlignCenter);
  Calendar1 = new TCalendar(this);
  Calendar1->setToolTip("DoubleClick on date to add note");

  for (int k = 0; k < MainButtonCount; ++k) ShowButtonText(static_cast<TMainButton>(k));
  // No language key sets the Exit button's hint.
  ButtonExit->setToolTip("Terminate the program");

  auto* firstRow = new QHBoxLayout;
  for (QPushButton* button : {ButtonAbout, ButtonCfg, ButtonWrite, ButtonPublish, ButtonHelp}) {
    firstRow->addWidget(button);
  }
  auto* secondRow = new QHBoxLayout;
  secondRow->addWidget(cbSelectCalendar, 1);
  secondRow->addWidget(ButtonPurge);
  secondRow->addWidget(ButtonExit);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->addLayout(firstRow);
  panelLayout->addLayout(secondRow);

  auto* bevelLayout = new QHBoxLayout(Bevel1);
  bevelLayout->setContentsMargins(6, 2, 6, 2);
  bevelLayout->addWidget(LabelDate);
  auto* thirdRow = new QHBoxLayout;
  thirdRow->addWidget(ButtonPrev);
  thirdRow->addWidget(ButtonNext);
  thirdRow->addWidget(GaugeUsage, 1);
  thirdRow->addWidget(Bevel1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addLayout(thirdRow);
  layout->addWidget(Calendar1, 1);
  resize(560, 420);

  connect(ButtonAbout, &QPushButton::clicked, this, &TFormMain::ButtonAboutClick);
  connect(ButtonCfg, &QPushButton::clicked, this, &TFormMain::R);
  connect(ButtonWrite, &QPushButton::clicked, this, &TFormMain::ButtonWriteClick);
  connect(ButtonPublish, &QPushButton::clicked, this, &TFormMain::ButtonPublishClick);
  connect(ButtonHelp, &QPushButton::clicked, this, &TFormMain::ButtonHelpClick);
  connect(cbSelectCalendar, &TComboBox::Change, this, &TFormMain::cbSelectCalendarChange);
  connect(ButtonPurge, &QPushButton::clicked, this, &TFormMain::ButtonPurgeClick);
  connect(ButtonExit, &QPushButton::clicked, this, &TFormMain::ButtonExitClick);
  connect(ButtonPrev, &QPushButton::clicked, this, &TFormMain::ButtonPrevClick);
  connect(ButtonNext, &QPushButton::clicked, this, &TFormMain::ButtonNextClick);
  connect(Calendar1, &TCalendar::Change, this, &TFormMain::Calendar1Change);
  connect(Calendar1, &TCalendar::DblClick, this, &TFormMain::Calendar1DblClick);

  // What the data and page layers ask of this window.
  ShowMessageHook = [](const std::string& text) { ShowPlainBox(text); };
  SetCredentialNotice([](const std::string& text) { ShowPlainBox(text); });
  CalendarNameHook = [this] { return cbSelectCalendar->Text(); };
  ButtonTextObserver = [this](TMainButton button) { ShowButtonText(button); };
  GridToTodayHook = [this] { Calendar1->SetDate(Today.Year, Today.Month, Today.Day); };
  ShortDateHook = [](const TDateTime& t) {
    return FromQt(QLocale::system().toString(QDate(t.Year, t.Month, t.Day), QLocale::ShortFormat));
  };
  LongTimeHook = [](const TDateTime& t) {
    return FromQt(QLocale::system().toString(QTime(t.Hour, t.Minute, t.Second), LongTimeFormat()));
  };
  PublishingHook = [this] { EnableCommands(); };
  // While the FTP client waits the window keeps redrawing and other commands may run.
  FtpPumpHook = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); };
  // While the credential store is asked (a prompt of the service may wait for
  // the user) the windows only redraw: keys and clicks wait until the call has
  // ended, so no command runs part-way through the one that asked.
  CredentialPumpHook = [] {
    // One pass: with input held back there is always something left to do.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The input held back is taken by the message loop's next pass once the
    // call has ended, not only when the display sends its next event.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
  };

  FormCreate();
}

TFormMain::~TFormMain() {
  ShowMessageHook = nullptr;
  SetCredentialNotice(nullptr);
  CalendarNameHook = nullptr;
  ButtonTextObserver = nullptr;
  GridToTodayHook = nullptr;
  ShortDateHook = nullptr;
  LongTimeHook = nullptr;
  PublishingHook = nullptr;
  FtpPumpHook = nullptr;
  CredentialPumpHook = nullptr;
  if (FormMain == this) FormMain = nullptr;
}

QPushButton* TFormMain::Button(TMainButton button) const {
  switch (button) {
    case TMainButton::About: return ButtonAbout;
    case TMainButton::Cfg: return ButtonCfg;
    case TMainButton::Write: return ButtonWrite;
    case TMainButton::Prev: return ButtonPrev;
    case TMainButton::Next: return ButtonNext;
    case TMainButton::Publish: return ButtonPublish;
    case TMainButton::Help: return ButtonHelp;
    case TMainButton::Purge: return ButtonPurge;
    case TMainButton::Exit: return ButtonExit;
  }
  return nullptr;
}

void TFormMain::EnableCommands() {
  const bool idle = !PublishRunning();
  for (QPushButton* button : {ButtonWrite, ButtonPublish, ButtonExit}) button->setEnabled(idle);
  EnableCalendarSelector();
  // A window whose controls are not made yet sets them when it opens.
  if (TFormCfg* cfg = FormCfg.IfBuilt()) cfg->EnableCommands();
  if (TFormAddNote* editor = FormAddNote.IfBuilt()) editor->EnableCommands();
  if (TFormPurge* purge = FormPurge.IfBuilt()) purge->EnableCommands();
}

void TFormMain::EnableCalendarSelector() {
  const TFormCfg* cfg = FormCfg.IfBuilt();
  cbSelectCalendar->setEnabled(!PublishRunning() && !(cfg && cfg->isVisible()));
}

void TFormMain::ShowButtonText(TMainButton button) {
  const TButtonText& text = MainButtonTexts[static_cast<std::size_t>(button)];
  QPushButton* target = Button(button);
  target->setText(ToQt(text.Caption));
  if (button != TMainButton::Exit) target->setToolTip(ToQt(text.Hint));
}

void TFormMain::FormCreate() {
  ProgramDir = ProgramDirFromExecutable(ExecutablePath());

  setTabOrder(ButtonAbout, ButtonCfg);
  setTabOrder(ButtonCfg, ButtonWrite);
  setTabOrder(ButtonWrite, ButtonPublish);
  setTabOrder(ButtonPublish, ButtonHelp);
  setTabOrder(ButtonHelp, cbSelectCalendar);
  setTabOrder(cbSelectCalendar, ButtonPurge);
  setTabOrder(ButtonPurge, ButtonExit);
  setTabOrder(ButtonExit, ButtonPrev);
  setTabOrder(ButtonPrev, ButtonNext);
  setTabOrder(ButtonNext, Calendar1);

  // Centred on the screen; shown now, so that the boxes of the steps below stand over it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  show();
  setEnabled(true);
  raise();
  activateWindow();

  // A failed step shows its error and start-up goes on, so the window always
  // ends with an empty or loaded table, the list, the label and the week start.
  RunHandler([this] { CreateDefaultCalendarFiles(); });
  RunHandler([] { LoadConfig(); });
  RunHandler([] { LoadLanguage(Settings.LANGUAGESELECTED); });
  RunHandler([] { LoadNotes(); });
  ListCalendars();
  GaugeUsage->SetProgress(CountUsedSlots());
  UpdateDateLabel();
  Calendar1->SetStartOfWeek(Settings.STARTWEEK);
}

void TFormMain::CreateDefaultCalendarFiles() {
  if (!Exists(DefaultNotesName)) {
    NotesFile = DefaultNotesName;
    CreateEmptyFile(NotesFile);
  }
  if (!Exists(DefaultCfgName)) {
    CfgFile = DefaultCfgName;
    SaveConfig(0);
  }
  if (!Exists(DefaultRecurringName)) CreateEmptyFile(DefaultRecurringName);
}

void TFormMain::ListCalendars() {
  std::error_code ec;
  std::filesystem::directory_iterator entries(OsPath(CalendarsFolder), ec);
  if (ec) return;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!IsDottedName(name)) cbSelectCalendar->AddItem(name);
  }
}

void TFormMain::UpdateDateLabel() {
  const std::string& month = MonthNames[static_cast<std::size_t>(Calendar1->Month() - 1)];
  LabelDate->setText(ToQt(month + " " + IntToStr(Calendar1->Day()) + ", " + IntToStr(Calendar1->Year())));
}

void TFormMain::MoveMonths(int months) {
  int month = Calendar1->Month() + months;
  int year = Calendar1->Year();
  while (month < 1) {
    month += 12;
    --year;
  }
  while (month > 12) {
    month -= 12;
    ++year;
  }
  Calendar1->SetDate(year, month, std::min(Calendar1->Day(), DaysInMonth(month, year)));
}

void TFormMain::ButtonPrevClick() { MoveMonths(-1); }
void TFormMain::ButtonNextClick() { MoveMonths(1); }
void TFormMain::Calendar1Change() { UpdateDateLabel(); }

void TFormMain::cbSelectCalendarChange() {
  const std::string name = cbSelectCalendar->Text();
  // A name that no calendar can have ("default calendar.cfg", "../x") would
  // bind another file as the notes file, which the next store would replace:
  // it names no calendar, and the calendar in use stays bound.
  if (!name.empty() && CalendarNameRefusal(name)) {
    ShowErrorBox(EInOutError(ioFileNotFound).what());
    return;
  }
  EmptyNoteTable();
  Settings.NOTEPATH = "calendars\\";
  NotesFile = ProgramDir + Settings.NOTEPATH + name;
  CfgFile = ProgramDir + Settings.NOTEPATH + name + ".cfg";
  // Each step reports its own failure and the others still run, as at
  // start-up: the table always holds the notes of the calendar whose files
  // are now bound, so a later store cannot replace them with an empty table.
  // A name without files fails three loads alike; its message is shown once.
  std::string shown;
  const auto step = [&shown](const std::function<void()>& load) {
    try {
      load();
      return true;
    } catch (const std::exception& error) {
      if (error.what() != shown) ShowErrorBox(error.what());
      shown = error.what();
      return false;
    }
  };
  bool read = step([] { LoadConfig(); });
  read = step([] { LoadRecurring(); }) || read;
  step([] { LoadLanguage(Settings.LANGUAGESELECTED); });
  read = step([] { LoadNotes(); }) || read;
  GaugeUsage->SetProgress(CountUsedSlots());
  UpdateDateLabel();
  Calendar1->SetStartOfWeek(Settings.STARTWEEK);
  // The caption names the calendar whose files are in use; a typed name
  // that has none leaves it naming the calendar before.
  if (read) setWindowTitle(ToQt("Quillmont - " + name));
}

void TFormMain::ButtonWriteClick() {
  RunHandler([] { WriteRun(); });
}

void TFormMain::ButtonPublishClick() {
  RunHandler([this] { PublishRun(*FtpClient1); });
}

void TFormMain::ButtonHelpClick() { ShellOpen("doc/index.html", "", "", SW_SHOWNORMAL); }

void TFormMain::ButtonAboutClick() {
  if (TFormAbout* about = FormAbout.Window()) about->Open();
}

void TFormMain::R() {
  if (TFormCfg* cfg = FormCfg.Window()) cfg->Open();
}

void TFormMain::ButtonPurgeClick() {
  if (TFormPurge* purge = FormPurge.Window()) purge->Open();
}

void TFormMain::Calendar1DblClick() {
  TFormAddNote* editor = FormAddNote.Window();
  if (!editor) return;
  const TDate selected{Calendar1->Month(), Calendar1->Day(), Calendar1->Year()};
  UpdateDateLabel();
  FindDateRecord(selected.Month, selected.Day, selected.Year);
  editor->Open(FromQt(LabelDate->text()));
}

void TFormMain::ButtonExitClick() {
  EmptyNoteTable();
  // Ends the message loop whatever else is shown: Qt's quit would first ask
  // every window to close, and the configuration window, which only OK and
  // Cancel close, would keep the program running.
  QCoreApplication::exit(0);
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // While the note editor, the purge window or the about box is shown the
  // window takes no input, its close box included: the entry being edited is
  // not lost.
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  // A close while the credential store is asked comes once the call has
  // ended, after the command that asked.
  if (CredentialCallWaiting()) {
    event->ignore();
    QTimer::singleShot(CloseRetryMs, this, &QWidget::close);
    return;
  }
  // An upload that is waiting fails at once.
  FtpClient1->Abort();
  event->accept();
  ButtonExitClick();
}
