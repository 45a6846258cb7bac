#include "ui/StringGrid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include "ui/WindowFont.h"

namespace ks {
namespace {

// At most about 20 scrolls or repaints a second while a transfer runs.
constexpr int kFollowIntervalMs = 50;
// A heading is made no smaller than this to fit its column.
constexpr int kSmallestHeadingPixels = 8;

// nullopt when `text` fits `room` pixels in `font`; otherwise `font` made
// smaller until it fits, or as small as a heading gets.
std::optional<QFont> smallerToFit(const QFont& font, const QString& text, int room) {
  if (QFontMetrics(font).horizontalAdvance(text) <= room) return std::nullopt;
  QFont smaller = font;
  for (int pixels = QFontInfo(font).pixelSize() - 1; pixels >= kSmallestHeadingPixels; --pixels) {
    smaller.setPixelSize(pixels);
    if (QFontMetrics(smaller).horizontalAdvance(text) <= room) break;
  }
  return smaller;
}

}  // namespace

StringGrid::StringGrid(TableWorkspace& workspace, int page, QWidget* parent)
    : QTableView(parent), model_(workspace, page) {
  const TableInfo& info = tableInfo(page);
  setObjectName(QString::fromUtf8(info.controlName));
  setModel(&model_);
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  setCornerButtonEnabled(false);
  setWordWrap(false);
  // While a transfer disables the notebook the rows arriving stay readable.
  QPalette colours = palette();
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base, QPalette::WindowText, QPalette::ButtonText})
    colours.setColor(QPalette::Disabled, role, colours.color(QPalette::Active, role));
  setPalette(colours);

  // The headers take the window's font, not a font the desktop may set for
  // headers alone: the heading row's height is made for it.
  for (QHeaderView* header : {verticalHeader(), horizontalHeader()}) header->setFont(windowFont());
  QHeaderView* rows = verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(8);
  rows->setDefaultSectionSize(info.rowHeight);
  rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  rows->setHighlightSections(false);
  QHeaderView* columns = horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setMinimumSectionSize(4);
  columns->setHighlightSections(false);
  columns->setFixedHeight(info.rowHeight + 2);
  setColumnWidths(info.designColumnWidths);
  // A column the operator narrows or widens gets its heading fitted again.
  connect(columns, &QHeaderView::sectionResized, this, [this] { fitHeadings(); });

  // The corner cell is the view's private corner button; it gets the
  // heading of column 0 painted on it.
  if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);

  scrollTimer_.setSingleShot(true);
  scrollTimer_.setInterval(kFollowIntervalMs);
  connect(&scrollTimer_, &QTimer::timeout, this, &StringGrid::applyTopRow);
  repaintTimer_.setSingleShot(true);
  repaintTimer_.setInterval(kFollowIntervalMs);
  connect(&repaintTimer_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!applyingTopRow_ && !scrollTimer_.isActive()) topRow_ = value + 1;
  });
}

void StringGrid::setColumnWidths(const std::vector<int>& widths) {
  if (widths.empty()) return;
  verticalHeader()->setFixedWidth(widths[0]);
  for (size_t column = 1; column < widths.size(); ++column)
    horizontalHeader()->resizeSection(int(column) - 1, widths[column]);
  fitHeadings();
}

void StringGrid::fitHeadings() {
  if (!model_.labelsShown()) return;
  QHeaderView* columns = horizontalHeader();
  const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, columns);
  std::vector<std::optional<QFont>> fonts;
  for (int column = 0; column < model_.columnCount(); ++column)
    fonts.push_back(smallerToFit(columns->font(), model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                 columns->sectionSize(column) - margin));
  model_.setHeadingFonts(Qt::Horizontal, std::move(fonts));
  // The row labels share one font, the one the widest of them fits.
  QHeaderView* rows = verticalHeader();
  model_.setHeadingFonts(Qt::Vertical, {smallerToFit(rows->font(), widestRowLabel_, rows->width() - margin)});
}

void StringGrid::commitEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  // The view's editors are the direct children of its viewport.
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void StringGrid::setEditable(bool editable) {
  // What was typed into an open editor is stored before the lock closes it.
  if (!editable) commitEditor();
  model_.setEditable(editable);
}

