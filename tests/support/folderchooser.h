// Window tests: the real folder chooser, driven with key presses and clicks as
// a user drives it, within bounded time, and the checks that both programs'
// choosers pass.
#pragma once

#include "widgets/dialogs.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QFileDialog;
class QLineEdit;
class QPushButton;

// The open chooser and the controls a user works with, found by their captions.
struct TFolderChooser {
  QFileDialog* Dialog = nullptr;
  QLineEdit* DirectoryBox = nullptr;  // the box labelled "Directory:"
  QPushButton* ChooseButton = nullptr;
  QPushButton* CancelButton = nullptr;

  enum TWay { ByClick, ByReturn, ByDoubleClick };

  bool IsOpen() const;
  QString ShownFolder() const;

  // Types at the end of the Directory box's text, key by key, with the event
  // loop running between the keys as it does for a user.
  void Type(const QString& text) const;
  // Takes what the box names: a click on Choose, Return in the box, or a
  // double click on Choose.
  void Choose(TWay way) const;
  void PressReturn() const;
  void ClickChoose() const;
  // The second press of a double click comes with Qt's double-click event; it
  // reaches the button only while the chooser is open, as a closed window takes
  // no clicks.
  void DoubleClickChoose() const;
  void Cancel() const;

  // Double-clicks the folder named in the list of the folder shown, as a user
  // opens it; true once its contents are shown.
  bool OpenFolder(const QString& name) const;
  // Opens each folder of an absolute path in turn from the root shown.
  bool OpenFolders(const std::string& osFolder) const;
  // Selects the folder named in the list of the folder shown while the box
  // keeps the focus and its text, as Qt's dialog at times leaves one selected.
  bool LeaveSelected(const QString& name) const;
};

// Runs open(), which shows the real folder chooser, and runs steps inside the
// chooser as soon as it is up. The steps end with the chooser closed; a chooser
// that does not open, or is still open after the steps or 30 seconds, fails
// the test and is cancelled, so no test waits forever.
void DriveFolderChooser(const std::function<void()>& open, const std::function<void(const TFolderChooser&)>& steps);

// A chooser that may create folders, as a window offers it: Open clicks the
// button that opens it, Chosen reads the box it fills. The checks work in
// Folder (an absolute folder ending in "/", made when missing), answer the
// boxes that the chooser raises through Answers, and expect the working folder
// back at ProgramDir after each chooser.
struct TCreatingChooser {
  std::function<void()> Open;
  std::function<std::string()> Chosen;
  TDialogAnswers& Answers;
  std::string Folder;

  static std::string Question(const std::string& folder);

  // A folder typed that does not exist, its parent there or not, is created
  // with its parents after Yes and chosen, by each way of choosing.
  void ExpectMissingFoldersCreatedAfterYes() const;
  // No, by each way of choosing, keeps the chooser open and makes nothing.
  void ExpectNoKeepsItOpen() const;
  // A folder that cannot be made is told after Yes, and the chooser stays open.
  void ExpectUncreatableFoldersTold() const;
  // An existing folder is chosen without a question: typed in full, or opened
  // by double clicks from the start folder. A name typed is taken in the
  // folder shown.
  void ExpectExistingFoldersAndNamesInTheFolderShown() const;
  // Folders named in UTF-8, as the desktop names them, are chosen byte for
  // byte: an existing one typed in full or opened by double clicks, and one
  // typed that does not exist, asked about by its name and created after
  // Yes; no folder of another name is made. Returns the folders, each chosen
  // last in one of the ways.
  std::vector<std::string> ExpectUtf8FoldersChosenByteForByte() const;
};
