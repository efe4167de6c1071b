// The month grid control: one date, its month shown as six week rows of seven
// day cells from a start of the week, under a row of short day names.
#pragma once

#include "pages/monthgrid.h"

#include <QWidget>

#include <cstdint>

class TCalendar : public QWidget {
  Q_OBJECT

 public:
  // Starts on the system date, the week on Sunday.
  explicit TCalendar(QWidget* parent = nullptr);

  int32_t Year() const { return year_; }
  int32_t Month() const { return month_; }
  int32_t Day() const { return day_; }
  // A day past the month's end becomes its last day.
  void SetDate(int32_t year, int32_t month, int32_t day);

  // 0 Sunday to 6 Saturday; a value of 7 or more counts as 0.
  int32_t StartOfWeek() const { return startOfWeek_; }
  void SetStartOfWeek(int32_t startOfWeek);

  const TMonthGrid& Layout() const { return layout_; }
  // The header text of column k: the system's short name of its weekday.
  QString HeaderText(int column) const;
  // Where a cell is drawn; row -1 is the header row, rows 0 to 5 the weeks.
  QRect CellRect(int row, int column) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // Every change of the date, whatever its cause.
  void Change();
  // A double click anywhere on the grid.
  void DblClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int HeaderHeight() const;
  // The week row and column under a point; false outside the week rows.
  bool CellAt(const QPoint& point, int& row, int& column) const;
  // Makes the day under point the date; an empty cell or the header changes nothing.
  void SelectAt(const QPoint& point);
  void Relayout();

  int32_t year_;
  int32_t month_;
  int32_t day_;
  int32_t startOfWeek_ = 0;
  TMonthGrid layout_;
};
