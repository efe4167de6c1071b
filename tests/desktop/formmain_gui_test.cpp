// The main window: date label, month navigation, the calendar switch, Write,
// Publish, Help, the relabelling and Exit.
#include "tests/desktop/dayquill_fixture.h"
#include "tests/support/specialfiles.h"

#include "data/hooks.h"
#include "data/notes.h"
#include "desktop/formabout.h"
#include "desktop/formaddnote.h"
#include "desktop/formcfg.h"
#include "desktop/formpurge.h"
#include "pages/publish.h"
#include "pages/state.h"
#include "platform/ftp.h"
#include "tests/support/ftpserver.h"
#include "widgets/edits.h"
#include "widgets/gauge.h"
#include "widgets/monthgrid.h"
#include "widgets/radiogroup.h"
#include "widgets/stringgrid.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class MainWindowTest : public DayquillTest {
 protected:
  // A calendar of its own: notes file with used slots, settings lines (pages go
  // to the test's folder unless they say otherwise), no recurring entries.
  void MakeCalendar(const std::string& name, int usedSlots, const std::string& settings) {
    std::string notes;
    for (int k = 0; k < usedSlots; ++k) notes += NoteLine(4, 1 + k, 2003);
    WriteBytes(Path("calendars/" + name), notes);
    WriteBytes(Path("calendars/" + name + ".cfg"), "HTMLPATH=" + Folder() + "\r\n" + settings);
    WriteBytes(Path("calendars/" + name + ".rcr"), "");
  }
  // Started on a calendar whose five FTP settings name a server on this machine.
  void StartOnSite(int port) {
    MakeCalendar("site", 0,
                 "FTPHOST=127.0.0.1\r\nFTPPORT=" + std::to_string(port) +
                     "\r\nFTPUSER=quill\r\nFTPPASSWORD=secret\r\nFTPREMOTEDIR=/\r\n");
    Start();
    ChooseCalendar(IndexOf("site"));
  }
  // A real FTP server, and the calendar "site" whose settings name it, with a
  // note on today's date that its purge date would empty.
  void MakeSite() {
    std::filesystem::create_directories(Path("server"));
    ftp_ = std::make_unique<TFtpTestServer>(TFtpTestServer::TOptions{.Root = Path("server")});
    ASSERT_TRUE(ftp_->Running()) << ftp_->Error();
    MakeCalendar("site", 0,
                 "TITLE=Pages of site\r\nPURGEYEAR=2100\r\nSELECTEDSTARTYEAR=2002\r\nSELECTEDSTARTMONTH=1\r\n"
                 "FTPHOST=127.0.0.1\r\nFTPPORT=" +
                     ftp_->PortText() + "\r\nFTPUSER=" + ftp_->Options().User +
                     "\r\nFTPPASSWORD=" + ftp_->Options().Password + "\r\nFTPREMOTEDIR=/\r\n");
    WriteBytes(Path("calendars/site"), TodaysNoteLine("public note of site"));
  }
  // The server holds the fourteen pages of the output folder, and they are "site"'s.
  void ExpectSitesPagesOnTheServer() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path("server"))) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names.size(), 14u);
    for (const std::string& name : names) EXPECT_EQ(ReadBytes(Path("server/" + name)), ReadBytes(Path(name))) << name;
    const std::string year = ReadBytes(Path("server/calendar.html"));
    EXPECT_NE(year.find("<TITLE>Pages of site</TITLE>"), std::string::npos);
    EXPECT_NE(year.find("public note of site"), std::string::npos);
    EXPECT_EQ(year.find("of other"), std::string::npos);
  }
  // Runs action once, from the message loop, as soon as the server has
  // received the first page; Acted tells whether it ran.
  void AfterTheFirstPage(std::function<void()> action) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this, action] {
      if (ftp_->Commands("RECEIVED").empty()) return;
      poll_.stop();
      Acted = true;
      EXPECT_TRUE(PublishRunning());
      action();
    });
    poll_.start();
  }
  bool Acted = false;

  // A notes file line with one note on today's date.
  static std::string TodaysNoteLine(const std::string& note) {
    const QDate today = QDate::currentDate();
    TNoteRecord entry;
    entry.Month = today.month();
    entry.Day = today.day();
    entry.Year = today.year();
    entry.Notes[0] = note;
    return NoteLine(entry) + "\r\n";
  }
  // Where today stands in the month grid, which shows today's month.
  static QPoint TodaysCell() {
    const TMonthGrid& layout = FormMain->Calendar1->Layout();
    for (int row = 0; row < 6; ++row) {
      for (int col = 0; col < 7; ++col) {
        if (layout.Days[row][col] == Today.Day) return FormMain->Calendar1->CellRect(row, col).center();
      }
    }
    ADD_FAILURE() << "today is not in the grid";
    return {};
  }
  // The main window's controls held while an upload runs.
  static std::vector<std::pair<const char*, QWidget*>> HeldControls() {
    return {{"Write", FormMain->ButtonWrite},
            {"Publish", FormMain->ButtonPublish},
            {"selector", FormMain->cbSelectCalendar},
            {"Exit", FormMain->ButtonExit}};
  }
  // The calendars folder's files with their bytes and times.
  using TFiles = std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>;
  TFiles CalendarFiles() const {
    TFiles files = Snapshot();
    std::erase_if(files, [this](const auto& file) { return file.first.rfind(Path("calendars/"), 0) != 0; });
    return files;
  }
  // No file of the calendars folder made, erased or changed since before.
  void ExpectUnchanged(const TFiles& before) const {
    const TFiles now = CalendarFiles();
    std::vector<std::string> changed;
    for (const TFiles* files : {&before, &now}) {
      for (const auto& [name, file] : *files) {
        const bool same = before.contains(name) && now.contains(name) && before.at(name) == now.at(name);
        if (!same && std::find(changed.begin(), changed.end(), name) == changed.end()) changed.push_back(name);
      }
    }
    EXPECT_EQ(changed, std::vector<std::string>{});
  }

  std::string Label() const { return FormMain->LabelDate->text().toStdString(); }
  std::string Caption() const { return FormMain->windowTitle().toStdString(); }
  TDate GridDate() const {
    return {FormMain->Calendar1->Month(), FormMain->Calendar1->Day(), FormMain->Calendar1->Year()};
  }

 private:
  std::unique_ptr<TFtpTestServer> ftp_;
  QTimer poll_;
};

