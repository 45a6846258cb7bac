#include "ui/GridEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>

#include "codec/DecimalFormat.h"
#include "files/CsvNumbers.h"
#include "files/DelimitedText.h"
#include "files/SpreadsheetDamage.h"
#include "ui/EditAcceptance.h"
#include "ui/StringGrid.h"
#include "ui/TableFileMessages.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

const QString kCaption = QStringLiteral("KS740Cfg");
// An undo history holds at most this many steps, and this much memory: a
// step holds the cells it changed, so a loaded articles table that changed
// every cell takes some 7 MB.
constexpr int kUndoLimit = 100;
constexpr size_t kUndoBytes = 64 * 1024 * 1024;
// A refused paste names this many cells.
constexpr int kNamedCells = 3;

QString heading(int page, int field) { return QString::fromUtf8(tableInfo(page).headings.at(size_t(field))); }

}  // namespace

GridEditor::GridEditor(TableWorkspace& workspace, std::array<StringGrid*, 5> grids,
                       std::function<UserDialogs&()> dialogs, QObject* parent)
    : QObject(parent), workspace_(workspace), grids_(grids), dialogs_(std::move(dialogs)) {
  for (int page = 0; page < kFirstParameterPage; ++page) {
    stacks_[size_t(page)] = std::make_unique<EditHistory>(kUndoLimit, kUndoBytes);
    StringGrid* g = grids_[size_t(page)];
    connect(g, &StringGrid::commandKey, this, [this, page](GridCommand command) { run(page, command); });
    g->gridModel().setEditStore(
        [this, page](int record, int field, std::string text) { storeTyped(page, record, field, std::move(text)); });
  }
}

void GridEditor::run(int page, GridCommand command) {
  switch (command) {
    case GridCommand::Find: find(page, SearchDirection::Forward, true); break;
    case GridCommand::FindNext: find(page, SearchDirection::Forward, false); break;
    case GridCommand::FindPrevious: find(page, SearchDirection::Backward, false); break;
    case GridCommand::GoToRow: goToRow(page); break;
    case GridCommand::Copy: copy(page); break;
    case GridCommand::Paste: paste(page); break;
    case GridCommand::Delete: deleteSelection(page); break;
    case GridCommand::Undo: undo(page); break;
    case GridCommand::Redo: redo(page); break;
  }
}

bool GridEditor::editable(int page) const { return grid(page).editable(); }

void GridEditor::say(const QString& text, DialogIcon icon) {
  dialogs_().messageBox(text, kCaption, icon, DialogButtons::Ok);
}

void GridEditor::find(int page, SearchDirection direction, bool ask) {
  // F3 with no query yet asks for one, as Ctrl+F does. A cancelled or empty answer keeps the
  // previous query.
  if (ask || lastQuery_.isEmpty()) {
    const auto answer = dialogs_().askText(QStringLiteral("Найти"),
                                           QStringLiteral("Текст (в любом столбце; F3 — далее, Shift+F3 — назад):"),
                                           lastQuery_);
    if (!answer || answer->isEmpty()) return;
    lastQuery_ = *answer;
  }
  const TableData& table = workspace_.table(page);
  // With no current cell the search starts before the first (after the last).
  CellPosition from{table.records(), table.fields()};
  if (direction == SearchDirection::Backward) from = {1, 1};
  // A selected block starts the search from its top left cell, in both directions.
  if (const auto block = grid(page).selectedBlock()) from = {block->firstRecord, block->firstField};
  // The table holds Windows-1251 bytes, so a query that does not convert cannot occur in it and is
  // reported as not found without a search.
  const auto bytes = toCp1251(lastQuery_);
  const auto found = bytes ? findInTable(table, *bytes, from, direction) : std::nullopt;
  if (!found) {
    say(QStringLiteral("Текст «%1» не найден.").arg(lastQuery_), DialogIcon::Information);
    return;
  }
  grid(page).selectCell(found->record, found->field);
}

void GridEditor::goToRow(int page) {
  const int records = tableInfo(page).records;
  const auto answer = dialogs_().askText(QStringLiteral("Перейти к ряду"),
                                         QStringLiteral("Номер ряда (1–%1):").arg(records), QString());
  if (!answer) return;
  bool ok = false;
  // toInt() clears `ok` for an empty answer, for letters and for a number too large for int; "0"
  // converts and is caught by the range check.
  const int row = answer->trimmed().toInt(&ok);
  if (!ok || row < 1 || row > records) {
    say(QStringLiteral("Нет ряда «%1»: номер ряда от 1 до %2.").arg(answer->trimmed()).arg(records),
        DialogIcon::Warning);
    return;
  }
  const auto block = grid(page).selectedBlock();
  // Keeps the column: with fields 3 to 5 selected, going to row 20 selects record 20, field 3.
  grid(page).selectCell(row, block ? block->firstField : 1);
}

