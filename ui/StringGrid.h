#pragma once
// A grid page's table view: fixed, shaded heading row and label column (the
// view's headers, with the corner text drawn in), in-place editing, Tab to the
// next cell, columns the operator can resize, rectangular selection, and the
// two things the transfers drive: the editing lock and the first visible row.

#include <QTableView>
#include <QTimer>
#include <optional>
#include <vector>

#include "ui/GridCommand.h"
#include "ui/TableGridModel.h"

namespace ks {

// A rectangle of data cells: records first to last, fields first to last.
struct CellBlock {
  int firstRecord = 1, firstField = 1, lastRecord = 1, lastField = 1;
  bool operator==(const CellBlock&) const = default;
};

class StringGrid : public QTableView {
  Q_OBJECT

 public:
  StringGrid(TableWorkspace& workspace, int page, QWidget* parent = nullptr);

  TableGridModel& gridModel() { return model_; }
  const TableGridModel& gridModel() const { return model_; }

  // Column widths from the layout rule, label column first.
  void setColumnWidths(const std::vector<int>& widths);

  void setEditable(bool editable);
  // Stores the text of an open cell editor, as Enter would, and closes it.
  void commitEditor();
  bool editable() const { return model_.editable(); }

  // The first visible data row (1 = record 1). The value is kept at once;
  // the scroll follows at most about 20 times a second, since a transfer may
  // set it for every record.
  void setTopRow(int row);
  int topRow() const { return topRow_; }

  // Writes the headings and row labels (the activation handler's step).
  void showLabels();

  // The block of selected cells, as records and fields (1 and up); the
  // current cell when nothing is selected; nullopt when there is neither.
  std::optional<CellBlock> selectedBlock() const;
  // Makes record, field the current cell, selected and in view.
  void selectCell(int record, int field);
  // Selects the block and makes its first cell the current one.
  void selectBlock(const CellBlock& block);

  // After an edit was refused (and the operator told why): opens the cell's
  // editor again with the text as typed, the cursor before the character
  // that was refused. Nothing when no refusal is waiting.
  void reopenRefusedEdit();

 signals:
  void commandKey(GridCommand command);

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyTopRow();
  // Headings and row labels that do not fit their room get a smaller font.
  void fitHeadings();
  bool paintCorner(QWidget* corner);

  TableGridModel model_;
  int topRow_ = 1;
  QString widestRowLabel_;  // of the row labels and the corner text
  bool applyingTopRow_ = false;
  QTimer scrollTimer_;
  QTimer repaintTimer_;
};

}  // namespace ks