TEST_F(MainWindowTest, TheKeyboardFocusRunsThroughTheElevenControlsInOrder) {
  Start();
  const std::vector<QWidget*> order = {FormMain->ButtonAbout, FormMain->ButtonCfg,   FormMain->ButtonWrite,
                                       FormMain->ButtonPublish, FormMain->ButtonHelp, FormMain->cbSelectCalendar,
                                       FormMain->ButtonPurge, FormMain->ButtonExit,  FormMain->ButtonPrev,
                                       FormMain->ButtonNext,  FormMain->Calendar1};
  std::vector<QWidget*> chain;
  QWidget* widget = FormMain->ButtonAbout;
  do {
    if (std::find(order.begin(), order.end(), widget) != order.end()) chain.push_back(widget);
    widget = widget->nextInFocusChain();
  } while (widget != FormMain->ButtonAbout && chain.size() < order.size());
  EXPECT_EQ(chain, order);
}

TEST_F(MainWindowTest, TheDateLabelNamesTheGridsDate) {
  Start();
  const struct {
    int year, month, day;
    const char* label;
  } cases[] = {{2002, 3, 5, "March 5, 2002"}, {2002, 12, 31, "December 31, 2002"}, {1999, 1, 1, "January 1, 1999"}};
  for (const auto& c : cases) {
    FormMain->Calendar1->SetDate(c.year, c.month, c.day);
    EXPECT_EQ(Label(), c.label);
  }
  // A click on a day is a change of the date too.
  FormMain->Calendar1->SetDate(2002, 3, 5);
  const TMonthGrid& layout = FormMain->Calendar1->Layout();
  QTest::mouseClick(FormMain->Calendar1, Qt::LeftButton, {}, FormMain->Calendar1->CellRect(2, 0).center());
  EXPECT_EQ(Label(), "March " + std::to_string(layout.Days[2][0]) + ", 2002");
}

