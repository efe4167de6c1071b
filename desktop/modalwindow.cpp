// Showing and hiding the windows that disable the main window.
#include "desktop/modalwindow.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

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
  QRect frame = window->frameGeometry();
  frame.moveCenter(area.center());
  window->move(frame.topLeft());
}

}  // namespace

void ShowOverMainWindow(QWidget* window, QWidget* mainWindow, const QWidget* centreOver) {
  if (mainWindow) mainWindow->setEnabled(false);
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
