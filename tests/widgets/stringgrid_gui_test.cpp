// The string grid: cells by column and row, and rows moved by their fixed cell.
#include "widgets/stringgrid.h"

#include "tests/support/griddrag.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

class StringGridTest : public ::testing::Test {
 protected:
  // Three columns by six rows with column 0 and row 0 fixed; rows 1 to 5 get "note r" in column 1
  // and "link r" in column 2, so the two cells of a row can be followed through a move.
  StringGridTest() : grid(3, 6) {
    for (int r = 1; r < grid.RowCount(); ++r) {
      grid.SetCells(1, r, QString("note %1").arg(r));
      grid.SetCells(2, r, QString("link %1").arg(r));
    }
    grid.resize(400, 300);
  }
  // The texts of rows 1 to the last in one column, the fixed header row left out.
  QStringList Column(int col) const {
    QStringList texts;
    for (int r = 1; r < grid.RowCount(); ++r) texts << grid.Cells(col, r);
    return texts;
  }
  TStringGrid grid;
};

}  // namespace

TEST_F(StringGridTest, AddressesCellsByColumnAndRowIncludingTheFixedOnes) {
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.RowCount(), 6);
  // The fixed column and the header row show no numbers of their own.
  for (int r = 0; r < grid.rowCount(); ++r) EXPECT_EQ(grid.model()->headerData(r, Qt::Vertical).toString(), "");
  EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "");
  // The fixed row is the horizontal header and the fixed column the vertical one, so Cells(c, r)
  // lies at Qt column c - 1 and row r - 1: Cells(2, 0) is header item 1 and Cells(2, 5) is item(4,
  // 1).
  grid.SetCells(1, 0, "Note");
  grid.SetCells(2, 0, "URL for note");
  EXPECT_EQ(grid.Cells(1, 0), "Note");
  EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "URL for note");
  EXPECT_EQ(grid.Cells(0, 3), "");
  EXPECT_EQ(grid.Cells(2, 5), "link 5");
  EXPECT_EQ(grid.item(4, 1)->text(), "link 5");
  EXPECT_EQ(grid.Cells(3, 1), "");  // outside the grid
  // Widths are set and read the same way for the fixed column.
  grid.SetColWidth(0, 20);
  grid.SetColWidth(2, 120);
  EXPECT_EQ(grid.ColWidth(0), 20);
  EXPECT_EQ(grid.ColWidth(2), 120);
}

TEST_F(StringGridTest, MoveRowShiftsTheRowsBetween) {
  // MoveRow(1, 4) takes row 1 out and puts it at row 4, shifting rows 2 to 4 up by one; MoveRow(5,
  // 1) shifts rows 1 to 4 down by one.
  grid.MoveRow(1, 4);
  EXPECT_EQ(Column(1), (QStringList{"note 2", "note 3", "note 4", "note 1", "note 5"}));
  EXPECT_EQ(Column(2), (QStringList{"link 2", "link 3", "link 4", "link 1", "link 5"}));
  grid.MoveRow(5, 1);
  EXPECT_EQ(Column(1), (QStringList{"note 5", "note 2", "note 3", "note 4", "note 1"}));
}

TEST_F(StringGridTest, DraggingTheFixedCellMovesTheRowWithItsLink) {
  grid.show();
  int moves = 0;
  QObject::connect(&grid, &TStringGrid::RowMoved, [&](int, int) { ++moves; });
  // Dragging row 3's fixed cell onto row 1 emits RowMoved once and moves both cells of the row, as
  // MoveRow(3, 1) would.
  DragGridRow(grid, 3, 1);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(Column(1), (QStringList{"note 3", "note 1", "note 2", "note 4", "note 5"}));
  EXPECT_EQ(Column(2), (QStringList{"link 3", "link 1", "link 2", "link 4", "link 5"}));
  // The screen order and the cells' order stay one and the same.
  for (int r = 0; r < grid.rowCount(); ++r) EXPECT_EQ(grid.verticalHeader()->logicalIndex(r), r);
  // Row 2 now holds note 1; dragged to row 4 it lands after note 4.
  DragGridRow(grid, 2, 4);
  EXPECT_EQ(Column(1), (QStringList{"note 3", "note 2", "note 4", "note 1", "note 5"}));
}

TEST(StringGrid, TextTypedIntoACellNeverSetIsItsText) {
  TStringGrid grid(3, 4);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  // Qt's index (1, 1) is Cells(2, 2), a cell no SetCells has made; CommitEdit ends the edit so the
  // typed text reaches the cell.
  grid.edit(grid.model()->index(1, 1));
  auto* cellEditor = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(cellEditor, nullptr);
  QTest::keyClicks(cellEditor, "typed");
  grid.CommitEdit();
  EXPECT_EQ(grid.Cells(2, 2), "typed");
  // The cell beside it in the same row stays empty.
  EXPECT_EQ(grid.Cells(1, 2), "");
  grid.SetCells(2, 3, "set");
  EXPECT_EQ(grid.Cells(2, 3), "set");
}

TEST(StringGrid, TabLeavesTheGridForTheNextControl) {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* grid = new TStringGrid(3, 4, &window);
  auto* after = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(grid), static_cast<QWidget*>(after)}) {
    layout->addWidget(widget);
  }
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Activating the window gives the grid real keyboard focus, so Tab and Backtab move between the
  // three widgets in layout order.
  QApplication::setActiveWindow(&window);
  grid->setFocus();
  grid->setCurrentCell(0, 0);
  // Tab from a cell leaves the grid for the next edit box instead of moving to the next cell;
  // Backtab returns into the grid and then out to the box before it.
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), after);
  QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), before);
}
