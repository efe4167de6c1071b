// The purge window: usage gauge, purge date, the purge itself and the ways out.
#include "desktop/formpurge.h"

#include "data/notes.h"
#include "data/settings.h"
#include "data/state.h"
#include "tests/support/fixtures.h"
#include "widgets/gauge.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

class PurgeWindowTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    mainWindow = std::make_unique<QWidget>();
    mainWindow->show();
    owned = std::make_unique<TFormPurge>(mainWindow.get());
    purge = owned.get();
    Settings.PURGEYEAR = 2000;
    Settings.PURGEMONTH = 1;
    Settings.PURGEDAY = 1;
  }
  void TearDown() override {
    purge = nullptr;
    owned.reset();
    mainWindow.reset();
    TempFolderTest::TearDown();
  }
  // used slots dated year, from slot first on.
  static void Fill(int first, int count, int32_t year) {
    for (int n = first; n < first + count; ++n) {
      NoteTable[n].Month = 1 + n % 12;
      NoteTable[n].Day = 1 + n % 28;
      NoteTable[n].Year = year;
      NoteTable[n].Notes[0] = "entry";
    }
  }

  std::unique_ptr<QWidget> mainWindow;
  std::unique_ptr<TFormPurge> owned;
  // As the program reaches it: the controls made at the first use.
  TFormHandle<TFormPurge> purge;
};

TEST_F(PurgeWindowTest, GaugeShowsTheUsedSlotsAsAWholePercentageRoundedDown) {
  EXPECT_EQ(purge.Window()->windowTitle(), "Purge old items");
  EXPECT_EQ(purge.Window()->LabelPurgeDate->text(), "date");  // until the first opening
  const struct {
    int used;
    const char* text;
  } cases[] = {{250, "25%"}, {5, "0%"}, {0, "0%"}, {999, "99%"}, {1000, "100%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.used);
    NoteTable.fill(TNoteRecord{});
    Fill(0, c.used, 2002);
    purge.Window()->Open();
    EXPECT_EQ(purge.Window()->GaugeUsage->Progress(), c.used);
    EXPECT_EQ(purge.Window()->GaugeUsage->MaxValue(), 1000);
    EXPECT_EQ(purge.Window()->GaugeUsage->text().toStdString(), c.text);
    purge.Window()->ButtonDone->click();
  }
}

TEST_F(PurgeWindowTest, PurgeDateReadsDayMonthYearWithoutLeadingZeros) {
  // A settings file that names no purge date gives the built-in 1 January 2000.
  WriteBytes(Path("calendars/work.cfg"), "FTPPASSWORD=kept here\r\n");
  CfgFile = "calendars\\work.cfg";
  LoadConfig();
  purge.Window()->Open();
  EXPECT_EQ(purge.Window()->LabelPurgeDate->text(), "1/1/2000");
  purge.Window()->ButtonDone->click();

  Settings.PURGEYEAR = 2001;
  Settings.PURGEMONTH = 12;
  Settings.PURGEDAY = 31;
  purge.Window()->Open();
  EXPECT_EQ(purge.Window()->LabelPurgeDate->text(), "31/12/2001");
}

TEST_F(PurgeWindowTest, PurgeEmptiesOldSlotsInMemoryAndTheNextOpeningShowsTheSmallerCount) {
  Fill(0, 30, 1999);
  Fill(30, 20, 2001);
  std::string file;
  for (const TNoteRecord& slot : NoteTable) file += NoteLine(slot) + "\r\n";
  WriteBytes(Path("calendars/default calendar"), file);
  NotesFile = "calendars\\default calendar";

  purge.Window()->Open();
  EXPECT_TRUE(purge.Window()->isVisible());
  EXPECT_FALSE(mainWindow->isEnabled());
  EXPECT_EQ(purge.Window()->GaugeUsage->Progress(), 50);
  purge.Window()->Button1->click();
  EXPECT_EQ(CountUsedSlots(), 20);
  EXPECT_TRUE(purge.Window()->isVisible());
  EXPECT_EQ(purge.Window()->GaugeUsage->Progress(), 50);  // refreshed only by the next opening
  purge.Window()->ButtonDone->click();
  EXPECT_FALSE(purge.Window()->isVisible());
  EXPECT_TRUE(mainWindow->isEnabled());
  // Only the next stored note writes the purge to the notes file.
  EXPECT_EQ(ReadBytes(Path("calendars/default calendar")), file);

  purge.Window()->Open();
  EXPECT_EQ(purge.Window()->GaugeUsage->Progress(), 20);
}

TEST_F(PurgeWindowTest, TheCloseBoxDoesWhatDoneDoes) {
  purge.Window()->Open();
  ASSERT_FALSE(mainWindow->isEnabled());
  EXPECT_TRUE(purge.Window()->close());
  EXPECT_FALSE(purge.Window()->isVisible());
  EXPECT_TRUE(mainWindow->isEnabled());
  purge.Window()->Open();  // and it opens again as before
  EXPECT_TRUE(purge.Window()->isVisible());
  EXPECT_FALSE(mainWindow->isEnabled());
}

}  // namespace
