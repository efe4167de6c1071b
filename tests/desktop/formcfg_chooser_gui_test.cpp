// The configuration window's chooser of the HTML output folder: the real
// folder chooser, typed into and clicked; only the boxes it raises are
// answered here.
#include "tests/desktop/formcfg_fixture.h"

#include "data/state.h"
#include "tests/support/folderchooser.h"
#include "widgets/edits.h"

#include <QPushButton>

#include <filesystem>
#include <string>

namespace {

class FormCfgChooserTest : public FormCfgTest {
 protected:
  void SetUp() override {
    FormCfgTest::SetUp();
    answers.RealFolderChooser = true;
    OpenWindow();
  }
  TCreatingChooser OutputFolder() {
    return {[this] { Cfg->ButtonBrowseHTMLOutput->click(); }, [this] { return Cfg->EditPath->Path(); }, answers,
            Folder() + "pages/"};
  }
};

TEST_F(FormCfgChooserTest, ATypedFolderThatDoesNotExistIsCreatedAfterYes) {
  OutputFolder().ExpectMissingFoldersCreatedAfterYes();
}

TEST_F(FormCfgChooserTest, NoKeepsTheChooserOpenAndCreatesNothing) {
  Cfg->EditPath->SetText("kept");
  OutputFolder().ExpectNoKeepsItOpen();
  EXPECT_EQ(Cfg->EditPath->Text(), "kept");
}

TEST_F(FormCfgChooserTest, AFolderThatCannotBeCreatedIsToldAndTheChooserStaysOpen) {
  OutputFolder().ExpectUncreatableFoldersTold();
}

TEST_F(FormCfgChooserTest, ExistingFoldersAreChosenAsBeforeAndTypedNamesAreTakenInTheFolderShown) {
  OutputFolder().ExpectExistingFoldersAndNamesInTheFolderShown();
}

// The pages land in the folder chosen, named in UTF-8 as the desktop names
// it: the path box shows that name, and OK stores its bytes.
TEST_F(FormCfgChooserTest, FoldersNamedInUtf8AreChosenByteForByteAndThePagesLandThere) {
  const std::string created = OutputFolder().ExpectUtf8FoldersChosenByteForByte().back();
  EXPECT_EQ(Cfg->EditPath->text(), QString::fromUtf8(created));
  answers.Shown.clear();
  Cfg->ButtonOk->click();
  EXPECT_TRUE(answers.Shown.empty());  // the folder is there: no question
  EXPECT_FALSE(Cfg->isVisible());
  EXPECT_EQ(Settings.HTMLPATH.str(), created + "/");
  EXPECT_NE(ReadBytes(Path("calendars/default calendar.cfg")).find("\r\nHTMLPATH=" + created + "/\r\n"),
            std::string::npos);
  FormMain->ButtonWrite->click();
  EXPECT_TRUE(answers.Texts(TDialogKind::Error).empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(created + "/calendar.html"));
  EXPECT_TRUE(std::filesystem::is_regular_file(created + "/current.html"));
}

}  // namespace
