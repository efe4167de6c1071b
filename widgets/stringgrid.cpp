// The string grid: the fixed column is the table's vertical header, the header
// row its horizontal header.
#include "widgets/stringgrid.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <vector>

namespace {

QTableWidgetItem* NewItem() { return new QTableWidgetItem(QString()); }

}  // namespace

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent) : QTableWidget(parent) {
  // Made quietly, the headers told once at the end: the fixed column would
  // measure up to 200 of its rows again for every row added and every text
  // set. A cell gets its item when its text is first set or typed.
  verticalHeader()->hide();
  setColumnCount(colCount - 1);
  setRowCount(rowCount - 1);
  {
    const QSignalBlocker quiet(model());
    for (int c = 0; c < columnCount(); ++c) setHorizontalHeaderItem(c, NewItem());
    // No row numbers in the fixed column.
    for (int r = 0; r < this->rowCount(); ++r) setVerticalHeaderItem(r, NewItem());
  }
  if (columnCount() > 0) horizontalHeader()->headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  if (this->rowCount() > 0) verticalHeader()->headerDataChanged(Qt::Vertical, 0, this->rowCount() - 1);
  verticalHeader()->show();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  verticalHeader()->setSectionsMovable(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  // Tab goes on to the window's next control, as in the focus order of the windows.
  setTabKeyNavigation(false);
  connect(verticalHeader(), &QHeaderView::sectionMoved, this, &TStringGrid::HeaderSectionMoved);
}

QString TStringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return QString();
  if (col == 0 && row == 0) return corner_;
  const QTableWidgetItem* item = row == 0   ? horizontalHeaderItem(col - 1)
                                 : col == 0 ? verticalHeaderItem(row - 1)
                                            : this->item(row - 1, col - 1);
  return item ? item->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
  if (col == 0 && row == 0) {
    corner_ = text;
    return;
  }
  QTableWidgetItem* item = row == 0   ? horizontalHeaderItem(col - 1)
                           : col == 0 ? verticalHeaderItem(row - 1)
                                      : this->item(row - 1, col - 1);
  if (!item) {
    setItem(row - 1, col - 1, new QTableWidgetItem(text));  // the cell's first text
    return;
  }
  item->setText(text);
}

int TStringGrid::ColWidth(int col) const {
  if (col == 0) return verticalHeader()->width();
  return columnWidth(col - 1);
}

void TStringGrid::SetColWidth(int col, int width) {
  if (col == 0) {
    verticalHeader()->setFixedWidth(width);
    updateGeometries();
  } else {
    setColumnWidth(col - 1, width);
  }
}

void TStringGrid::MoveRow(int fromRow, int toRow) {
  if (fromRow == toRow || fromRow < 1 || toRow < 1 || fromRow >= RowCount() || toRow >= RowCount()) return;
  CommitEdit();
  std::vector<QString> moving;
  for (int c = 0; c < ColCount(); ++c) moving.push_back(Cells(c, fromRow));
  const int step = toRow > fromRow ? 1 : -1;
  for (int r = fromRow; r != toRow; r += step) {
    for (int c = 0; c < ColCount(); ++c) SetCells(c, r, Cells(c, r + step));
  }
  for (int c = 0; c < ColCount(); ++c) SetCells(c, toRow, moving[static_cast<std::size_t>(c)]);
  if (currentRow() == fromRow - 1) setCurrentCell(toRow - 1, currentColumn());
  emit RowMoved(fromRow, toRow);
}

void TStringGrid::CommitEdit() {
  if (state() != QAbstractItemView::EditingState) return;
  // The cell editor is a child of the viewport; commitData ignores any other widget.
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// The header only moved its section on screen; put it back and move the texts
// instead, so row r on screen is always row r of Cells.
void TStringGrid::HeaderSectionMoved(int /*logicalIndex*/, int oldVisualIndex, int newVisualIndex) {
  {
    const QSignalBlocker blocker(verticalHeader());
    verticalHeader()->moveSection(newVisualIndex, oldVisualIndex);
  }
  MoveRow(oldVisualIndex + 1, newVisualIndex + 1);
}