void GridEditor::copy(int page) {
  const auto block = grid(page).selectedBlock();
  if (!block) return;
  std::vector<std::vector<QString>> rows;
  for (int r = block->firstRecord; r <= block->lastRecord; ++r) {
    std::vector<QString>& row = rows.emplace_back();
    for (int f = block->firstField; f <= block->lastField; ++f) {
      // Into a spreadsheet as into a CSV file: three decimals would be taken
      // there for a group of thousands.
      const QString text = fromCp1251(workspace_.text(page, r, f));
      row.push_back(CsvNumbers::numberColumn(page, f) ? CsvNumbers::certain(text) : text);
    }
  }
  QGuiApplication::clipboard()->setText(blockText(rows));
}

void GridEditor::paste(int page) {
  if (!editable(page)) return;
  const auto block = grid(page).selectedBlock();
  if (!block) return;
  std::vector<std::vector<QString>> rows = blockRows(QGuiApplication::clipboard()->text());
  const TableInfo& info = tableInfo(page);
  const int roomRecords = info.records - block->firstRecord + 1;
  const int roomFields = info.fields - block->firstField + 1;
  dropCopiedRowNumbers(rows, page, block->firstRecord, block->firstField);
  // A block that does not fit is refused: cut at the table's edge, a row
  // copied with one column too many would shift every value into the next
  // column, and numbers in the wrong columns would still be accepted.
  const int width = blockWidth(rows);
  if (int(rows.size()) > roomRecords || width > roomFields) {
    say(QStringLiteral("Вставка не выполнена: блок %1 × %2 (рядов × столбцов) не помещается в таблицу: от ряда %3, "
                       "столбца «%4» до её края %5 × %6.\nТаблица не изменена.")
            .arg(rows.size())
            .arg(width)
            .arg(block->firstRecord)
            .arg(heading(page, block->firstField))
            .arg(roomRecords)
            .arg(roomFields),
        DialogIcon::Warning);
    return;
  }
  // Prices and quantities by the CSV reader's rule, the block being the file:
  // "1,250" is taken only where the block shows its decimal mark.
  CsvNumbers numbers;
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows[i].size(); ++j)
      if (CsvNumbers::numberColumn(page, block->firstField + int(j)) && !rows[i][j].isEmpty())
        numbers.observe(rows[i][j]);
  std::vector<CellText> texts;
  QStringList refused;
  int refusedCount = 0;
  CellBlock pasted{block->firstRecord, block->firstField, block->firstRecord, block->firstField};
  // The block grows down and right from the first selected cell.
  for (size_t i = 0; i < rows.size(); ++i) {
    const int record = block->firstRecord + int(i);
    for (size_t j = 0; j < rows[i].size(); ++j) {
      const int field = block->firstField + int(j);
      pasted.lastRecord = std::max(pasted.lastRecord, record);
      pasted.lastField = std::max(pasted.lastField, field);
      QString text = rows[i][j];
      QString why;
      if (const auto column = CsvNumbers::numberColumn(page, field); column && !text.isEmpty()) {
        const CsvNumbers::Reading reading = numbers.read(text, *column);
        if (reading.kind == CsvNumbers::Reading::Kind::Grouped) why = groupedNumberText(text, numbers.bothDecimalMarks());
        if (reading.converted) text = reading.plain;
      }
      // The same acceptance as typing.
      if (why.isEmpty()) why = refusalReason(text);
      if (why.isEmpty()) why = widthRefusal(page, field, text, workspace_.text(page, record, field));
      if (!why.isEmpty()) {
        if (++refusedCount <= kNamedCells)
          refused << QStringLiteral("Ряд %1, «%2»: %3").arg(record).arg(heading(page, field), why);
        continue;
      }
      std::string bytes = *toCp1251(text);
      if (bytes != workspace_.text(page, record, field)) texts.push_back({record, field, std::move(bytes)});
    }
  }
  // A paste is applied whole or not at all: half a price list pasted over
  // the other half would look right and be wrong.
  if (refusedCount > 0) {
    if (refusedCount > kNamedCells) refused << QStringLiteral("… и ещё %1.").arg(refusedCount - kNamedCells);
    say(QStringLiteral("Вставка не выполнена: текст %1 из вставляемых ячеек нельзя записать.\n%2\nТаблица не изменена.")
            .arg(refusedCount)
            .arg(refused.join(u'\n')),
        DialogIcon::Warning);
    return;
  }
  push(page, std::move(texts));
  grid(page).selectBlock(pasted);
}

