#pragma once
// One grid page of the workspace as a Qt table model. The cells are the
// workspace's own texts, decoded from Windows-1251 only when the view asks for
// them; nothing is copied. The heading row and the label column are the
// model's header data. Edits go through the editor's acceptance rule and are
// stored in the workspace, whose change notice comes back here as one
// dataChanged per record.

#include <QAbstractTableModel>
#include <QFont>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "workspace/TableWorkspace.h"

namespace ks {

class TableGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  TableGridModel(TableWorkspace& workspace, int page, QObject* parent = nullptr);

  int page() const { return page_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The text of the corner cell (row 0, column 0): "Ряд", "Номер" or "#".
  QString cornerText() const;

  // The editing lock: when off, no data cell can be edited.
  void setEditable(bool editable);
  bool editable() const { return editable_; }

  // Headings and row labels appear when the window's activation handler
  // writes them; until then the fixed row and column are blank.
  void showLabels();
  bool labelsShown() const { return labelsShown_; }

  // The font of the headings that do not fit their columns at the header's
  // own font (empty for those that do); such a heading also has its full text
  // as its hint. Set by the view, which knows the widths.
  void setHeadingFonts(Qt::Orientation orientation, std::vector<std::optional<QFont>> fonts);

  // The workspace's change notice: record 1 and up, or 0 for the whole table.
  void recordChanged(int record);

  // Where an accepted edit goes: by default straight into the workspace;
  // the window routes it through the page's undo history.
  using EditStore = std::function<void(int record, int field, std::string text)>;
  void setEditStore(EditStore store) { store_ = std::move(store); }

  // The edit refused last, until taken: its cell, the text as typed and
  // where the refused character stands in it.
  struct RefusedEdit {
    QModelIndex cell;
    QString text;
    qsizetype position = 0;
  };
  std::optional<RefusedEdit> takeRefusedEdit() { return std::exchange(refusedEdit_, std::nullopt); }
  bool hasRefusedEdit() const { return refusedEdit_.has_value(); }

 signals:
  // An edit was refused; the text says why. The cell kept its text.
  void editRefused(const QString& reason);

 private:
  TableWorkspace& workspace_;
  const TableInfo& info_;
  const int page_;
  bool editable_ = true;
  bool labelsShown_ = false;
  // Per column heading; the row labels share one entry.
  std::vector<std::optional<QFont>> columnHeadingFonts_;
  std::optional<QFont> rowLabelFont_;
  EditStore store_;
  std::optional<RefusedEdit> refusedEdit_;
};

}  // namespace ks