TEST_F(MainWindowTest, MonthNavigationKeepsTheDayOrCutsItToTheMonthsEnd) {
  Start();
  const struct {
    TDate from;
    QPushButton* TFormMain::*button;
    TDate to;
    const char* label;
  } cases[] = {
      {{1, 31, 2002}, &TFormMain::ButtonNext, {2, 28, 2002}, "February 28, 2002"},
      {{3, 31, 2004}, &TFormMain::ButtonPrev, {2, 29, 2004}, "February 29, 2004"},
      {{12, 15, 2002}, &TFormMain::ButtonNext, {1, 15, 2003}, "January 15, 2003"},
      {{1, 15, 2003}, &TFormMain::ButtonPrev, {12, 15, 2002}, "December 15, 2002"},
      {{5, 31, 2002}, &TFormMain::ButtonNext, {6, 30, 2002}, "June 30, 2002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FormMain->Calendar1->SetDate(c.from.Year, c.from.Month, c.from.Day);
    QTest::mouseClick(FormMain->*c.button, Qt::LeftButton);
    EXPECT_EQ(GridDate(), c.to);
    EXPECT_EQ(Label(), c.label);
  }
}

TEST_F(MainWindowTest, ChoosingACalendarFromTheListSwitchesToItAndWritesNoFile) {
  MakeCalendar("work", 3, "STARTWEEK=1\r\nLANGUAGESELECTED=English\r\n");
  Start();
  FormMain->Calendar1->SetDate(2003, 4, 2);
  const auto before = Snapshot();

  ChooseCalendar(IndexOf("work"));
  EXPECT_EQ(Caption(), "Quillmont - work");
  EXPECT_EQ(NotesFile, Folder() + "calendars\\work");
  EXPECT_EQ(CfgFile, Folder() + "calendars\\work.cfg");
  EXPECT_EQ(FormMain->GaugeUsage->Progress(), 3);
  EXPECT_EQ(FormMain->Calendar1->StartOfWeek(), 1);
  EXPECT_EQ(FormMain->Calendar1->HeaderText(0), QLocale::system().dayName(1, QLocale::ShortFormat));
  EXPECT_EQ(FormMain->Calendar1->Layout(), LayoutMonthGrid(4, 2003, 1));
  EXPECT_EQ(GridDate(), (TDate{4, 2, 2003}));  // the grid keeps its date
  EXPECT_EQ(CalendarInUse(), "work");

  ChooseCalendar(IndexOf("default calendar"));
  EXPECT_EQ(Caption(), "Quillmont - default calendar");
  EXPECT_EQ(NotesFile, Folder() + "calendars\\default calendar");
  EXPECT_EQ(FormMain->GaugeUsage->Progress(), 0);
  EXPECT_EQ(FormMain->Calendar1->StartOfWeek(), 0);

  QTest::mouseClick(FormMain->ButtonExit, Qt::LeftButton);
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(Snapshot(), before);
}

// A switch to a calendar one of whose files is a stray FIFO or a link to a
// device: that step is refused at once with the message of a file that cannot
// be opened, the other steps run, the window answers, and memory stays bounded.
TEST_F(MainWindowTest, ASwitchToFilesThatAreNotRegularAnswersAtOnce) {
  const struct {
    const char* calendar;
    std::string file;  // made a FIFO, or a link to target
    std::string target;
    int usedSlots;
  } cases[] = {
      {"fifo", "calendars/fifo", "", 0},
      {"zeronotes", "calendars/zeronotes", "/dev/zero", 0},
      {"zerosettings", "calendars/zerosettings.cfg", "/dev/zero", 2},
      {"fifosettings", "calendars/fifosettings.cfg", "", 2},
      {"zerorecurring", "calendars/zerorecurring.rcr", "/dev/zero", 2},
      {"stray", "Stray.lang", "", 2},
  };
  for (const auto& c : cases) {
    MakeCalendar(c.calendar, 2, c.calendar == std::string("stray") ? "LANGUAGESELECTED=Stray\r\n" : "");
    std::filesystem::remove(Path(c.file));
    if (c.target.empty()) {
      MakeFifo(Path(c.file));
    } else {
      std::filesystem::create_symlink(c.target, Path(c.file));
    }
  }
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calendar);
    answers.Shown.clear();
    {
      const TStepWatch watch(c.calendar);
      ChooseCalendar(IndexOf(c.calendar));
      EXPECT_LT(watch.PeakGrowth(), TStepWatch::MemoryLimit);
    }
    EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File access denied"});
    EXPECT_EQ(Caption(), std::string("Quillmont - ") + c.calendar);
    EXPECT_EQ(CountUsedSlots(), c.usedSlots);
    EXPECT_EQ(FormMain->GaugeUsage->Progress(), c.usedSlots);
    const int month = FormMain->Calendar1->Month();
    QTest::mouseClick(FormMain->ButtonNext, Qt::LeftButton);
    EXPECT_EQ(FormMain->Calendar1->Month(), month % 12 + 1);
  }
}

