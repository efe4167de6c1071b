// A grid of texts addressed by column and row, with a fixed first column and a
// fixed header row; dragging a row's fixed cell moves the row to a new place.
#pragma once

#include <QString>
#include <QTableWidget>

class TStringGrid : public QTableWidget {
  Q_OBJECT

 public:
  // colCount and rowCount include the fixed column and the header row.
  TStringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

  int ColCount() const { return columnCount() + 1; }
  int RowCount() const { return rowCount() + 1; }

  // Column 0 is the fixed column, row 0 the header row.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);

  int ColWidth(int col) const;
  void SetColWidth(int col, int width);

  // Moves row fromRow (1 and up) to toRow; the rows between shift by one.
  void MoveRow(int fromRow, int toRow);

  // Ends a cell edit in progress, keeping its text, so Cells reads what was typed.
  void CommitEdit();

 signals:
  void RowMoved(int fromRow, int toRow);

 private:
  void HeaderSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);

  QString corner_;  // Cells(0, 0): the fixed corner has no place on screen
};
