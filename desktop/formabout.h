// The about box: name, version, banner and the maker's two web pages.
#pragma once

#include "desktop/deferredwindow.h"

#include <QPixmap>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;

// The author's contact address shown in the about box.
inline constexpr const char* ContactAddress = "dayquill@quillmont.example";

class TFormAbout : public TDeferredWindow {
  Q_OBJECT

 public:
  // mainWindow is disabled while the box is shown, and enabled and brought to
  // the front by Ok. The controls are made at the box's first use.
  explicit TFormAbout(QWidget* mainWindow);

  // Shows the box over the main window and disables the main window.
  void Open();

  void FormCreate();
  void ButtonOkClick();
  void LoadURL();
  void LoadWishList();

  QFrame* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* LabelProgramName = nullptr;
  QLabel* LabelVersion = nullptr;
  QLabel* LabelEmail = nullptr;
  QLabel* LabelURL = nullptr;
  QPushButton* ButtonOk = nullptr;

 protected:
  void MakeControls() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* mainWindow_;
  // The banner as the creation decoded it, unless that failed.
  std::optional<QPixmap> createdBanner_;
};
