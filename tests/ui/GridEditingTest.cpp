// Find and go to, block copy, paste and delete, and undo and redo on the grid
// pages, through the keys of the grid and the scripted dialog seam.

#include <QtTest>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "tests/ui/ScriptedDialogs.h"
#include "ui/GridEditor.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"
#include "workspace/Cp1251.h"

using namespace ks;
using ks::test::ScriptedDialogs;

namespace {

// Each number serves as the tab index, as the grid index and as the table index in the workspace,
// so the three must keep the same order.
constexpr int kArticles = 0, kOperators = 1, kPayments = 2;

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

class GridEditingTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;
  // Belongs to the current form: init() sets it anew for each test, and no test deletes it.
  ScriptedDialogs* dialogs = nullptr;

  StringGrid& grid(int page) { return *form->grid(page); }
  QString cell(int page, int row, int column) { return fromCp1251(form->workspace().text(page, row, column)); }
  // Writes to the workspace past the grid's model, so it prepares cells without adding an undo
  // step.
  void set(int page, int row, int column, const char* utf8) {
    form->workspace().setText(page, row, column, cp1251(utf8));
  }
  void key(int page, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&grid(page), Qt::Key(key), modifiers);
  }
  // Qt's model indexes are 0-based, hence the +1. With no current cell Qt gives -1 for both, which
  // comes out as {0, 0}.
  std::pair<int, int> current(int page) {
    const QModelIndex index = grid(page).currentIndex();
    return {index.row() + 1, index.column() + 1};
  }
  // Types into a cell as the editor commits it.
  bool type(int page, int row, int column, const char* utf8) {
    // setData's result is passed on: false means the text was refused.
    TableGridModel& model = grid(page).gridModel();
    return model.setData(model.index(row - 1, column - 1), q(utf8), Qt::EditRole);
  }

 private slots:
  // Runs before every test and every goToRow data row, so no cell, undo history or scripted answer
  // carries over. The dialogs are scripted before FormActivate() runs.
  void init() {
    form = std::make_unique<TForm1>();
    dialogs = test::installScriptedDialogs(*form);
    form->FormActivate();
  }
  void cleanup() { form.reset(); }

  void findWrapsRoundInAnyColumn();
  void goToRow_data();
  void goToRow();
  void copyAndPasteABlock();
  void pasteThatDoesNotFitIsRefused();
  void pasteWithARefusedCellChangesNothing();
  void pastedThousandsAreTakenOnlyWhenCertain();
  void deleteEmptiesTheSelection();
  void undoAndRedoTypingPasteDeleteAndLoad();
  void lockedGridTakesNoEdits();
  void textsStopAtTheFieldWidth();
};

// Two cells match in column 2, at rows 5 and 9000, so each F3 has just one other place to go. The
// query is in capitals and the cells are not, so case must be ignored.
void GridEditingTest::findWrapsRoundInAnyColumn() {
  set(kArticles, 5, 2, "Кава Чорна");
  set(kArticles, 40, 10, "4820000000017");
  set(kArticles, 9000, 2, "кава зелена");
  grid(kArticles).selectCell(1, 1);
  dialogs->textAnswers = {q("КАВА")};
  key(kArticles, Qt::Key_F, Qt::ControlModifier);
  QCOMPARE(dialogs->textQuestions, QStringList{q("Найти")});
  QCOMPARE(current(kArticles), std::make_pair(5, 2));
  // F3 gets no scripted answer: it repeats the text of the last Ctrl+F.
  key(kArticles, Qt::Key_F3);
  QCOMPARE(current(kArticles), std::make_pair(9000, 2));
  key(kArticles, Qt::Key_F3);  // round to the first again
  QCOMPARE(current(kArticles), std::make_pair(5, 2));
  key(kArticles, Qt::Key_F3, Qt::ShiftModifier);  // backward, round the start
  QCOMPARE(current(kArticles), std::make_pair(9000, 2));
  QVERIFY(dialogs->texts().isEmpty());

  // These are the last five digits of 4820000000017, so a match may lie anywhere in a cell. The
  // search starts from row 9000 and has to wrap to reach row 40.
  dialogs->textAnswers = {q("00017")};  // the barcode column
  key(kArticles, Qt::Key_F, Qt::ControlModifier);
  QCOMPARE(current(kArticles), std::make_pair(40, 10));
  // A failed find shows one message and leaves the current cell where it was.
  dialogs->textAnswers = {q("чай")};
  key(kArticles, Qt::Key_F, Qt::ControlModifier);
  QCOMPARE(dialogs->texts(), QStringList{q("Текст «чай» не найден.")});
  QCOMPARE(current(kArticles), std::make_pair(40, 10));
}