TEST_F(MainWindowTest, EachKeystrokeOfANameIsOneSwitch) {
  MakeCalendar("work", 3, "");
  Start();
  ChooseCalendar(IndexOf("work"));
  ASSERT_EQ(CountUsedSlots(), 3);
  const auto before = Snapshot();

  QLineEdit* text = FormMain->cbSelectCalendar->lineEdit();
  text->selectAll();
  QTest::keyClicks(text, "xyzzy");
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>(5, "File not found"));
  EXPECT_EQ(Caption(), "Quillmont - work");
  EXPECT_EQ(CountUsedSlots(), 0);
  EXPECT_EQ(NotesFile, Folder() + "calendars\\xyzzy");
  EXPECT_EQ(FormMain->GaugeUsage->Progress(), 0);  // every step runs: the gauge shows the table

  // Typing on until the text names a calendar switches to it.
  text->selectAll();
  QTest::keyClicks(text, "work");
  EXPECT_EQ(answers.Texts(TDialogKind::Error).size(), 8u);  // "w", "wo", "wor"
  EXPECT_EQ(Caption(), "Quillmont - work");
  EXPECT_EQ(CountUsedSlots(), 3);

  // A text the program puts into the selector is no switch.
  FormMain->cbSelectCalendar->SetText("default calendar");
  EXPECT_EQ(NotesFile, Folder() + "calendars\\work");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MainWindowTest, ALanguageRelabelsTheButtonsAsItIsRead) {
  WriteBytes(Path("Custom.lang"), ReadBytes(Path("English.lang")) +
                                      "formMain.ButtonAbout=Info\r\nformMain.ButtonAboutHint=What this is\r\n"
                                      "formMain.ButtonExit=Quit\r\nformMain.ButtonPurgeHint=Clear out\r\n");
  MakeCalendar("custom", 0, "LANGUAGESELECTED=Custom\r\n");
  Start();
  EXPECT_EQ(FormMain->ButtonAbout->text().toStdString(), "About");
  EXPECT_EQ(FormMain->ButtonExit->toolTip().toStdString(), "Terminate the program");

  ChooseCalendar(IndexOf("custom"));
  EXPECT_EQ(FormMain->ButtonAbout->text().toStdString(), "Info");
  EXPECT_EQ(FormMain->ButtonAbout->toolTip().toStdString(), "What this is");
  EXPECT_EQ(FormMain->ButtonExit->text().toStdString(), "Quit");
  EXPECT_EQ(FormMain->ButtonExit->toolTip().toStdString(), "Terminate the program");
  EXPECT_EQ(FormMain->ButtonPurge->text().toStdString(), "Purge");
  EXPECT_EQ(FormMain->ButtonPurge->toolTip().toStdString(), "Clear out");
  EXPECT_EQ(FormMain->cbSelectCalendar->toolTip().toStdString(), "Select calendar from list");
}

TEST_F(MainWindowTest, WriteMakesThePagesAndPutsTheGridBackOnToday) {
  Start();
  FormMain->Calendar1->SetDate(2004, 6, 15);
  QTest::mouseClick(FormMain->ButtonWrite, Qt::LeftButton);
  EXPECT_TRUE(answers.Shown.empty());
  for (const std::string& month : EnglishMonthNames) EXPECT_TRUE(std::filesystem::exists(Path(month + ".html"))) << month;
  EXPECT_TRUE(std::filesystem::exists(Path("calendar.html")));
  EXPECT_EQ(ReadBytes(Path("current.html")), ReadBytes(Path(EnglishMonthNames[Today.Month - 1] + ".html")));
  EXPECT_EQ(GridDate(), Today);
}

