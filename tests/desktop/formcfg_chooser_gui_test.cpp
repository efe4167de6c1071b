// The configuration window's chooser of the HTML output folder: the real
// folder chooser, typed into and clicked; only the boxes it raises are
// answered here.
#include "tests/desktop/formcfg_fixture.h"

#include "tests/support/folderchooser.h"
#include "widgets/edits.h"

namespace {

class FormCfgChooserTest : public FormCfgTest {
 protected:
  void SetUp() override {
    FormCfgTest::SetUp();
    answers.RealFolderChooser = true;
    OpenWindow();
  }
  TCreatingChooser OutputFolder() {
    return {[this] { Cfg->ButtonBrowseHTMLOutput->click(); }, [this] { return Cfg->EditPath->Text(); }, answers,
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

}  // namespace