// Qt Test pairs this with goToRow() by the _data suffix. A refused answer expects row 1, the row
// the test starts from; 10001 is the first number past the end.
void GridEditingTest::goToRow_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("message");
  QTest::newRow("a row") << "7777" << 7777 << QString();
  QTest::newRow("blanks around") << " 12 " << 12 << QString();
  QTest::newRow("beyond the table") << "10001" << 1 << q("Нет ряда «10001»: номер ряда от 1 до 10000.");
  QTest::newRow("not a number") << "abc" << 1 << q("Нет ряда «abc»: номер ряда от 1 до 10000.");
}

void GridEditingTest::goToRow() {
  QFETCH(QString, answer);
  QFETCH(int, row);
  QFETCH(QString, message);
  // Starting in column 3 shows that only the row changes.
  grid(kArticles).selectCell(1, 3);
  dialogs->textAnswers = {answer};
  key(kArticles, Qt::Key_G, Qt::ControlModifier);
  QCOMPARE(current(kArticles), std::make_pair(row, 3));
  QCOMPARE(dialogs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void GridEditingTest::copyAndPasteABlock() {
  set(kOperators, 2, 1, "11");
  set(kOperators, 2, 2, "Іван \"Ас\"");
  set(kOperators, 3, 1, "12");
  set(kOperators, 3, 2, " Олена");
  grid(kOperators).selectBlock({2, 1, 3, 2});
  key(kOperators, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), q("11\t\"Іван \"\"Ас\"\"\"\n12\t\" Олена\""));

  // Pasted at another cell, the block grows down and right from it.
  grid(kOperators).selectCell(10, 2);
  key(kOperators, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(cell(kOperators, 10, 2), q("11"));
  QCOMPARE(cell(kOperators, 10, 3), q("Іван \"Ас\""));
  QCOMPARE(cell(kOperators, 11, 2), q("12"));
  QCOMPARE(cell(kOperators, 11, 3), q(" Олена"));
  QCOMPARE(grid(kOperators).selectedBlock(), (CellBlock{10, 2, 11, 3}));

  // Three decimals would be a group of thousands in a German or English
  // spreadsheet: the quantity goes out with two, of the same value.
  set(kArticles, 1, 3, "12.50");
  set(kArticles, 1, 4, "1000.000");
  grid(kArticles).selectBlock({1, 3, 1, 4});
  key(kArticles, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), q("12.50\t1000.00"));

  // A spreadsheet's copy, CR LF and a final line break included.
  QGuiApplication::clipboard()->setText(q("1\t1\tГотівка\r\n0\t0\tКартка\r\n"));
  grid(kPayments).selectCell(1, 1);
  key(kPayments, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(cell(kPayments, 2, 3), q("Картка"));
  QCOMPARE(cell(kPayments, 3, 1), QString());
}

// A block that does not fit is refused whole; a spreadsheet row copied with
// its "Ряд" column is pasted without it.
void GridEditingTest::pasteThatDoesNotFitIsRefused() {
  const TableData before = form->workspace().table(kOperators);
  QGuiApplication::clipboard()->setText(q("a\tb\tc\nd\te\tf\ng\th\ti"));
  grid(kOperators).selectCell(19, 2);
  key(kOperators, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(form->workspace().table(kOperators) == before);
  QCOMPARE(dialogs->texts(),
           QStringList{q("Вставка не выполнена: блок 3 × 3 (рядов × столбцов) не помещается в таблицу: от ряда 19, "
                         "столбца «Имя» до её края 2 × 2.\nТаблица не изменена.")});

  QGuiApplication::clipboard()->setText(q("5\t7\tTea\t12.50\t1\t1\t1\t1\t0\t0\t4820000000001\n"
                                          "6\t8\tCake\t3.20\t1\t1\t1\t1\t0\t0\t4820000000002"));
  grid(kArticles).selectCell(5, 1);
  key(kArticles, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(cell(kArticles, 5, 1), q("7"));
  QCOMPARE(cell(kArticles, 6, 3), q("3.20"));
  QCOMPARE(cell(kArticles, 6, 10), q("4820000000002"));
  // The same rows pasted elsewhere: the first column is not their row numbers.
  grid(kArticles).selectCell(8, 1);
  key(kArticles, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(cell(kArticles, 8, 1), QString());
  QCOMPARE(dialogs->texts().size(), 2);

  // Codes that equal the row numbers, one column too many at the end: not a
  // "Ряд" column, since dropping it would put the names in the code column.
  const TableData articles = form->workspace().table(kArticles);
  QGuiApplication::clipboard()->setText(q("1\tМолоко\t12.50\t3\t1\t1\t1\t1\t0\t4820000000017\t7\n"
                                          "2\tХліб\t15.00\t2\t1\t1\t1\t1\t0\t4820000000024\t9"));
  grid(kArticles).selectCell(1, 1);
  key(kArticles, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(form->workspace().table(kArticles) == articles);
  QCOMPARE(dialogs->texts().size(), 3);
  QVERIFY(dialogs->texts().back().startsWith(q("Вставка не выполнена: блок 2 × 11")));
}

// Pasted prices and quantities follow the CSV reader's rule, the block being
// the file: "1,250" is refused unless the block shows its decimal mark.
void GridEditingTest::pastedThousandsAreTakenOnlyWhenCertain() {
  const TableData before = form->workspace().table(kArticles);
  QGuiApplication::clipboard()->setText(q("1\t000123\tМолоко\t1,250\t1,000\t1\t1\t1\t1\t0\t4820000000017"));
  grid(kArticles).selectCell(1, 1);
  key(kArticles, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(form->workspace().table(kArticles) == before);
  QCOMPARE(dialogs->texts().size(), 1);
  QVERIFY(dialogs->texts().back().contains(q("Ряд 1, «Цена»: «1,250» может быть и 1250, и 1.25")));
  QVERIFY(dialogs->texts().back().contains(q("Ряд 1, «Количество»: «1,000» может быть и 1000, и 1")));

  // The block shows "," as its decimal mark; a grouped form is converted.
  QGuiApplication::clipboard()->setText(q("000123\tМолоко\t1,250\t12,50\n000124\tХліб\t1 250,00\t"));
  grid(kArticles).selectCell(1, 1);
  key(kArticles, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(cell(kArticles, 1, 3), q("1,250"));
  QCOMPARE(cell(kArticles, 2, 3), q("1250.00"));
  QCOMPARE(dialogs->texts().size(), 1);
}

void GridEditingTest::pasteWithARefusedCellChangesNothing() {
  set(kOperators, 1, 2, "Борис");
  // A copy, so the later comparison covers the whole table and not just the pasted cells.
  const TableData before = form->workspace().table(kOperators);
  // Four cells are refused: Ω in rows 1 and 5 of column 2, "a;b" in row 3, and Ω in row 5 of
  // column 3. The message names the first three and counts the last as "ещё 1".
  QGuiApplication::clipboard()->setText(q("1\tΩmega\t1\n2\tИра\t1\n3\ta;b\t1\n4\tx\ty\n5\tΩ\tΩ"));
  grid(kOperators).selectCell(1, 1);
  key(kOperators, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(form->workspace().table(kOperators) == before);
  QCOMPARE(dialogs->texts(),
           QStringList{q("Вставка не выполнена: текст 4 из вставляемых ячеек нельзя записать.\n"
                         "Ряд 1, «Имя»: Знак «Ω» нельзя записать в кодировке Windows-1251.\n"
                         "Ряд 3, «Имя»: Знак «;» в тексте недопустим: он разделяет поля записи.\n"
                         "Ряд 5, «Имя»: Знак «Ω» нельзя записать в кодировке Windows-1251.\n"
                         "… и ещё 1.\nТаблица не изменена.")});
  QCOMPARE(form->gridEditor().history(kOperators).count(), 0);
}

void GridEditingTest::deleteEmptiesTheSelection() {
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) set(kOperators, r, c, "x");
  // Clears rows 2 to 3 of columns 2 to 3; the neighbours to the left and above must keep their
  // "x".
  grid(kOperators).selectBlock({2, 2, 3, 3});
  key(kOperators, Qt::Key_Delete);
  QCOMPARE(cell(kOperators, 2, 2), QString());
  QCOMPARE(cell(kOperators, 3, 3), QString());
  QCOMPARE(cell(kOperators, 2, 1), q("x"));
  QCOMPARE(cell(kOperators, 1, 2), q("x"));
}

// Builds four steps (typing, paste, delete, load), undoes them in reverse down to the empty table,
// then redoes the first two.
void GridEditingTest::undoAndRedoTypingPasteDeleteAndLoad() {
  QTemporaryDir folder;
  const QString file = folder.filePath("ops.csv");
  // Button3Click() takes no page, so the operators page is made current first.
  form->PageControl1->setCurrentIndex(kOperators);
  QVERIFY(type(kOperators, 1, 2, "Анна"));
  QGuiApplication::clipboard()->setText(q("Б\tВ"));
  grid(kOperators).selectCell(2, 2);
  key(kOperators, Qt::Key_V, Qt::ControlModifier);
  grid(kOperators).selectCell(1, 2);
  key(kOperators, Qt::Key_Delete);
  QCOMPARE(cell(kOperators, 1, 2), QString());
  // A file load is one step too.
  QFile csv(file);
  QVERIFY(csv.open(QIODevice::WriteOnly));
  // The first field is the row number, not a column: "20;9;Я;0" puts 9, Я and 0 into columns 1 to
  // 3 of row 20.
  csv.write(q("Ряд;Пароль;Имя;Разрешение\r\n20;9;Я;0\r\n").toUtf8());
  csv.close();
  // Answers are queued before the click because the dialogs ask while the handler runs.
  dialogs->fileNames.push_back(file);
  dialogs->answers.push_back(DialogAnswer::Discard);  // "Сохранить изменения?" before the open
  form->Button3Click();
  QCOMPARE(cell(kOperators, 20, 2), q("Я"));
  // The paste had put "Б" here. The file has no row 2, so the load replaces the whole table rather
  // than merging into it.
  QCOMPARE(cell(kOperators, 2, 2), QString());

  key(kOperators, Qt::Key_Z, Qt::ControlModifier);  // the load
  QCOMPARE(cell(kOperators, 20, 2), QString());
  QCOMPARE(cell(kOperators, 2, 3), q("В"));
  key(kOperators, Qt::Key_Z, Qt::ControlModifier);  // the delete
  QCOMPARE(cell(kOperators, 1, 2), q("Анна"));
  key(kOperators, Qt::Key_Z, Qt::ControlModifier);  // the paste
  QCOMPARE(cell(kOperators, 2, 2), QString());
  QCOMPARE(cell(kOperators, 2, 3), QString());
  key(kOperators, Qt::Key_Z, Qt::ControlModifier);  // the typing
  QCOMPARE(cell(kOperators, 1, 2), QString());
  key(kOperators, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(cell(kOperators, 1, 2), q("Анна"));
  // Ctrl+Shift+Z redoes just as Ctrl+Y does.
  key(kOperators, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(cell(kOperators, 2, 3), q("В"));
  // Each page has its own history.
  key(kPayments, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(cell(kOperators, 2, 3), q("В"));
  // A refused typed text is no step.
  QVERIFY(!type(kOperators, 5, 2, "a;b"));
  // Two of the four steps are redone, so the index is 2; a recorded step would have made it 3.
  QCOMPARE(form->gridEditor().history(kOperators).index(), 2);
}

void GridEditingTest::lockedGridTakesNoEdits() {
  set(kOperators, 1, 1, "1");
  // Typed rather than set, so that Ctrl+Z has a step it could undo once the grid is locked.
  QVERIFY(type(kOperators, 1, 2, "Анна"));
  grid(kOperators).setEditable(false);
  QGuiApplication::clipboard()->setText(q("x"));
  grid(kOperators).selectCell(1, 1);
  // Each key would leave a mark if it got through: paste puts "x" in (1, 1), delete empties it,
  // and undo empties (1, 2).
  for (auto [k, m] : {std::pair{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier},
                      {Qt::Key_Z, Qt::ControlModifier}})
    key(kOperators, k, m);
  QCOMPARE(cell(kOperators, 1, 1), q("1"));
  QCOMPARE(cell(kOperators, 1, 2), q("Анна"));
  // Copy and find still work.
  key(kOperators, Qt::Key_C, Qt::ControlModifier);
  // The clipboard held "x" before, so "1" can only come from this copy.
  QCOMPARE(QGuiApplication::clipboard()->text(), q("1"));
}

// A name longer than its field's width is refused when it is committed or
// pasted onto the grid; the heading's hint gives the width. A longer text
// that came from a file stays until it is shortened.
void GridEditingTest::textsStopAtTheFieldWidth() {
  QVERIFY(!type(kOperators, 1, 2, "Бухгалтер1"));
  QCOMPARE(cell(kOperators, 1, 2), QString());
  QTRY_VERIFY(!dialogs->texts().isEmpty());
  QVERIFY2(dialogs->texts().last().contains(q("не более 8 знаков")), qPrintable(dialogs->texts().last()));
  QVERIFY(type(kOperators, 1, 2, "Бухгалте"));
  QGuiApplication::clipboard()->setText(q("Бухгалтерія"));
  grid(kOperators).selectCell(2, 2);
  key(kOperators, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(cell(kOperators, 2, 2), QString());
  QVERIFY(grid(kOperators).gridModel().headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString().contains(
      q("Не более 8 знаков")));

  set(kOperators, 3, 2, "Бухгалтерія");  // as loaded from a file
  QVERIFY(type(kOperators, 3, 2, "Бухгалтер"));
}

QTEST_MAIN(GridEditingTest)
#include "GridEditingTest.moc"
