// The about box: its texts and banner, the two links, and Ok as its only way out.
#include "desktop/formabout.h"

#include "pages/version.h"
#include "tests/support/fixtures.h"
#include "widgets/dialogs.h"
#include "widgets/shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <memory>
#include <set>

// The program's pictures taken away and given back; outside any namespace, as Qt asks.
static void RemoveProgramPictures() { Q_CLEANUP_RESOURCE(dayquill); }
// Q_CLEANUP_RESOURCE unregisters the compiled resource set and Q_INIT_RESOURCE registers it again,
// so paths under ":/" fail to load between the two calls.
static void RestoreProgramPictures() { Q_INIT_RESOURCE(dayquill); }

namespace {

// Sends the press, release, double-click, release sequence of a real double click straight to the
// widget's centre; the left button counts as held on press and double-click, and none on release.
void DoubleClick(QWidget* target) {
  const QPoint at(target->width() / 2, target->height() / 2);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
}

// Gives the box a shown parent, so tests can see it disable that parent and centre over it, and
// swaps ShellOpenUrl for a recorder of the links it is asked to open.
class AboutBoxTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    savedShell = ShellOpenUrl;
    ShellOpenUrl = [this](const QUrl& url) {
      opened.push_back(url.toString().toStdString());
      return true;
    };
    mainWindow = std::make_unique<QWidget>();
    mainWindow->show();
    owned = std::make_unique<TFormAbout>(mainWindow.get());
    about = owned.get();
  }
  void TearDown() override {
    // The handle goes first, then the box, then its parent, so nothing still points at a destroyed
    // box.
    about = nullptr;
    owned.reset();
    mainWindow.reset();
    ShellOpenUrl = savedShell;
    TempFolderTest::TearDown();
  }

  std::function<bool(const QUrl&)> savedShell;
  std::vector<std::string> opened;
  std::unique_ptr<QWidget> mainWindow;
  std::unique_ptr<TFormAbout> owned;
  // As the program reaches it: the controls made at the first use.
  TFormHandle<TFormAbout> about;
};

// Reached through the handle without Open, the box exists hidden.
TEST_F(AboutBoxTest, IsCreatedHiddenWithItsTextsBannerAndIcon) {
  EXPECT_FALSE(about.Window()->isVisible());
  EXPECT_EQ(about.Window()->windowTitle(), "About Quillmont");
  EXPECT_EQ(about.Window()->LabelProgramName->text(), "Quillmont");
  EXPECT_EQ(about.Window()->LabelVersion->text(), "Version 4.02 05 February 2002");
  EXPECT_EQ(about.Window()->LabelEmail->text(), ContactAddress);
  EXPECT_EQ(about.Window()->LabelURL->text(), MakerWebAddress);
  EXPECT_EQ(about.Window()->LabelURL->toolTip(), "Visit my web page");
  EXPECT_EQ(about.Window()->Image2->toolTip(), "See my wishlist");
  // The icon as any image reader of Qt gives it, alpha channel included.
  const QImage icon(":/about/icon.png");
  ASSERT_FALSE(icon.isNull());
  // Converted to the reference's format first, so only pixel values, alpha included, must match.
  EXPECT_EQ(about.Window()->Image2->pixmap().toImage().convertToFormat(icon.format()), icon);

  const QImage banner = about.Window()->Image1->pixmap().toImage();
  ASSERT_FALSE(banner.isNull());
  EXPECT_EQ(banner.size(), QSize(400, 80));
  // Sampling every second pixel both ways, more than 50 distinct colours shows a real picture, not
  // a plain fill.
  std::set<QRgb> colours;
  for (int y = 0; y < banner.height(); y += 2) {
    for (int x = 0; x < banner.width(); x += 2) colours.insert(banner.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 50u) << "the banner is one flat colour";
}

// Each double click opens its page once, so two on the link give two entries, and the box stays
// open and modal over its parent.
TEST_F(AboutBoxTest, DoubleClicksOpenTheMakersPagesAndTheBoxStaysOpen) {
  about.Window()->Open();
  DoubleClick(about.Window()->LabelURL);
  DoubleClick(about.Window()->LabelURL);
  DoubleClick(about.Window()->Image2);
  EXPECT_EQ(opened, (std::vector<std::string>{MakerWebAddress, MakerWebAddress, WishListAddress}));
  EXPECT_TRUE(about.Window()->isVisible());
  EXPECT_FALSE(mainWindow->isEnabled());
}

TEST_F(AboutBoxTest, ControlsMadeAtTheFirstUseShowTheBannerTheCreationDecoded) {
  TDialogAnswers answers;
  TDialogScope dialogs(answers);
  // With the pictures gone a second decoding could only fail with its box.
  RemoveProgramPictures();
  const QImage banner = about.Window()->Image1->pixmap().toImage();
  RestoreProgramPictures();
  // No error box was shown and the banner is full size, so the image decoded when the box was
  // created is the one the controls show.
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(banner.size(), QSize(400, 80));
}

// Its controls are made at the first opening, and the box is centred with the
// size they give it.
TEST_F(AboutBoxTest, OpensCentredOverTheMainWindowTheFirstTimeAndLater) {
  mainWindow->setGeometry(120, 90, 900, 700);
  // The first opening makes the controls and the second reuses them; both must centre within one
  // pixel of the parent's centre.
  for (const QPoint& at : {QPoint(120, 90), QPoint(300, 40)}) {
    SCOPED_TRACE(at.x());
    mainWindow->move(at);
    about.Window()->Open();
    ASSERT_TRUE(about.Window()->isVisible());
    // A size other than 640 by 480 shows the controls gave the box its size before it was centred.
    EXPECT_NE(about.Window()->size(), QSize(640, 480));
    const QPoint offset = about.Window()->frameGeometry().center() - mainWindow->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << ", " << offset.y();
    about.Window()->ButtonOk->click();
  }
}

TEST_F(AboutBoxTest, OnlyOkClosesIt) {
  about.Window()->Open();
  EXPECT_TRUE(about.Window()->isVisible());
  EXPECT_FALSE(mainWindow->isEnabled());
  // close() returns false and the box stays modal; only Ok hides it and enables the parent again,
  // and no link was opened meanwhile.
  EXPECT_FALSE(about.Window()->close());
  EXPECT_TRUE(about.Window()->isVisible());
  EXPECT_FALSE(mainWindow->isEnabled());
  about.Window()->ButtonOk->click();
  EXPECT_FALSE(about.Window()->isVisible());
  EXPECT_TRUE(mainWindow->isEnabled());
  EXPECT_TRUE(opened.empty());
}

}  // namespace
