// The about box: name, version, banner and the maker's two web pages.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

// The author's contact address shown in the about box.
inline constexpr const char* ContactAddress = "dayquill@quillmont.example";

class TFormAbout : public QWidget {
  Q_OBJECT

 public:
  // mainWindow is disabled while the box is shown, and enabled and brought to
  // the front by Ok.
  explicit TFormAbout(QWidget* mainWindow);

  // Shows the box over the main window and disables the main window.
  void Open();

  void FormCreate();
  void ButtonOkClick();
  void LoadURL();
  void LoadWishList();

  QFrame* Panel1;
  QLabel* Image1;
  QLabel* Image2;
  QLabel* LabelProgramName;
  QLabel* LabelVersion;
  QLabel* LabelEmail;
  QLabel* LabelURL;
  QPushButton* ButtonOk;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* mainWindow_;
};
