// Showing and hiding the windows that disable the main window.
#include "desktop/modalwindow.h"

#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

void Centre(QWidget* window, const QWidget* over) {
  QRect area;
  if (over) {
    area = over->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  } else {
    return;
  }
  // A window never shown yet has its size only once its layout has run;
  // before that Qt gives it a default one.
  window->ensurePolished();
  if (QLayout* layout = window->layout()) layout->activate();
  QRect frame = window->frameGeometry();
  frame.moveCenter(area.center());
  window->move(frame.topLeft());
}

}  // namespace

void ShowOverMainWindow(QWidget* window, QWidget* mainWindow, const QWidget* centreOver) {
  if (mainWindow) {
    mainWindow->setEnabled(false);
    // Not a child of the main window, which would disable it too; the window
    // manager still keeps it above the main window, so a click on the
    // disabled main window cannot bury it.
    window->winId();
    if (QWindow* own = window->windowHandle()) own->setTransientParent(mainWindow->window()->windowHandle());
  }
  Centre(window, centreOver);
  window->show();
  window->raise();
  window->activateWindow();
}

void ReturnToMainWindow(QWidget* window, QWidget* mainWindow) {
  window->hide();
  if (mainWindow) {
    mainWindow->setEnabled(true);
    mainWindow->raise();
    mainWindow->activateWindow();
  }
}