void GridEditor::deleteSelection(int page) {
  if (!editable(page)) return;
  const auto block = grid(page).selectedBlock();
  if (!block) return;
  std::vector<CellText> texts;
  for (int r = block->firstRecord; r <= block->lastRecord; ++r)
    for (int f = block->firstField; f <= block->lastField; ++f)
      if (!workspace_.text(page, r, f).empty()) texts.push_back({r, f, {}});
  push(page, std::move(texts));
}

void GridEditor::undo(int page) {
  // The commands write to the workspace without asking the grid, so its lock has to be checked
  // before the stack moves.
  if (editable(page)) history(page).undo();
}

void GridEditor::redo(int page) {
  if (editable(page)) history(page).redo();
}

void GridEditor::storeTyped(int page, int record, int field, std::string text) {
  push(page, {{record, field, std::move(text)}});
}

void GridEditor::tableLoaded(int page, TableData before) {
  if (before == workspace_.table(page)) return;
  history(page).push(std::make_unique<ReplaceTableCommand>(workspace_, page, before));
}

void GridEditor::clearHistory(int page) { history(page).clear(); }

void GridEditor::push(int page, std::vector<CellText> texts) {
  if (texts.empty()) return;
  history(page).push(std::make_unique<SetCellsCommand>(workspace_, page, std::move(texts)));
}

int blockWidth(const std::vector<std::vector<QString>>& rows) {
  size_t width = 0;
  for (const std::vector<QString>& row : rows) width = std::max(width, row.size());
  return int(width);
}

void dropCopiedRowNumbers(std::vector<std::vector<QString>>& rows, int page, int firstRecord, int firstField) {
  // Only a block one column too wide: a column of codes that happen to equal
  // the row numbers is data, and fits.
  const int roomFields = tableInfo(page).fields - firstField + 1;
  if (rows.empty() || blockWidth(rows) != roomFields + 1) return;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].empty() || rows[i][0].trimmed() != QString::number(firstRecord + int(i))) return;
  for (const std::vector<QString>& row : rows)
    for (size_t j = 1; j < row.size(); ++j) {
      const int field = firstField + int(j) - 1;
      if (holdsNumberOrCode(page, field) && !row[j].trimmed().isEmpty() && !parseDecimal(row[j].toStdString()))
        return;
    }
  for (std::vector<QString>& row : rows) row.erase(row.begin());
}

QString blockText(const std::vector<std::vector<QString>>& rows) {
  QString text;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Separators go before every item but the first, so rows {a, b} and {c} give a, TAB, b, line
    // break, c, with no break at the end.
    if (i > 0) text += u'\n';
    for (size_t j = 0; j < rows[i].size(); ++j) {
      if (j > 0) text += u'\t';
      appendDelimitedField(text, rows[i][j], u'\t');
    }
  }
  return text;
}

std::vector<std::vector<QString>> blockRows(const QString& text) {
  std::vector<std::vector<QString>> rows;
  DelimitedRecords records(text, u'\t');
  QStringList fields;
  int line = 0;
  bool badQuotes = false;
  while (records.next(fields, line, badQuotes)) {
    // Rows read before the bad quote are thrown away below and the whole text is split again, so
    // one block never mixes the two readings.
    if (badQuotes) break;
    rows.emplace_back(fields.begin(), fields.end());
  }
  if (!badQuotes) return rows;
  // Not a spreadsheet's quoting (a lone quote in plain text): lines and tabs as they stand.
  rows.clear();
  QStringList lines = text.split(u'\n');
  // "a\nb\n" splits into "a", "b" and an empty piece; only that last piece goes, so blank lines
  // further up remain as rows of one empty cell.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (QString& line : lines) {
    // Splitting at the line feed leaves the carriage return of a Windows line break on the last
    // cell, where paste would refuse it as a control character.
    if (line.endsWith(u'\r')) line.chop(1);
    const QStringList cells = line.split(u'\t');
    rows.emplace_back(cells.begin(), cells.end());
  }
  return rows;
}

}  // namespace ks
