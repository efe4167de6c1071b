// The month grid control.
#include "widgets/monthgrid.h"

#include <QDate>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>

// The date is set directly rather than through SetDate, so construction emits no Change; Relayout
// must still run so layout_ matches the starting month.
TCalendar::TCalendar(QWidget* parent) : QWidget(parent) {
  const QDate today = QDate::currentDate();
  year_ = today.year();
  month_ = today.month();
  day_ = today.day();
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  Relayout();
}

void TCalendar::SetDate(int32_t year, int32_t month, int32_t day) {
  // A month outside 1 to 12 or a day below 1 is ignored without a signal; the year is not checked.
  if (month < 1 || month > 12 || day < 1) return;
  // For example, day 31 in a 30-day month becomes 30.
  day = std::min(day, DaysInMonth(month, year));
  // The comparison comes after the clamp, so setting the current date again, or clicking the
  // chosen day, emits nothing.
  if (year == year_ && month == month_ && day == day_) return;
  year_ = year;
  month_ = month;
  day_ = day;
  // Painting and hit tests read layout_, so it is rebuilt before Change lets listeners look at the
  // grid.
  Relayout();
  emit Change();
}

void TCalendar::SetStartOfWeek(int32_t startOfWeek) {
  // Negative values also count as 0.
  startOfWeek = (startOfWeek < 0 || startOfWeek >= 7) ? 0 : startOfWeek;
  if (startOfWeek == startOfWeek_) return;
  startOfWeek_ = startOfWeek;
  Relayout();
}

void TCalendar::Relayout() {
  layout_ = LayoutMonthGrid(month_, year_, startOfWeek_);
  update();
}

QString TCalendar::HeaderText(int column) const {
  // For example, with start 1 and column 6, (1 + 6) % 7 is 0, Sunday. QLocale counts Monday as 1
  // and Sunday as 7, hence the 0 to 7 mapping.
  const int weekday = (startOfWeek_ + column) % 7;  // 0 Sunday
  return QLocale::system().dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat);
}

int TCalendar::HeaderHeight() const { return fontMetrics().height() + 8; }

QRect TCalendar::CellRect(int row, int column) const {
  const int header = HeaderHeight();
  // Edges come from multiplying before dividing, so the seven cells tile the width with no gap. At
  // width 100, column 1 spans 14 to 28 and column 6 ends at exactly 100.
  const int left = column * width() / 7;
  const int right = (column + 1) * width() / 7;
  if (row < 0) return QRect(left, 0, right - left, header);
  // The height below the header is shared among six week rows in the same way.
  const int top = header + row * (height() - header) / 6;
  const int bottom = header + (row + 1) * (height() - header) / 6;
  return QRect(left, top, right - left, bottom - top);
}

bool TCalendar::CellAt(const QPoint& point, int& row, int& column) const {
  const int header = HeaderHeight();
  if (point.y() < header || point.y() >= height() || point.x() < 0 || point.x() >= width()) return false;
  // The min and max guard the last pixel and a zero size. At width 100, x 99 gives 693 / 100 = 6.
  column = std::min(6, point.x() * 7 / std::max(1, width()));
  row = std::min(5, (point.y() - header) * 6 / std::max(1, height() - header));
  return true;
}

QSize TCalendar::sizeHint() const { return QSize(7 * 48, HeaderHeight() + 6 * 32); }
QSize TCalendar::minimumSizeHint() const { return QSize(7 * 24, HeaderHeight() + 6 * (fontMetrics().height() + 4)); }

void TCalendar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), pal.base());
  for (int k = 0; k < 7; ++k) {
    const QRect cell = CellRect(-1, k);
    painter.fillRect(cell, pal.button());
    painter.setPen(pal.color(QPalette::ButtonText));
    painter.drawText(cell, Qt::AlignCenter, HeaderText(k));
  }
  for (int r = 0; r < 6; ++r) {
    for (int k = 0; k < 7; ++k) {
      const QRect cell = CellRect(r, k);
      const int32_t day = layout_.Days[r][k];
      painter.setPen(pal.color(QPalette::Mid));
      // The frame is shrunk by one pixel so it stays inside the cell.
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
      // A 0 in the layout is an empty cell: it gets a frame but no number.
      if (day == 0) continue;
      if (day == day_) {
        painter.fillRect(cell.adjusted(1, 1, -1, -1), pal.highlight());
        painter.setPen(pal.color(QPalette::HighlightedText));
      } else {
        painter.setPen(pal.color(QPalette::Text));
      }
      painter.drawText(cell, Qt::AlignCenter, QString::number(day));
      // The focus frame is drawn only on the chosen day and only while the grid has focus.
      if (day == day_ && hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = cell.adjusted(2, 2, -2, -2);
        option.backgroundColor = pal.color(QPalette::Highlight);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
      }
    }
  }
}

void TCalendar::SelectAt(const QPoint& point) {
  int row = 0, column = 0;
  if (!CellAt(point, row, column)) return;
  const int32_t day = layout_.Days[row][column];
  if (day != 0) SetDate(year_, month_, day);
}

void TCalendar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) SelectAt(event->position().toPoint());
  // The base handler still runs after the selection.
  QWidget::mousePressEvent(event);
}

void TCalendar::mouseDoubleClickEvent(QMouseEvent* event) {
  // Any button other than the left goes to the base handler, and DblClick is not emitted for it.
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  event->accept();
  // The double click opens the day it is on, also when its first press
  // reached the grid as part of an earlier click.
  SelectAt(event->position().toPoint());
  emit DblClick();
}

void TCalendar::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -7; break;
    case Qt::Key_Down: step = 7; break;
    default: QWidget::keyPressEvent(event); return;
  }
  // Moves stay among the day cells of the shown month.
  const int32_t day = day_ + step;
  // A step that would leave the month is dropped: day 3 with Up gives -4, which is ignored. The
  // key is accepted either way, so arrows never reach the parent.
  if (day >= 1 && day <= DaysInMonth(month_, year_)) SetDate(year_, month_, day);
  event->accept();
}
