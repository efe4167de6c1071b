// The seam for boxes and choosers, and the handler helper that shows errors.
#include "widgets/dialogs.h"

#include "platform/errors.h"
#include "tests/support/fixtures.h"

#include <QFileInfo>

#include <filesystem>

namespace {

class DialogsTest : public TempFolderTest {
 protected:
  TDialogAnswers answers;
  TDialogScope scope{answers};
};

TEST_F(DialogsTest, BoxesCarryTheApplicationTitleAndTheirKind) {
  SetApplicationTitle("Quillmont");
  ShowPlainBox("FTP settings are not complete");
  ShowInformationBox("New directory created");
  ShowWarningBox("Cannot create directory. Check syntax");
  ShowErrorBox("File not found");
  answers.AnswerYesNo = [](const std::string&) { return true; };
  EXPECT_TRUE(AskYesNo("Create?"));

  const std::vector<TShownDialog> expected = {
      {TDialogKind::Plain, "Quillmont", "FTP settings are not complete"},
      {TDialogKind::Information, "Quillmont", "New directory created"},
      {TDialogKind::Warning, "Quillmont", "Cannot create directory. Check syntax"},
      {TDialogKind::Error, "Quillmont", "File not found"},
      {TDialogKind::YesNo, "Quillmont", "Create?"},
  };
  EXPECT_EQ(answers.Shown, expected);
}

TEST_F(DialogsTest, UnansweredQuestionsAreNoAndUnansweredChoosersCancel) {
  EXPECT_FALSE(AskYesNo("Create?"));
  EXPECT_FALSE(ChooseFile(TFileRequest{}));
  EXPECT_FALSE(ChooseFolder("/", true));
  EXPECT_FALSE(ChooseFont("Comic Sans MS"));
  EXPECT_FALSE(ChooseColour(0));
  EXPECT_EQ(answers.Shown.size(), 5u);
  EXPECT_EQ(answers.Texts(TDialogKind::Folder), std::vector<std::string>{"/"});
  EXPECT_EQ(answers.Texts(TDialogKind::Font), std::vector<std::string>{"Comic Sans MS"});
}

TEST_F(DialogsTest, AScopePutsThePreviousHandlerBack) {
  {
    TDialogAnswers inner;
    TDialogScope innerScope(inner);
    ShowPlainBox("inner");
    EXPECT_EQ(inner.Texts(TDialogKind::Plain), std::vector<std::string>{"inner"});
  }
  ShowPlainBox("outer");
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"outer"});
}

TEST_F(DialogsTest, RunHandlerShowsTheMessageOfAnErrorOnce) {
  int after = 0;
  EXPECT_FALSE(RunHandler([&] {
    throw EInOutError(ioFileNotFound);
    ++after;
  }));
  EXPECT_TRUE(RunHandler([&] { ++after; }));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File not found"});
}

TEST_F(DialogsTest, AFolderThatDoesNotExistIsCreatedOnlyAfterYes) {
  const std::string folder = Path("out/pages");
  answers.AnswerFolder = [&](const std::string&) { return folder; };

  EXPECT_FALSE(ChooseFolder("/", true));  // No
  EXPECT_FALSE(std::filesystem::exists(folder));

  answers.AnswerYesNo = [](const std::string&) { return true; };
  EXPECT_EQ(ChooseFolder("/", true), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(answers.Texts(TDialogKind::YesNo).size(), 2u);

  // An existing folder is taken without a question.
  EXPECT_EQ(ChooseFolder("/", true), folder);
  EXPECT_EQ(answers.Texts(TDialogKind::YesNo).size(), 2u);
}

TEST_F(DialogsTest, AFolderThatCannotBeCreatedIsToldInAWarningBox) {
  WriteBytes(Path("plain file"), "x");
  answers.AnswerYesNo = [](const std::string&) { return true; };
  EXPECT_FALSE(OfferToCreateFolder(Path("plain file/sub")));
  EXPECT_EQ(answers.Texts(TDialogKind::Warning).size(), 1u);
}

}  // namespace