// The last-update line shows the time as the user's clock shows it; Qt's long
// time form would add the time zone ("2:05:09 PM UTC").
TEST_F(MainWindowTest, TheLastUpdateTimeCarriesNoTimeZone) {
  Start();
  ASSERT_TRUE(LongTimeHook);
  const std::string time = LongTimeHook(TDateTime{2002, 3, 15, 14, 5, 9});
  EXPECT_NE(time.find("05"), std::string::npos) << time;
  EXPECT_NE(time.find("09"), std::string::npos) << time;
  const std::string zone = QLocale::system().toString(QTime(14, 5, 9), QStringLiteral("t")).toStdString();
  if (!zone.empty()) {
    EXPECT_EQ(time.find(zone), std::string::npos) << time;
  }
}

TEST_F(MainWindowTest, AMissingOutputFolderShowsInvalidFilenameAndTheGridGoesBackToToday) {
  MakeCalendar("away", 0, "HTMLPATH=" + Folder() + "missing/\r\n");
  Start();
  ChooseCalendar(IndexOf("away"));
  FormMain->Calendar1->SetDate(2004, 6, 15);
  QTest::mouseClick(FormMain->ButtonWrite, Qt::LeftButton);
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"Invalid filename"});
  EXPECT_EQ(GridDate(), Today);
  EXPECT_EQ(Label(), EnglishMonthNames[Today.Month - 1] + " " + std::to_string(Today.Day) + ", " +
                         std::to_string(Today.Year));
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

// A header file kept in the output folder under the year page's name would be
// emptied by that page's creation; Write refuses it and writes no page.
TEST_F(MainWindowTest, WriteRefusesAHeaderFileThatIsOneOfThePages) {
  const std::string header = "<HTML><BODY BGCOLOR=\"#FFFFEE\">\r\n<H1>Our club</H1>\r\n";
  Start();
  WriteBytes(Path("calendar.html"), header);
  WriteBytes(Path("foot.html"), "</BODY></HTML>\r\n");
  std::filesystem::create_symlink(Path("calendar.html"), Path("head.html"));
  for (const std::string name : {"calendar.html", "head.html"}) {
    SCOPED_TRACE(name);
    answers.Shown.clear();
    FormMain->ButtonCfg->click();
    FormCfg.Window()->rgHTML->Button(1)->click();  // "External files instead"
    FormCfg.Window()->EditHeaderfile->SetText(Path(name));
    FormCfg.Window()->EditFooterfile->SetText(Path("foot.html"));
    FormCfg.Window()->ButtonOk->click();
    ASSERT_TRUE(answers.Shown.empty());
    QTest::mouseClick(FormMain->ButtonWrite, Qt::LeftButton);
    EXPECT_EQ(answers.Texts(TDialogKind::Error),
              std::vector<std::string>{"The header file \"" + Path(name) + "\" is the calendar page \"" +
                                       Path("calendar.html") +
                                       "\", which writing the calendar would overwrite. Choose another header file."});
    EXPECT_EQ(ReadBytes(Path("calendar.html")), header);
    for (const std::string& month : EnglishMonthNames) EXPECT_FALSE(std::filesystem::exists(Path(month + ".html")));
    EXPECT_FALSE(std::filesystem::exists(Path("current.html")));
  }
}

TEST_F(MainWindowTest, PublishWithIncompleteSettingsSaysSoAndLeavesExitEnabled) {
  Start();
  QTest::mouseClick(FormMain->ButtonPublish, Qt::LeftButton);
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"FTP settings are not complete"});
  for (const auto& [name, held] : HeldControls()) EXPECT_TRUE(held->isEnabled()) << name;
  EXPECT_FALSE(std::filesystem::exists(Path("calendar.html")));
}

