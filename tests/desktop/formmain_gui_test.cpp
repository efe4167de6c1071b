// The main window: date label, month navigation, the calendar switch, Write,
// Publish, Help, the relabelling and Exit.
#include "tests/desktop/dayquill_fixture.h"

#include "data/hooks.h"
#include "data/notes.h"
#include "desktop/formabout.h"
#include "desktop/formaddnote.h"
#include "desktop/formcfg.h"
#include "desktop/formpurge.h"
#include "pages/state.h"
#include "platform/ftp.h"
#include "widgets/edits.h"
#include "widgets/gauge.h"
#include "widgets/monthgrid.h"
#include "widgets/radiogroup.h"

#include <QApplication>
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
  std::string Label() const { return FormMain->LabelDate->text().toStdString(); }
  std::string Caption() const { return FormMain->windowTitle().toStdString(); }
  TDate GridDate() const {
    return {FormMain->Calendar1->Month(), FormMain->Calendar1->Day(), FormMain->Calendar1->Year()};
  }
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
    FormCfg->rgHTML->Button(1)->click();  // "External files instead"
    FormCfg->EditHeaderfile->SetText(Path(name));
    FormCfg->EditFooterfile->SetText(Path("foot.html"));
    FormCfg->ButtonOk->click();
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
  EXPECT_TRUE(FormMain->ButtonExit->isEnabled());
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

TEST_F(MainWindowTest, WhilePublishingWaitsTheWindowRunsAndOnlyExitIsDisabled) {
  SilentServer server;
  StartOnSite(server.Port());
  FormMain->FtpClient1->Timeout = 2;

  bool checked = false;
  QTimer::singleShot(300, [&] {
    checked = true;
    EXPECT_FALSE(FormMain->ButtonExit->isEnabled());
    for (QPushButton* button : {FormMain->ButtonAbout, FormMain->ButtonCfg, FormMain->ButtonWrite, FormMain->ButtonPrev,
                                FormMain->ButtonNext, FormMain->ButtonPurge, FormMain->ButtonHelp}) {
      EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    }
    // Other commands run in between.
    QTest::mouseClick(FormMain->ButtonNext, Qt::LeftButton);
  });
  const TDate before = GridDate();
  QTest::mouseClick(FormMain->ButtonPublish, Qt::LeftButton);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(FormMain->ButtonExit->isEnabled());
  EXPECT_NE(GridDate(), before);
  EXPECT_TRUE(std::filesystem::exists(Path("calendar.html")));
  const std::vector<std::string> plain = answers.Texts(TDialogKind::Plain);
  ASSERT_FALSE(plain.empty());
  for (const std::string& text : plain) {
    EXPECT_EQ(text.find("Calendar files sent to"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
  }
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
}

TEST_F(MainWindowTest, TheCloseBoxEndsNothingWhileAnotherWindowDisablesTheMainWindow) {
  MakeCalendar("work", 3, "");
  Start();
  ChooseCalendar(IndexOf("work"));
  const struct {
    const char* window;
    std::function<void()> open, close;
  } cases[] = {
      {"note editor", [] { FormMain->Calendar1DblClick(); }, [] { FormAddNote->ButtonCancel->click(); }},
      {"purge window", [] { FormMain->ButtonPurge->click(); }, [] { FormPurge->ButtonDone->click(); }},
      {"about box", [] { FormMain->ButtonAbout->click(); }, [] { FormAbout->ButtonOk->click(); }},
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
    ASSERT_TRUE(FormCfg->isVisible());
    FormCfg->EditTitle->SetText("never saved");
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