void StringGrid::setTopRow(int row) {
  topRow_ = std::max(row, 1);
  if (!scrollTimer_.isActive()) scrollTimer_.start();
}

void StringGrid::applyTopRow() {
  applyingTopRow_ = true;
  verticalScrollBar()->setValue(topRow_ - 1);
  applyingTopRow_ = false;
}

void StringGrid::showLabels() {
  model_.showLabels();
  const QFontMetrics metrics(verticalHeader()->font());
  widestRowLabel_ = model_.cornerText();
  for (int row = 0; row < model_.rowCount(); ++row) {
    const QString label = model_.headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    if (metrics.horizontalAdvance(label) > metrics.horizontalAdvance(widestRowLabel_)) widestRowLabel_ = label;
  }
  fitHeadings();
  if (auto* corner = findChild<QAbstractButton*>()) corner->update();
}

std::optional<CellBlock> StringGrid::selectedBlock() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return std::nullopt;
    return CellBlock{current.row() + 1, current.column() + 1, current.row() + 1, current.column() + 1};
  }
  CellBlock block{selected.front().row() + 1, selected.front().column() + 1, selected.front().row() + 1,
                  selected.front().column() + 1};
  for (const QModelIndex& index : selected) {
    block.firstRecord = std::min(block.firstRecord, index.row() + 1);
    block.lastRecord = std::max(block.lastRecord, index.row() + 1);
    block.firstField = std::min(block.firstField, index.column() + 1);
    block.lastField = std::max(block.lastField, index.column() + 1);
  }
  return block;
}

void StringGrid::selectCell(int record, int field) { selectBlock({record, field, record, field}); }

void StringGrid::selectBlock(const CellBlock& block) {
  const QModelIndex first = model_.index(block.firstRecord - 1, block.firstField - 1);
  const QModelIndex last = model_.index(block.lastRecord - 1, block.lastField - 1);
  selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
  scrollTo(first);
}

void StringGrid::reopenRefusedEdit() {
  const std::optional<TableGridModel::RefusedEdit> refused = model_.takeRefusedEdit();
  if (!refused || !refused->cell.isValid() || !model_.editable()) return;
  selectCell(refused->cell.row() + 1, refused->cell.column() + 1);
  setFocus();
  edit(refused->cell);
  // The view's editors are the direct children of its viewport.
  for (auto* editor : viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    editor->setText(refused->text);
    editor->setCursorPosition(int(refused->position));
  }
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  const auto command = [event]() -> std::optional<GridCommand> {
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_F3) return mods == Qt::ShiftModifier ? GridCommand::FindPrevious : GridCommand::FindNext;
    if (mods == Qt::ControlModifier && key == Qt::Key_F) return GridCommand::Find;
    if (mods == Qt::ControlModifier && key == Qt::Key_G) return GridCommand::GoToRow;
    if (mods == Qt::ControlModifier && key == Qt::Key_Y) return GridCommand::Redo;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z) return GridCommand::Redo;
    if (event->matches(QKeySequence::Undo)) return GridCommand::Undo;
    if (event->matches(QKeySequence::Copy)) return GridCommand::Copy;
    if (event->matches(QKeySequence::Paste)) return GridCommand::Paste;
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) return GridCommand::Delete;
    return std::nullopt;
  }();
  if (!command) {
    QTableView::keyPressEvent(event);
    return;
  }
  event->accept();
  emit commandKey(*command);
}

void StringGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  // An open editor must see the new text; otherwise the repaint can wait for
  // the next tick, so that a transfer writing a record at a time does not
  // repaint the grid for each one.
  if (state() == QAbstractItemView::EditingState) {
    QTableView::dataChanged(topLeft, bottomRight, roles);
    return;
  }
  if (!repaintTimer_.isActive()) repaintTimer_.start();
}

void StringGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  // A grid that was hidden when its top row was set could not scroll then.
  scrollTimer_.start();
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched->isWidgetType() && watched->parent() == this)
    return paintCorner(static_cast<QWidget*>(watched));
  return QTableView::eventFilter(watched, event);
}

bool StringGrid::paintCorner(QWidget* corner) {
  QStyleOptionHeader option;
  option.initFrom(corner);
  option.rect = corner->rect();
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.text = model_.cornerText();
  option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  QPainter painter(corner);
  style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
  return true;
}

}  // namespace ks