// A server that takes the connection and never answers: publishing waits.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(fd_, 4);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST_F(MainWindowTest, WhilePublishingWaitsTheWindowRunsWithoutWriteSwitchPublishOrExit) {
  SilentServer server;
  StartOnSite(server.Port());
  FormMain->FtpClient1->Timeout = 2;

  bool checked = false;
  QTimer::singleShot(300, [&] {
    checked = true;
    for (const auto& [name, held] : HeldControls()) EXPECT_FALSE(held->isEnabled()) << name;
    for (QPushButton* button : {FormMain->ButtonAbout, FormMain->ButtonCfg, FormMain->ButtonPrev, FormMain->ButtonNext,
                                FormMain->ButtonPurge, FormMain->ButtonHelp}) {
      EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    }
    // Other commands run in between.
    QTest::mouseClick(FormMain->ButtonNext, Qt::LeftButton);
  });
  const TDate before = GridDate();
  QTest::mouseClick(FormMain->ButtonPublish, Qt::LeftButton);
  EXPECT_TRUE(checked);
  for (const auto& [name, held] : HeldControls()) EXPECT_TRUE(held->isEnabled()) << name;
  EXPECT_NE(GridDate(), before);
  EXPECT_TRUE(std::filesystem::exists(Path("calendar.html")));
  const std::vector<std::string> plain = answers.Texts(TDialogKind::Plain);
  ASSERT_FALSE(plain.empty());
  for (const std::string& text : plain) {
    EXPECT_EQ(text.find("Calendar files sent to"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
  }
}

// Publishing "site" to a real FTP server. Once the first page has arrived the
// user tries, through the windows, every command that would change a page
// still to be sent or the calendar in use: none runs, and the server gets
// "site"'s pages as the run wrote them.
TEST_F(MainWindowTest, WhileAnUploadRunsNothingChangesWhatIsSentOrTheCalendarInUse) {
  MakeSite();
  MakeCalendar("other", 0, "TITLE=Pages of other\r\n");
  WriteBytes(Path("calendars/other"), TodaysNoteLine("private note of other"));
  Start();
  ChooseCalendar(IndexOf("site"));
  ASSERT_EQ(Caption(), "Quillmont - site");
  const auto calendars = CalendarFiles();

  AfterTheFirstPage([this] {
    for (const auto& [name, held] : HeldControls()) EXPECT_FALSE(held->isEnabled()) << name;
    for (QPushButton* button : {FormMain->ButtonAbout, FormMain->ButtonCfg, FormMain->ButtonHelp, FormMain->ButtonPurge,
                                FormMain->ButtonPrev, FormMain->ButtonNext}) {
      EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    }
    EXPECT_TRUE(FormMain->Calendar1->isEnabled());
    // Switching to "other" by the arrow key, writing, publishing again,
    // switching by typing.
    FormMain->cbSelectCalendar->setFocus();
    QTest::keyClick(FormMain->cbSelectCalendar, Qt::Key_Up);
    QTest::mouseClick(FormMain->ButtonWrite, Qt::LeftButton);
    QTest::mouseClick(FormMain->ButtonPublish, Qt::LeftButton);
    QTest::keyClicks(FormMain->cbSelectCalendar->lineEdit(), "x");
    QTest::mouseClick(FormMain->ButtonExit, Qt::LeftButton);

    // The configuration window opened now: OK, Create and Delete are held.
    QTest::mouseClick(FormMain->ButtonCfg, Qt::LeftButton);
    ASSERT_TRUE(FormCfg.Window()->isVisible());
    for (QPushButton* held :
         {FormCfg.Window()->ButtonOk, FormCfg.Window()->ButtonCreate, FormCfg.Window()->ButtonDeleteCalendar}) {
      EXPECT_FALSE(held->isEnabled()) << held->text().toStdString();
    }
    FormCfg.Window()->EditNewCalendar->SetText("new");
    QTest::mouseClick(FormCfg.Window()->ButtonCreate, Qt::LeftButton);
    FormCfg.Window()->cbDeleteCalendar->SetText("other");
    QTest::mouseClick(FormCfg.Window()->ButtonDeleteCalendar, Qt::LeftButton);
    FormCfg.Window()->EditTitle->SetText("Changed title");
    QTest::mouseClick(FormCfg.Window()->ButtonOk, Qt::LeftButton);
    EXPECT_TRUE(FormCfg.Window()->isVisible());
    QTest::mouseClick(FormCfg.Window()->ButtonCancel, Qt::LeftButton);
    EXPECT_FALSE(FormCfg.Window()->isVisible());
    EXPECT_FALSE(FormMain->cbSelectCalendar->isEnabled());  // the upload still runs

    // The note editor opened now: OK is held, Cancel closes it.
    QTest::mouseDClick(FormMain->Calendar1, Qt::LeftButton, {}, TodaysCell());
    ASSERT_TRUE(FormAddNote.Window()->isVisible());
    EXPECT_FALSE(FormAddNote.Window()->ButtonOk->isEnabled());
    FormAddNote.Window()->sgNotes->SetCells(1, 1, "typed during the upload");
    QTest::mouseClick(FormAddNote.Window()->ButtonOk, Qt::LeftButton);
    EXPECT_TRUE(FormAddNote.Window()->isVisible());
    QTest::mouseClick(FormAddNote.Window()->ButtonCancel, Qt::LeftButton);

    // The purge window opened now: "Purge old entries" is held.
    QTest::mouseClick(FormMain->ButtonPurge, Qt::LeftButton);
    ASSERT_TRUE(FormPurge.Window()->isVisible());
    EXPECT_FALSE(FormPurge.Window()->Button1->isEnabled());
    QTest::mouseClick(FormPurge.Window()->Button1, Qt::LeftButton);
    QTest::mouseClick(FormPurge.Window()->ButtonDone, Qt::LeftButton);
  });
  QTest::mouseClick(FormMain->ButtonPublish, Qt::LeftButton);
  ASSERT_TRUE(Acted);

  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"Calendar files sent to 127.0.0.1"});
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{});
  ExpectSitesPagesOnTheServer();
  EXPECT_EQ(FormMain->cbSelectCalendar->Text(), "site");
  EXPECT_EQ(Caption(), "Quillmont - site");
  EXPECT_EQ(Settings.TITLE.str(), "Pages of site");
  EXPECT_EQ(CountUsedSlots(), 1);  // not purged
  ExpectUnchanged(calendars);
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), (std::vector<std::string>{"default calendar", "other", "site"}));

  // Everything takes input again.
  for (const auto& [name, held] : HeldControls()) EXPECT_TRUE(held->isEnabled()) << name;
  for (QPushButton* button : {FormCfg.Window()->ButtonOk, FormCfg.Window()->ButtonCreate,
                              FormCfg.Window()->ButtonDeleteCalendar, FormAddNote.Window()->ButtonOk,
                              FormPurge.Window()->Button1}) {
    EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
  }
}

