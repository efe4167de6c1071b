// Rendering check: Dayquill's main window, note editor (with notes typed),
// purge window and about box drawn by the real X11 platform plugin under Xvfb.
// Their pictures are kept in the build folder for people to look at.
#include "tests/desktop/dayquill_fixture.h"

#include "desktop/formabout.h"
#include "desktop/formaddnote.h"
#include "desktop/formpurge.h"
#include "widgets/stringgrid.h"
#include "widgets/monthgrid.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <set>

namespace {

// The window as the X server holds it, saved as name.png.
QImage Grab(QWidget* window, const std::string& name) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << name << " is not shown";
  QTest::qWait(300);  // let the first paint reach the server
  const QImage image = window->screen()->grabWindow(window->winId()).toImage();
  QDir().mkpath(QUILL_RENDER_DIR);
  const QString file = QString(QUILL_RENDER_DIR) + "/" + QString::fromStdString(name) + ".png";
  EXPECT_TRUE(image.save(file)) << file.toStdString();
  return image;
}

// The number of different colours in a part of an image, up to a few.
std::size_t Colours(const QImage& image, QRect part = {}) {
  if (part.isNull()) part = image.rect();
  part = part.intersected(image.rect());
  std::set<QRgb> seen;
  for (int y = part.top(); y <= part.bottom() && seen.size() < 16; y += 2) {
    for (int x = part.left(); x <= part.right() && seen.size() < 16; x += 2) seen.insert(image.pixel(x, y));
  }
  return seen.size();
}

class RenderTest : public DayquillTest {};

TEST_F(RenderTest, TheWindowsAreDrawnByTheX11Plugin) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
  Start();
  FormMain->Calendar1->SetDate(2002, 3, 5);

  const QImage main = Grab(FormMain, "main-window");
  EXPECT_GE(main.width(), 200);
  EXPECT_GT(Colours(main), 4u) << "the main window is one flat colour";
  const QRect grid(FormMain->Calendar1->mapTo(FormMain, QPoint(0, 0)), FormMain->Calendar1->size());
  EXPECT_GT(Colours(main, grid), 2u) << "the month grid is not drawn";

  QTest::mouseDClick(FormMain->Calendar1, Qt::LeftButton, {}, FormMain->Calendar1->CellRect(-1, 0).center());
  ASSERT_TRUE(FormAddNote.Window()->isVisible());
  FormAddNote.Window()->sgNotes->SetCells(1, 1, "Spring concert, 8 pm, town hall (gjpqy)");
  FormAddNote.Window()->sgNotes->SetCells(2, 1, "http://www.quillmont.example/concert.html");
  FormAddNote.Window()->sgNotes->SetCells(1, 10, "Last note of the day");
  FormAddNote.Window()->EditDateURL->setText("http://www.quillmont.example/march.html");
  FormAddNote.Window()->EditDateImage->setText("star.gif");
  FormAddNote.Window()->sgNotes->setCurrentCell(1, 0);
  FormAddNote.Window()->sgNotes->editItem(FormAddNote.Window()->sgNotes->item(1, 0));
  const QImage editor = Grab(FormAddNote.Window(), "note-editor");
  EXPECT_GT(Colours(editor), 4u) << "the note editor is one flat colour";
  FormAddNote.Window()->ButtonCancel->click();

  FormMain->ButtonPurge->click();
  ASSERT_TRUE(FormPurge.Window()->isVisible());
  const QImage purge = Grab(FormPurge.Window(), "purge-window");
  EXPECT_GT(Colours(purge), 4u) << "the purge window is one flat colour";
  FormPurge.Window()->ButtonDone->click();

  FormMain->ButtonAbout->click();
  ASSERT_TRUE(FormAbout.Window()->isVisible());
  const QImage about = Grab(FormAbout.Window(), "about-box");
  EXPECT_GT(Colours(about), 4u) << "the about box is one flat colour";
  const QRect banner(FormAbout.Window()->Image1->mapTo(FormAbout.Window(), QPoint(0, 0)),
                     FormAbout.Window()->Image1->size());
  EXPECT_GT(Colours(about, banner), 8u) << "the banner is missing";
  FormAbout.Window()->ButtonOk->click();
}

}  // namespace
