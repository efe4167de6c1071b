// Window tests: moving a string grid's row with the mouse, as a user does.
#pragma once

#include "widgets/stringgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

inline void SendLeftMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Presses on the fixed cell of fromRow, drags it and lets go over toRow. The
// grid must be shown.
inline void DragGridRow(TStringGrid& grid, int fromRow, int toRow) {
  QHeaderView* header = grid.verticalHeader();
  QWidget* surface = header->viewport();
  const int x = header->width() / 2;
  auto middle = [&](int row) { return header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2; };
  const QPoint start(x, middle(fromRow));
  // Over the upper part of the target row when moving up, the lower part when moving down.
  const int offset = header->sectionSize(toRow - 1) / 4 * (toRow < fromRow ? -1 : 1);
  const QPoint end(x, middle(toRow) + offset);
  SendLeftMouse(surface, QEvent::MouseButtonPress, start, Qt::LeftButton);
  const int steps = 8;
  for (int i = 1; i <= steps; ++i) {
    SendLeftMouse(surface, QEvent::MouseMove, start + (end - start) * i / steps, Qt::LeftButton);
  }
  SendLeftMouse(surface, QEvent::MouseButtonRelease, end, Qt::NoButton);
}