// Windows shown when the upload starts or ends: the configuration window open
// before Publish is held while it runs, and it and a note editor opened during
// the upload take their commands back when it ends.
TEST_F(MainWindowTest, WindowsOpenAcrossAnUploadAreHeldOnlyWhileItRuns) {
  MakeSite();
  Start();
  ChooseCalendar(IndexOf("site"));
  QTest::mouseClick(FormMain->ButtonCfg, Qt::LeftButton);
  ASSERT_TRUE(FormCfg.Window()->isVisible());

  AfterTheFirstPage([this] {
    for (QPushButton* held :
         {FormCfg.Window()->ButtonOk, FormCfg.Window()->ButtonCreate, FormCfg.Window()->ButtonDeleteCalendar}) {
      EXPECT_FALSE(held->isEnabled()) << held->text().toStdString();
    }
    EXPECT_TRUE(FormCfg.Window()->ButtonCancel->isEnabled());
    QTest::mouseDClick(FormMain->Calendar1, Qt::LeftButton, {}, TodaysCell());
    ASSERT_TRUE(FormAddNote.Window()->isVisible());
    EXPECT_FALSE(FormAddNote.Window()->ButtonOk->isEnabled());
    EXPECT_TRUE(FormAddNote.Window()->ButtonCancel->isEnabled());
  });
  QTest::mouseClick(FormMain->ButtonPublish, Qt::LeftButton);
  ASSERT_TRUE(Acted);
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"Calendar files sent to 127.0.0.1"});
  ExpectSitesPagesOnTheServer();

  ASSERT_TRUE(FormAddNote.Window()->isVisible());
  ASSERT_TRUE(FormAddNote.Window()->ButtonOk->isEnabled());
  FormAddNote.Window()->sgNotes->SetCells(1, 2, "after the upload");
  QTest::mouseClick(FormAddNote.Window()->ButtonOk, Qt::LeftButton);
  EXPECT_FALSE(FormAddNote.Window()->isVisible());
  FindDateRecord(Today.Month, Today.Day, Today.Year);
  EXPECT_EQ(CurrentNote.Notes[1].str(), "after the upload");

  for (QPushButton* button :
       {FormCfg.Window()->ButtonOk, FormCfg.Window()->ButtonCreate, FormCfg.Window()->ButtonDeleteCalendar}) {
    EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
  }
  // The selector stays held while the configuration window shows its calendar.
  EXPECT_FALSE(FormMain->cbSelectCalendar->isEnabled());
  QTest::mouseClick(FormCfg.Window()->ButtonCancel, Qt::LeftButton);
  for (const auto& [name, held] : HeldControls()) EXPECT_TRUE(held->isEnabled()) << name;
}

