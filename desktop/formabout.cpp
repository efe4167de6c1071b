// The about box.
#include "desktop/formabout.h"

#include "desktop/modalwindow.h"
#include "pages/version.h"
#include "platform/jpeg.h"
#include "widgets/dialogs.h"
#include "widgets/latin1.h"
#include "widgets/shell.h"

#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

// The pictures are compiled into the program's own library; outside any namespace, as Qt asks.
static void InitAboutResources() { Q_INIT_RESOURCE(dayquill); }

namespace {

QPixmap BannerPixmap() {
  QFile file(":/about/banner.jpg");
  // The resource is compiled into the program, so a failed open means the banner is absent from
  // the build, and this reports it as a JPEG error; a failure inside DecodeJpeg propagates in the
  // same way to the caller.
  if (!file.open(QIODevice::ReadOnly)) throw EJpegError("JPEG: the banner is missing from the program");
  const QByteArray bytes = file.readAll();
  const TRgbImage rgb = DecodeJpeg(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // The QImage borrows rgb's pixel buffer without copying it, so rgb must stay alive until
  // fromImage has run; each row is taken as three bytes per pixel, Width times 3 bytes, with no
  // padding between rows.
  const QImage image(rgb.Pixels.data(), rgb.Width, rgb.Height, rgb.Width * 3, QImage::Format_RGB888);
  return QPixmap::fromImage(image);  // copies the pixels
}

// Read by Qt's own PNG reader, named: a reader left to find the format would
// first load every image format plugin to ask each of them.
QPixmap IconPixmap() {
  QImageReader reader(":/about/icon.png", "png");
  reader.setAutoDetectImageFormat(false);
  // A failed read gives a null image and so an empty pixmap, not an exception; the icon label then
  // shows nothing.
  return QPixmap::fromImage(reader.read());
}

}  // namespace

TFormAbout::TFormAbout(QWidget* mainWindow)
    : TDeferredWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mainWindow_(mainWindow) {
  // The resources must be registered before FormCreate reads the banner from them.
  InitAboutResources();
  FormCreate();
}

void TFormAbout::MakeControls() {
  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setAutoFillBackground(true);
  // The black panel background shows around the banner, inside the two-pixel margin of its layout.
  QPalette black = Panel1->palette();
  black.setColor(QPalette::Window, Qt::black);
  Panel1->setPalette(black);
  Image1 = new QLabel(Panel1);
  Image1->setAlignment(Qt::AlignCenter);
  auto* panelLayout = new QHBoxLayout(Panel1);
  panelLayout->setContentsMargins(2, 2, 2, 2);
  panelLayout->addWidget(Image1);

  Image2 = new QLabel(this);
  Image2->setFixedSize(32, 32);
  // The icon is drawn scaled into the fixed 32 by 32 label, whatever size the picture has.
  Image2->setScaledContents(true);
  Image2->setAttribute(Qt::WA_TranslucentBackground);
  Image2->setPixmap(IconPixmap());
  Image2->setCursor(Qt::PointingHandCursor);
  Image2->setToolTip("See my wishlist");

  LabelProgramName = new QLabel(this);
  QFont large = LabelProgramName->font();
  // The name is drawn at 1.8 times the window's point size; for example, a 9-point font gives 16.2
  // points.
  large.setPointSizeF(large.pointSizeF() * 1.8);
  large.setBold(true);
  LabelProgramName->setFont(large);
  LabelVersion = new QLabel(this);
  LabelEmail = new QLabel(ContactAddress, this);
  QPalette blackText = LabelEmail->palette();
  blackText.setColor(QPalette::WindowText, Qt::black);
  LabelEmail->setPalette(blackText);
  LabelURL = new QLabel(MakerWebAddress, this);
  QFont underlined = LabelURL->font();
  underlined.setUnderline(true);
  LabelURL->setFont(underlined);
  QPalette blueText = LabelURL->palette();
  blueText.setColor(QPalette::WindowText, Qt::blue);
  LabelURL->setPalette(blueText);
  LabelURL->setCursor(Qt::PointingHandCursor);
  LabelURL->setToolTip("Visit my web page");
  ButtonOk = new QPushButton("Ok", this);

  auto* texts = new QVBoxLayout;
  texts->addWidget(LabelProgramName);
  texts->addWidget(LabelVersion);
  texts->addWidget(LabelEmail);
  texts->addWidget(LabelURL);
  auto* middle = new QHBoxLayout;
  middle->addWidget(Image2, 0, Qt::AlignTop);
  middle->addSpacing(12);
  middle->addLayout(texts, 1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  buttonRow->addWidget(ButtonOk);
  buttonRow->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addLayout(middle);
  layout->addStretch(1);
  layout->addLayout(buttonRow);
  // The window takes its layout's size hint as a fixed size, so the user cannot resize the box.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The filters send double-clicks on the icon and on the link to eventFilter, which opens the
  // matching page.
  Image2->installEventFilter(this);
  LabelURL->installEventFilter(this);
  connect(ButtonOk, &QPushButton::clicked, this, &TFormAbout::ButtonOkClick);
  LabelProgramName->setText("Quillmont");
  LabelVersion->setText(VersionText);
  // The pixmap exists only if FormCreate decoded the banner; otherwise the black panel stays
  // empty.
  if (createdBanner_) Image1->setPixmap(*createdBanner_);
}

void TFormAbout::FormCreate() {
  setWindowTitle("About Quillmont");
  // A banner that cannot be decoded is reported as the box is created.
  RunHandler([&] { createdBanner_ = BannerPixmap(); });
  hide();
}

// Showing the box makes its controls first, through setVisible. Unlike the note editor, which
// passes nullptr to be centred on the screen, the box passes the main window as the third argument
// too.
void TFormAbout::Open() { ShowOverMainWindow(this, mainWindow_, mainWindow_); }

void TFormAbout::ButtonOkClick() { ReturnToMainWindow(this, mainWindow_); }

// The shell's answer is not reported; the box stays open.
void TFormAbout::LoadURL() { ShellOpen(MakerWebAddress, "", "", SW_SHOWNORMAL); }

// The shell's answer is not reported here either, and the box stays open.
void TFormAbout::LoadWishList() { ShellOpen(WishListAddress, "", "", SW_SHOWNORMAL); }

// Only double-clicks are handled; a single click on the link or the icon does nothing, and
// returning true keeps the label from handling the double-click itself.
bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == LabelURL) {
      LoadURL();
      return true;
    }
    if (watched == Image2) {
      LoadWishList();
      return true;
    }
  }
  // Every other event, and any double-click on another control, takes the base handling.
  return QWidget::eventFilter(watched, event);
}

// The title bar offers no close box; only Ok closes the box.
void TFormAbout::closeEvent(QCloseEvent* event) { event->ignore(); }
