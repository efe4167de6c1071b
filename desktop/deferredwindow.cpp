// Windows whose controls are made at their first use.
#include "desktop/deferredwindow.h"

#include <QCoreApplication>
#include <QEvent>

TDeferredWindow::TDeferredWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  // Qt would polish the hidden window in the first pass of the message loop,
  // and so make its controls that no one has asked for yet.
  QCoreApplication::removePostedEvents(this, QEvent::PolishRequest);
}

void TDeferredWindow::BuildControls() {
  if (built_) return;
  built_ = true;
  MakeControls();
}

void TDeferredWindow::setVisible(bool visible) {
  if (visible) BuildControls();
  QWidget::setVisible(visible);
}

bool TDeferredWindow::event(QEvent* event) {
  // Whatever draws or measures the window polishes it first.
  if (event->type() == QEvent::Polish) BuildControls();
  return QWidget::event(event);
}