TEST_F(MainWindowTest, ClosingTheWindowWhilePublishingWaitsEndsTheWaitAtOnce) {
  SilentServer server;
  StartOnSite(server.Port());
  FormMain->FtpClient1->Timeout = 30;
  QTimer::singleShot(300, [] { FormMain->close(); });
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(FormMain->ButtonPublish, Qt::LeftButton);
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_EQ(CountUsedSlots(), 0);
  // The program is ending: no box about the aborted upload keeps it running.
  EXPECT_TRUE(answers.Shown.empty()) << answers.Shown.size();
}

TEST_F(MainWindowTest, TheCloseBoxEndsNothingWhileAnotherWindowDisablesTheMainWindow) {
  MakeCalendar("work", 3, "");
  Start();
  ChooseCalendar(IndexOf("work"));
  const struct {
    const char* window;
    std::function<void()> open, close;
  } cases[] = {
      {"note editor", [] { FormMain->Calendar1DblClick(); }, [] { FormAddNote.Window()->ButtonCancel->click(); }},
      {"purge window", [] { FormMain->ButtonPurge->click(); }, [] { FormPurge.Window()->ButtonDone->click(); }},
      {"about box", [] { FormMain->ButtonAbout->click(); }, [] { FormAbout.Window()->ButtonOk->click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    c.open();
    ASSERT_FALSE(FormMain->isEnabled());
    EXPECT_FALSE(FormMain->close());
    EXPECT_TRUE(FormMain->isVisible());
    EXPECT_EQ(CountUsedSlots(), 3);  // Exit releases the table
    c.close();
  }
  EXPECT_TRUE(FormMain->close());
  EXPECT_EQ(CountUsedSlots(), 0);
}

// Exit and the close box end the program also while the configuration window
// is shown; its edits are dropped, as by Cancel.
TEST_F(MainWindowTest, ExitAndTheCloseBoxEndTheMessageLoopWhileTheConfigurationWindowIsOpen) {
  const struct {
    const char* way;
    std::function<void()> end;
  } cases[] = {
      {"Exit", [] { QTest::mouseClick(FormMain->ButtonExit, Qt::LeftButton); }},
      {"close box", [] { FormMain->close(); }},
  };
  MakeCalendar("work", 3, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    Restart();
    ChooseCalendar(IndexOf("work"));
    FormMain->ButtonCfg->click();
    ASSERT_TRUE(FormCfg.Window()->isVisible());
    FormCfg.Window()->EditTitle->SetText("never saved");
    answers.Shown.clear();
    const auto before = Snapshot();
    QTimer::singleShot(0, FormMain, c.end);
    // Bound to the window, so that it cannot end a later test's event loops.
    QTimer::singleShot(5000, FormMain, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(CountUsedSlots(), 0);  // Exit releases the table
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(answers.Shown.empty());
  }
}

TEST_F(MainWindowTest, HelpOpensTheHelpPageOfTheProgramFolder) {
  Start();
  QTest::mouseClick(FormMain->ButtonHelp, Qt::LeftButton);
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], QUrl::fromLocalFile(QString::fromStdString(Path("doc/index.html"))));
}

TEST_F(MainWindowTest, MessagesOfTheDataLayerAreShownInPlainBoxes) {
  Start();
  ShowMessage("Maximum entries exceeded. Purge old entries.");
  EXPECT_EQ(answers.Shown, (std::vector<TShownDialog>{
                               {TDialogKind::Plain, "Quillmont", "Maximum entries exceeded. Purge old entries."}}));
}

}  // namespace
