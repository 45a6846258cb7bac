// The main window without a register: its start state and phases, the
// activation handler, page change, the grids and boxes over the workspace,
// the editor's refusals, the editing lock and top row the transfers use, the
// front end's controls and boxes, About, the error dialog, Stop without a
// port and an error escaping a handler.

#include <QtTest>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "tests/ui/ScriptedDialogs.h"
#include "ui/ParameterPage.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "workspace/Cp1251.h"

using namespace ks;
using ks::test::ScriptedDialogs;
using ks::test::ShownKind;

// Drives a real main window with key presses, clicks and direct method calls, then compares
// widgets, grid models and workspace text. QtTest runs init before every test function and data
// row, so each starts from a newly built window whose dialogs are replaced by the scripted ones:
// answers are queued in dialogs before an action, and what would have been shown is read back from
// it afterwards. Workspace rows and columns count from 1, Qt model indexes from 0. Tests that
// depend on keyboard focus call showActive first, and effects that arrive on a later turn of the
// event loop are awaited with the QTRY macros.
Q_DECLARE_METATYPE(ks::TransferControl)

class MainWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;
  // Set anew by init for the current form. cleanup resets only the form, so the pointer is for use
  // within one test.
  ScriptedDialogs* dialogs = nullptr;

  // Searches the whole widget tree by object name and type. A missing control ends the run through
  // qFatal, because QVERIFY leaves with a bare return and so cannot stand in a function that
  // returns a value; callers may use the result without a null check.
  template <typename T>
  T* child(const char* name) {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
  }
  // qApp->focusWidget() follows the active window, so tests that look for an open cell editor
  // through it have to wait here first. Showing the window also sets off its first activation,
  // which fills the panel and the headings.
  void showActive() {
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }
  // Types any text, Cyrillic included, as key presses.
  static void type(QWidget* widget, const QString& text) {
    // QTest::keyClicks narrows each character to Latin-1 and would lose Cyrillic. An unknown key
    // that carries the character as its text reaches the line edit as ordinary input.
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  // Takes workspace numbering and reads what the grid displays, not the stored bytes: cell(0,
  // 10000, 10) asks the model for index 9999, 9. Marks put in place of undisplayable bytes are
  // therefore visible here, while workspace().text() gives the bytes themselves.
  QString cell(int page, int row, int column) {
    const TableGridModel& model = form->grid(page)->gridModel();
    return model.data(model.index(row - 1, column - 1), Qt::DisplayRole).toString();
  }

 private slots:
  // The window is neither shown nor activated here, so a test that skips showActive sees the state
  // straight after construction. The scripted dialogs go in before any test action can raise a
  // message.
  void init() {
    form = std::make_unique<TForm1>();
    dialogs = ks::test::installScriptedDialogs(*form);
  }
  void cleanup() { form.reset(); }

  // Runs on a window that was never shown. That matters for the last checks: the panel choices and
  // grid headings are still empty, and activationRunsOnce expects them filled once the window
  // becomes active.
  void startState() {
    QCOMPARE(form->windowTitle(), QString("Программирование Norvik KS-740R"));
    QCOMPARE(form->size(), QSize(732, 459));
    // The designed size is the smallest; the window can be made larger and maximised.
    QCOMPARE(form->minimumSize(), QSize(732, 459));
    // Compares with a common full screen size instead of an exact value; what counts is that no
    // maximum near the designed size holds the window back.
    QVERIFY(form->maximumWidth() > 1920 && form->maximumHeight() > 1080);
    QVERIFY(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));

    QCOMPARE(form->ecrNumber, 0);
    QVERIFY(!form->abortRequested && !form->skipRequested && !form->retryRequested);
    QCOMPARE(form->progressCount + form->deviceRecord + form->operationEnd, 0);
    QVERIFY(std::all_of(std::begin(form->recordBuffer), std::end(form->recordBuffer), [](char c) { return c == 0; }));

    // Caption and enabled state of the window's own controls.
    const struct {
      const char* name;
      const char* caption;
      bool enabled;
    } buttons[] = {
        // "&" marks the letter pressed with Alt.
        {"Button1", "За&крыть", true},   {"Button2", "&Сохранить", true},
        {"Button3", "&Открыть", true},   {"Button4", "&Записать в KS740R", false},
        {"Button5", "Подключить", true}, {"Button6", "Стоп", false},
        {"Button8", "О&чистить", false}, {"Button9", "&Прочитать из KS740R", false},
        {"Button10", "О программе", true},
    };
    // text() returns the caption with its "&" marks, so a changed Alt letter fails here as well as
    // a changed word.
    for (const auto& b : buttons) {
      QCOMPARE(child<QPushButton>(b.name)->text(), QString(b.caption));
      QCOMPARE(child<QPushButton>(b.name)->isEnabled(), b.enabled);
    }
    QCOMPARE(child<QGroupBox>("GroupBox1")->title(), QString("Подключить Norvik KS-740R"));
    QCOMPARE(child<QGroupBox>("GroupBox2")->title(), QString("Интервал кодирования"));
    QVERIFY(form->GroupBox2->isEnabled());
    QCOMPARE(child<QCheckBox>("CheckBox1")->text(), QString("Использовать"));
    QVERIFY(!form->CheckBox1->isChecked());
    QCOMPARE(child<QLineEdit>("Edit2")->text(), QString("1"));
    QCOMPARE(child<QLineEdit>("Edit3")->text(), QString("10000"));
    QCOMPARE(child<QLineEdit>("Edit4")->text(), QString());
    QCOMPARE(child<QLineEdit>("Edit1")->text(), QString());
    QVERIFY(form->Edit1->isReadOnly());
    QCOMPARE(child<QProgressBar>("ProgressBar1")->value(), 0);
    QCOMPARE(form->ProgressBar1->maximum(), 100);
    QCOMPARE(child<QLabel>("Label5")->text(), QString("   "));
    QCOMPARE(child<QLabel>("Label1")->text(), QString("Последовательный \nпорт:"));
    QCOMPARE(child<QLabel>("Label2")->text(), QString("Скорость:"));
    QCOMPARE(child<QLabel>("Label4")->text(), QString("Номер ЭККА:"));
    QCOMPARE(child<QLabel>("Label3")->text(), QString("Не подключена"));
    QCOMPARE(form->Label3->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(child<QComboBox>("ComboBox1")->isEditable() && !child<QComboBox>("ComboBox2")->isEditable() &&
            child<QComboBox>("ComboBox3")->isEditable());
    QCOMPARE(form->ComboBox2->itemText(8), QString("115200"));
    QCOMPARE(form->ComboBox3->count(), 5);

    // The notebook: eight pages in catalogue order, the first one active.
    auto* notebook = child<QTabWidget>("PageControl1");
    QCOMPARE(notebook->count(), kPageCount);
    QCOMPARE(notebook->currentIndex(), 0);
    // Expected captions and object names come from the catalogue, so this checks that window and
    // catalogue agree, not the wording itself.
    for (int page = 0; page < kPageCount; ++page) {
      QCOMPARE(notebook->tabText(page), QString::fromUtf8(tableInfo(page).caption));
      QCOMPARE(notebook->widget(page)->objectName(), QString(tableInfo(page).sheetName));
    }

    // Every data cell and box is empty; the shapes are the catalogue's.
    for (int page = 0; page < kFirstParameterPage; ++page) {
      const TableInfo& info = tableInfo(page);
      StringGrid* grid = child<StringGrid>(info.controlName);
      QCOMPARE(grid->model()->rowCount(), info.records);
      QCOMPARE(grid->model()->columnCount(), info.fields);
      QCOMPARE(grid->verticalHeader()->defaultSectionSize(), info.rowHeight);
      // Reads two opposite corners only, the first cell and the last one the catalogue allows. On
      // page 0 the last one lies in row 10000.
      QVERIFY(cell(page, 1, 1).isEmpty() && cell(page, info.records, info.fields).isEmpty());
    }
    for (int page = kFirstParameterPage; page < kPageCount; ++page)
      for (const ParameterBox& spec : tableInfo(page).boxes) {
        auto* box = child<QLineEdit>(spec.name);
        QVERIFY(box->text().isEmpty());
        // The catalogue separates hint lines with CR LF and the tooltip with LF alone, so the
        // expected text is converted before comparing.
        QCOMPARE(box->toolTip(), QString::fromUtf8(spec.hint).replace("\r\n", "\n"));
        QCOMPARE(box->pos(), QPoint(spec.left, spec.top));
        // The caption label stands left of its box: x 8 in the left column, 376 in the right.
        const auto labels = box->parentWidget()->findChildren<QLabel*>();
        // The label is found through its buddy link to the box, which is also the link that sends
        // an Alt letter in a label to its field. The check for end() must come before the iterator
        // is dereferenced below.
        const auto label = std::find_if(labels.begin(), labels.end(), [box](QLabel* l) { return l->buddy() == box; });
        QVERIFY(label != labels.end());
        QCOMPARE((*label)->text(), QString::fromUtf8(spec.label));
        QCOMPARE((*label)->x(), spec.left == 216 ? 8 : 376);
      }

    // Laid out for the designed outer size 738 x 491.
    QCOMPARE(form->GroupBox1->y(), 331);
    QCOMPARE(form->ProgressBar1->y(), 336);
    QCOMPARE(form->Button6->y(), 368);
    QCOMPARE(form->Edit1->y(), 368);
    QCOMPARE(form->Button8->y(), 400);
    QCOMPARE(form->Button1->y(), 432);
    QCOMPARE(form->StringGrid1->verticalHeader()->width(), 36);
    QCOMPARE(form->StringGrid1->horizontalHeader()->sectionSize(1), 164);
    QCOMPARE(form->StringGrid5->verticalHeader()->width(), 109);

    // Nothing chosen in the panel and no headings until the first activation.
    QCOMPARE(form->ComboBox1->currentText(), QString());
    QCOMPARE(form->ComboBox2->currentText(), QString());
    QCOMPARE(form->StringGrid1->model()->headerData(0, Qt::Horizontal).toString(), QString());
  }

  // The first half checks what activation fills in, the second that a later activation leaves it
  // alone. The values chosen in between differ from the defaults COM1, 19200 and 1, so a second
  // filling would show.
  void activationRunsOnce() {
    showActive();
    QVERIFY(form->activated());
    QCOMPARE(form->ComboBox1->currentText(), QString("COM1"));
    QCOMPARE(form->ComboBox2->currentText(), QString("19200"));
    QCOMPARE(form->ComboBox3->currentText(), QString("1"));
    QCOMPARE(form->panelPort(), 1);
    QCOMPARE(form->panelSpeed(), 19200);
    QCOMPARE(form->panelRegister(), 1);
    QAbstractItemModel* articles = form->StringGrid1->model();
    QCOMPARE(form->StringGrid1->gridModel().cornerText(), QString("Ряд"));
    QCOMPARE(articles->headerData(0, Qt::Horizontal).toString(), QString("Код"));
    QCOMPARE(articles->headerData(9, Qt::Horizontal).toString(), QString("Штрих-код"));
    QCOMPARE(articles->headerData(0, Qt::Vertical).toString(), QString("1"));
    QCOMPARE(articles->headerData(9999, Qt::Vertical).toString(), QString("10000"));
    QCOMPARE(form->StringGrid5->gridModel().cornerText(), QString("#"));
    QCOMPARE(form->StringGrid5->model()->headerData(3, Qt::Vertical).toString(), QString("Заголовок 4"));
    QCOMPARE(form->StringGrid5->model()->headerData(6, Qt::Vertical).toString(), QString("Рекламный текст 3"));
    QCOMPARE(form->StringGrid3->model()->headerData(4, Qt::Horizontal).toString(), QString("Запрос (0-1)"));

    // The operator's choices and data survive another window taking the focus
    // and giving it back.
    form->ComboBox1->setCurrentIndex(2);
    // List positions are not the values: index 2 of the ports gives port 3, as the list starts at
    // COM1, and index 0 of the speeds gives 4800. The register number is typed, which works
    // because that box is editable.
    form->ComboBox2->setCurrentIndex(0);
    form->ComboBox3->setEditText("7");
    form->workspace().setText(1, 2, 2, cp1251("Петренко"));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Calls the handler directly on top of the real change of focus, so the test does not rest on
    // the window system alone to deliver a second activation.
    form->FormActivate();
    QCOMPARE(form->panelPort(), 3);
    QCOMPARE(form->panelSpeed(), 4800);
    QCOMPARE(form->panelRegister(), 7);
    QCOMPARE(cell(1, 2, 2), QString("Петренко"));
  }

  // Only page 0 has a coding interval. Leaving it disables the group and clears the check mark,
  // and coming back enables the group but does not restore the mark.
  void pageChangeSwitchesTheCodingInterval() {
    form->CheckBox1->setChecked(true);
    // Disabled by hand so that the check after the page change proves the change itself enables
    // Save and Open again.
    form->Button2->setEnabled(false);
    form->Button3->setEnabled(false);
    form->PageControl1->setCurrentIndex(1);
    QVERIFY(!form->GroupBox2->isEnabled());
    QVERIFY(!form->CheckBox1->isChecked());
    QVERIFY(form->Button2->isEnabled() && form->Button3->isEnabled());
    QCOMPARE(form->activePage(), 1);
    form->PageControl1->setCurrentIndex(7);
    QVERIFY(!form->GroupBox2->isEnabled());
    form->PageControl1->setCurrentIndex(0);
    QVERIFY(form->GroupBox2->isEnabled());
    QVERIFY(!form->CheckBox1->isChecked());
  }

  void workspaceShowsInGridsAndBoxes() {
    TableGridModel& articles = form->StringGrid1->gridModel();
    // The spies must be connected before the first change, or the counts below would miss it.
    QSignalSpy changed(&articles, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&articles, &QAbstractItemModel::modelReset);
    form->workspace().setText(0, 10000, 10, cp1251("4820000123456"));
    QCOMPARE(changed.count(), 1);
    // One changed cell is announced as its whole row: column 10 was set, but the range runs from
    // index 9999, 0 to 9999, 9.
    QCOMPARE(changed[0][0].toModelIndex(), articles.index(9999, 0));
    QCOMPARE(changed[0][1].toModelIndex(), articles.index(9999, 9));
    QCOMPARE(cell(0, 10000, 10), QString("4820000123456"));

    TableData loaded = form->workspace().emptyTable(0);
    loaded.setText(1, 2, cp1251("Хлеб «Бородинский»"));
    // Replacing a table resets the model once instead of announcing cells. The new table was built
    // from an empty one, so the barcode set above in row 10000 is gone afterwards.
    form->workspace().replaceTable(0, std::move(loaded));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(cell(0, 1, 2), QString("Хлеб «Бородинский»"));
    QCOMPARE(cell(0, 10000, 10), QString());

    // Longer than its heading's width: held and shown whole.
    const QString department = "Бакалея и кондитерские изделия";
    form->workspace().setText(3, 20, 1, cp1251(department.toStdString()));
    QCOMPARE(cell(3, 20, 1), department);

    // Record 1, field 5 of page 6 belongs to Edit20; a parameter page has no grid, and its box has
    // to follow the workspace directly.
    form->workspace().setText(6, 1, 5, "5");
    QCOMPARE(form->findChild<QLineEdit*>("Edit20")->text(), QString("5"));
    // The byte Windows-1251 leaves undefined shows as a visible mark.
    form->workspace().setText(2, 1, 3, std::string("A\x98"));
    QCOMPARE(cell(2, 1, 3), QString("A�"));
  }

  // Follows one edit through its stages: a key on the grid opens the editor, further keys go to
  // whichever widget then has the focus, and Tab or Return stores the text. The refused edit comes
  // second so that there is an earlier text to keep.
  void editingThroughTheGrid() {
    showActive();
    form->PageControl1->setCurrentIndex(1);
    StringGrid* operators = form->StringGrid2;
    operators->setFocus();
    operators->setCurrentIndex(operators->model()->index(0, 0));
    QTest::keyClick(operators, '1');  // typing starts editing
    // The first key went to the grid, but the following ones must go to the editor. If the focus
    // had stayed on the grid, the next key would not reach an open editor.
    QVERIFY(qApp->focusWidget() != operators);
    QTest::keyClicks(qApp->focusWidget(), "5");
    QTest::keyClick(qApp->focusWidget(), Qt::Key_Tab);  // stores it, edits the next cell
    QCOMPARE(form->workspace().text(1, 1, 1), std::string("15"));
    QCOMPARE(operators->currentIndex(), operators->model()->index(0, 1));
    type(qApp->focusWidget(), "Їжак");
    QTest::keyClick(qApp->focusWidget(), Qt::Key_Return);  // stored once the editor has seen the key
    QTRY_COMPARE(form->workspace().text(1, 1, 2), cp1251("Їжак"));
    QVERIFY(dialogs->shown.empty());

    // A refused edit keeps the cell's text and says why.
    operators->setCurrentIndex(operators->model()->index(0, 1));
    QTest::keyClick(operators, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(qApp->focusWidget());
    QVERIFY(editor);
    editor->setText("Ёж;1");
    QTest::keyClick(editor, Qt::Key_Return);
    // The message does not come within the key press, so the test has to let the event loop run
    // until it appears. Comparing the count at once would be too early.
    QTRY_COMPARE(dialogs->shown.size(), size_t(1));
    QCOMPARE(form->workspace().text(1, 1, 2), cp1251("Їжак"));
    QCOMPARE(cell(1, 1, 2), QString("Їжак"));
    QCOMPARE(dialogs->shown[0].text,
             QString("Знак «;» в тексте недопустим: он разделяет поля записи. Прежний текст оставлен."));
    QCOMPARE(dialogs->shown[0].icon, DialogIcon::Warning);
    // Then the cell's editor opens again with what was typed, the cursor
    // before the refused character.
    QTRY_VERIFY(qobject_cast<QLineEdit*>(qApp->focusWidget()));
    // Fetched again from the focus instead of reusing the earlier pointer, since the view disposes
    // of an editor once it is closed.
    editor = qobject_cast<QLineEdit*>(qApp->focusWidget());
    QCOMPARE(editor->text(), QString("Ёж;1"));
    // In "Ёж;1" the refused ";" is at index 2, counted from 0, so cursor position 2 is just before
    // it.
    QCOMPARE(editor->cursorPosition(), 2);
    QCOMPARE(operators->currentIndex(), operators->model()->index(0, 1));
    editor->setText("Ёж 1");  // mended
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(form->workspace().text(1, 1, 2), cp1251("Ёж 1"));
    // Still one message in total: the mended text was stored without another.
    QCOMPARE(dialogs->shown.size(), size_t(1));
  }

  // A text longer than its field, pasted into an open editor or typed past
  // the width, stays whole in the editor; Return refuses it with the grid
  // paste's reason and opens the editor again, the cursor on the first
  // character beyond the field. Nothing is cut without a word.
  void aTextLongerThanItsFieldIsRefusedWhole() {
    showActive();
    form->PageControl1->setCurrentIndex(1);
    StringGrid* operators = form->StringGrid2;
    operators->setFocus();
    const QString longName = QStringLiteral("Accountant1");  // the name field holds 8
    const struct {
      const char* how;
      std::function<void(QLineEdit*)> enter;
    } ways[] = {
        {"pasted", [&](QLineEdit* editor) {
           QGuiApplication::clipboard()->setText(longName);
           QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
           QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
         }},
        {"typed", [&](QLineEdit* editor) { QTest::keyClicks(editor, longName); }},
    };
    // Both ways use the same cell, index 1, 1, which is row 2, column 2 in the workspace. It is
    // still empty on the second pass because the first text was refused, so the typed text has
    // nothing in front of it.
    for (const auto& way : ways) {
      // Messages pile up in shown over the passes, so each pass counts from its own start: 0 to 1
      // for the pasted text, 1 to 2 for the typed one.
      const size_t before = dialogs->shown.size();
      operators->setCurrentIndex(operators->model()->index(1, 1));
      QTest::keyClick(operators, Qt::Key_F2);
      auto* editor = qobject_cast<QLineEdit*>(qApp->focusWidget());
      QVERIFY2(editor, way.how);
      way.enter(editor);
      QCOMPARE(editor->text(), longName);
      QTest::keyClick(editor, Qt::Key_Return);
      QTRY_COMPARE(dialogs->shown.size(), before + 1);
      QCOMPARE(dialogs->shown.back().text,
               QString("В поле не более 8 знаков: ЭККА не примет больше. Прежний текст оставлен."));
      QCOMPARE(form->workspace().text(1, 2, 2), std::string());
      QTRY_VERIFY(qobject_cast<QLineEdit*>(qApp->focusWidget()));
      editor = qobject_cast<QLineEdit*>(qApp->focusWidget());
      QCOMPARE(editor->text(), longName);
      // The text has 11 characters and the field holds 8, so position 8 is before the ninth
      // character, the first that does not fit.
      QCOMPARE(editor->cursorPosition(), 8);
      // Escape closes the reopened editor without storing. The wait for the focus to return
      // matters, because the next pass sends F2 to the grid.
      QTest::keyClick(editor, Qt::Key_Escape);
      QTRY_COMPARE(qApp->focusWidget(), static_cast<QWidget*>(operators));
    }
  }

  // A tab read from a file or the register shows as ␉; Return on the cell
  // untouched, or after typing beside it, is accepted and keeps the tab; in a
  // box, typing beside such a byte is accepted too.
  void unsendableBytesAlreadyStored() {
    showActive();
    form->PageControl1->setCurrentIndex(1);
    form->workspace().setText(1, 1, 2, "a\tb");
    QCOMPARE(cell(1, 1, 2), QString("a␉b"));
    StringGrid* operators = form->StringGrid2;
    operators->setFocus();
    operators->setCurrentIndex(operators->model()->index(0, 1));
    QTest::keyClick(operators, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(qApp->focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("a␉b"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(qApp->focusWidget(), static_cast<QWidget*>(operators));  // the editor closed
    // Refusals are shown on a later turn of the event loop. Without this turn the empty list would
    // prove nothing, as a message could still be waiting.
    QCoreApplication::processEvents();
    QVERIFY(dialogs->shown.empty());
    QCOMPARE(form->workspace().text(1, 1, 2), std::string("a\tb"));

    form->PageControl1->setCurrentIndex(5);
    form->workspace().setText(5, 1, 1, "1\x98");
    auto* number = child<QLineEdit>("Edit5");
    QCOMPARE(number->text(), QString("1�"));
    number->setFocus();
    // Puts the cursor behind the last character without selecting, so the typed digit is added
    // after the undefined byte instead of replacing it.
    number->end(false);
    QTest::keyClicks(number, "2");
    // The literal is split on purpose: a hex escape takes every hex digit that follows, so "\x982"
    // would be read as one number. The three bytes are "1", 0x98 and "2"; the two Backspaces below
    // then remove the "2" and the 0x98.
    QCOMPARE(form->workspace().text(5, 1, 1), std::string("1\x98" "2"));
    QTest::keyClick(number, Qt::Key_Backspace);
    QTest::keyClick(number, Qt::Key_Backspace);
    QCOMPARE(form->workspace().text(5, 1, 1), std::string("1"));
    QCoreApplication::processEvents();
    QVERIFY(dialogs->shown.empty());
  }

  // Each row is refused for another reason: the field separator, a line break, and "ß", which has
  // no place in Windows-1251.
  void refusalsThroughTheModel_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("separator") << "1;2";
    QTest::newRow("line break") << "1\n2";
    QTest::newRow("not in Windows-1251") << "Straße";
  }
  void refusalsThroughTheModel() {
    QFETCH(QString, typed);
    form->workspace().setText(0, 3, 2, cp1251("Сыр"));
    QAbstractItemModel* model = form->StringGrid1->model();
    // Goes to the model directly, without an editor. Index 2, 1 is the cell set above as row 3,
    // column 2; setData has to return false and still bring up the message.
    QVERIFY(!model->setData(model->index(2, 1), typed, Qt::EditRole));
    QCOMPARE(form->workspace().text(0, 3, 2), cp1251("Сыр"));
    QTRY_COMPARE(dialogs->shown.size(), size_t(1));
    QCOMPARE(dialogs->shown[0].caption, QString("KS740Cfg"));
  }

  // Unlike a grid cell, a box stores its text with each key press, so the workspace is compared
  // after single keys and no Return is needed. A refused key leaves both the box and the workspace
  // as they were.
  void parameterBoxes() {
    showActive();
    form->PageControl1->setCurrentIndex(5);
    auto* number = child<QLineEdit>("Edit5");
    number->setFocus();
    QTest::keyClicks(number, "12");
    QCOMPARE(form->workspace().text(5, 1, 1), std::string("12"));
    QTest::keyClick(number, ';');
    QCOMPARE(number->text(), QString("12"));
    QCOMPARE(form->workspace().text(5, 1, 1), std::string("12"));
    QTRY_COMPARE(dialogs->shown.size(), size_t(1));
    QTest::keyClick(number, Qt::Key_Backspace);
    QCOMPARE(form->workspace().text(5, 1, 1), std::string("1"));
    // Digits within the values of the box's hint, as the write takes them.
    QTest::keyClicks(number, "a");
    QTest::keyClicks(child<QLineEdit>("Edit12"), "9");
    QCOMPARE(form->workspace().text(5, 1, 1), std::string("1"));
    QCOMPARE(form->workspace().text(5, 1, 8), std::string());
    // The ";" gave the first message, the letter in Edit5 the second and the 9 in Edit12 the
    // third. That is why entry 2 is the one that has to list the permitted values 0, 1, 4 and 5.
    QTRY_COMPARE(dialogs->shown.size(), size_t(3));
    QVERIFY2(dialogs->shown[2].text.contains(QString::fromUtf8("«Режим работы ПК:» — целое число: 0, 1, 4, 5")),
             qPrintable(dialogs->shown[2].text));
    // The box follows the workspace (a read or a file load).
    form->workspace().setText(5, 1, 10, "10000");
    QCOMPARE(child<QLineEdit>("Edit14")->text(), QString("10000"));
  }

  void editingLock() {
    showActive();
    form->PageControl1->setCurrentIndex(1);
    StringGrid* operators = form->StringGrid2;
    QAbstractItemModel* model = operators->model();
    // What is typed into an open editor is stored before the lock closes it.
    operators->setFocus();
    operators->setCurrentIndex(model->index(4, 2));
    QTest::keyClicks(operators, "1");
    // Locking must store the open editor's text before closing it, or a transfer would work with
    // the old value. Index 4, 2 is row 5, column 3 in the workspace.
    form->setGridEditable(1, false);
    QCOMPARE(form->workspace().text(1, 5, 3), std::string("1"));
    // Checks visibility and not absence, because Qt deletes a closed editor later and it may still
    // be among the viewport's children.
    for (QLineEdit* editor : operators->viewport()->findChildren<QLineEdit*>()) QVERIFY(!editor->isVisible());
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    // The lock holds at two levels: the flags stop the view from opening an editor, and setData
    // refuses a caller that ignores the flags.
    QVERIFY(!model->setData(model->index(0, 0), "x", Qt::EditRole));
    QVERIFY(form->workspace().text(1, 1, 1).empty());
    QVERIFY(form->StringGrid1->editable());

    // "Завершить операцию" frees the articles grid only.
    form->setGridEditable(0, false);
    dialogs->errorChoices = {ErrorDialogChoice::Abort};
    form->showErrorDialog({3, FailureCause::NoAnswer});
    QVERIFY(form->abortRequested);
    QVERIFY(form->StringGrid1->editable());
    // Page 1 was locked earlier in this test and has to stay so: the abort choice gives back page
    // 0 alone, and page 1 needs its own call below.
    QVERIFY(!form->StringGrid2->editable());
    form->setGridEditable(1, true);
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(dialogs->shown.empty());
  }

  void errorDialogThroughTheSeam_data() {
    QTest::addColumn<ErrorDialogChoice>("choice");
    QTest::addColumn<int>("flags");  // skip 1, retry 2, abort 4
    QTest::newRow("skip") << ErrorDialogChoice::Skip << 1;
    QTest::newRow("retry") << ErrorDialogChoice::Retry << 2;
    QTest::newRow("abort") << ErrorDialogChoice::Abort << 4;
    QTest::newRow("close box") << ErrorDialogChoice::Closed << 0;
  }
  void errorDialogThroughTheSeam() {
    QFETCH(ErrorDialogChoice, choice);
    QFETCH(int, flags);
    form->setGridEditable(0, false);
    dialogs->errorChoices = {choice};
    form->showErrorDialog({7, FailureCause::ErrorReply});
    QCOMPARE(dialogs->errorDialogs, 1);
    QCOMPARE(dialogs->errorCauses, std::vector<QString>{"Запись 7: ЭККА ответила сообщением об ошибке."});
    // The shift binds tighter than "|", so skip counts 1, retry 2 and abort 4. Comparing the sum
    // shows that the chosen flag is set and the other two are not; a closed dialog leaves 0.
    QCOMPARE(int(form->skipRequested) | int(form->retryRequested) << 1 | int(form->abortRequested) << 2, flags);
    QCOMPARE(form->StringGrid1->editable(), choice == ErrorDialogChoice::Abort);
  }

  void topRowFollowsWithoutRepaintingEachTime() {
    showActive();
    QScrollBar* scroll = form->StringGrid1->verticalScrollBar();
    QSignalSpy scrolled(scroll, &QScrollBar::valueChanged);
    // The loop never returns to the event loop, so 2000 requests fall into a single turn. Only the
    // last one may move the scroll bar, which keeps a long transfer from redrawing the grid for
    // each record.
    for (int row = 1; row <= 2000; ++row) form->setTopRow(0, row);
    // topRow answers with the requested row at once, before the view has scrolled there. Code that
    // reads it back in the same turn relies on this.
    QCOMPARE(form->topRow(0), 2000);
    QCOMPARE(scrolled.count(), 0);  // nothing has scrolled within this one turn
    // The scroll bar counts rows from 0, so top row 2000 is value 1999; likewise value 41 below is
    // row 42, and row 10 on page 1 is value 9.
    QTRY_COMPARE(scroll->value(), 1999);
    QCOMPARE(scrolled.count(), 1);
    form->setTopRow(0, 1);
    QCOMPARE(form->topRow(0), 1);
    QTRY_COMPARE(scroll->value(), 0);
    // Scrolling by hand moves the first visible row too.
    scroll->setValue(41);
    QCOMPARE(form->topRow(0), 42);
    // A grid on a hidden page scrolls once it is shown.
    form->setTopRow(1, 10);
    QCOMPARE(form->topRow(1), 10);
    form->PageControl1->setCurrentIndex(1);
    QTRY_COMPARE(form->StringGrid2->verticalScrollBar()->value(), 9);
  }

  void frontEndControls_data() {
    // The metatype declaration at the top lets this enumeration serve as a data column.
    QTest::addColumn<TransferControl>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("Stop") << TransferControl::Stop << "Button6";
    QTest::newRow("Read") << TransferControl::Read << "Button9";
    QTest::newRow("Write") << TransferControl::Write << "Button4";
    QTest::newRow("Clear") << TransferControl::Clear << "Button8";
    QTest::newRow("Save") << TransferControl::Save << "Button2";
    QTest::newRow("Open") << TransferControl::Open << "Button3";
    QTest::newRow("Close") << TransferControl::Close << "Button1";
    QTest::newRow("About") << TransferControl::About << "Button10";
    QTest::newRow("PageControl") << TransferControl::PageControl << "PageControl1";
  }
  void frontEndControls() {
    QFETCH(TransferControl, control);
    QFETCH(QString, name);
    QWidget* widget = form->findChild<QWidget*>(name);
    // Enabled first and disabled second, so both directions are seen whatever the start state;
    // Stop, Read, Write and Clear start disabled, the others enabled.
    form->setControlEnabled(control, true);
    QVERIFY(widget->isEnabled());
    form->setControlEnabled(control, false);
    QVERIFY(!widget->isEnabled());
  }

  void frontEndDisplays() {
    form->setCounterText("00042");
    QCOMPARE(form->Edit1->text(), QString("00042"));
    form->setProgressMaximum(3);
    form->setProgressPosition(0);
    for (int i = 0; i < 5; ++i) form->advanceProgress();
    QCOMPARE(form->ProgressBar1->value(), 3);  // beyond the range: a full bar
    form->setProgressPosition(10);
    QCOMPARE(form->ProgressBar1->value(), 3);
    form->setProgressMaximum(0);  // one row: an empty bar, not a busy indicator
    form->setProgressPosition(0);
    // QProgressBar shows its busy animation when minimum and maximum are both 0, so a maximum of 0
    // must not be passed on as it is.
    QVERIFY(form->ProgressBar1->maximum() > form->ProgressBar1->minimum());
    QCOMPARE(form->ProgressBar1->value(), 0);

    form->CheckBox1->setChecked(true);
    form->Edit2->setText("5");
    form->Edit3->setText("7");
    form->Edit4->setText("100");
    const CodingIntervalInput interval = form->codingInterval();
    QVERIFY(interval.use);
    // The three limits are handed over as text, just as typed. Joining them compares all of them
    // at once: "5", "7" and "100" give "5/7/100".
    QCOMPARE(interval.first + "/" + interval.last + "/" + interval.deviceFirst, std::string("5/7/100"));

    form->showMessage(MessageKind::Captioned, "Операция завершена успешно");
    form->showMessage(MessageKind::Plain, "ЭККА не подключен");
    // Answers are used up in order, Yes for the first question and No for the second. With the two
    // messages before them, four entries are recorded.
    dialogs->answers = {DialogAnswer::Yes, DialogAnswer::No};
    QVERIFY(form->confirm("Записать?"));
    QVERIFY(!form->confirm("Записать?"));
    QCOMPARE(dialogs->shown.size(), size_t(4));
    QCOMPARE(dialogs->shown[0].caption, QString("KS740Cfg"));
    QCOMPARE(dialogs->shown[0].icon, DialogIcon::None);
    QCOMPARE(dialogs->shown[1].caption, QString());
    QCOMPARE(dialogs->shown[1].text, QString("ЭККА не подключен"));
    QCOMPARE(dialogs->shown[2].caption, QString("KS740Cfg"));
    QCOMPARE(dialogs->shown[2].icon, DialogIcon::Warning);
    QCOMPARE(dialogs->shown[2].buttons, DialogButtons::YesNo);
  }

  void stopWithoutAnOpenPort() {
    // Called directly because Stop is disabled in the start state and a mouse click on it would do
    // nothing. Without a port the request is only noted, and no dialog may appear.
    form->Button6Click();
    QVERIFY(form->abortRequested);
    QVERIFY(dialogs->sequence.empty());
  }

  void portNumberRefusalIsSaidPlainly() {
    showActive();
    // The port box is editable, so a name outside the list can be entered. The refusal must leave
    // the panel as it was: still unconnected, with the button caption unchanged and the port box
    // enabled.
    form->ComboBox1->setEditText("COM12");
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    QCOMPARE(dialogs->shown.size(), size_t(1));
    QCOMPARE(dialogs->shown[0].text, QString("Порт не выбран: выберите в списке порт от COM1 до COM9."));
    QCOMPARE(dialogs->shown[0].caption, QString("Ошибка подключения"));
    QCOMPARE(dialogs->shown[0].icon, DialogIcon::Information);
    QCOMPARE(form->ecrNumber, 0);
    QCOMPARE(form->Label3->text(), QString("Не подключена"));
    QCOMPARE(form->Button5->text(), QString("Подключить"));
    QVERIFY(form->ComboBox1->isEnabled());
  }

  void portHintsNameTheDevices() {
    // The variable has to be set before construction, so this test builds a window of its own
    // instead of using form. It is removed right afterwards so that windows built later do not see
    // it.
    qputenv("KS740_PORTS", "/dev/ttyUSB0:/dev/ttyS0");
    TForm1 window;
    qunsetenv("KS740_PORTS");
    QCOMPARE(window.ComboBox1->itemData(0, Qt::ToolTipRole).toString(), QString("/dev/ttyUSB0"));
    QCOMPARE(window.ComboBox1->itemData(1, Qt::ToolTipRole).toString(), QString("/dev/ttyS0"));
    // The names are assigned by position, the first to COM1 and the second to COM2. The third port
    // has no entry and says that there is no device.
    QCOMPARE(window.ComboBox1->itemData(2, Qt::ToolTipRole).toString(), QString("нет устройства"));
    window.FormActivate();
    // The box itself carries the hint of the chosen port, here COM1, which the first activation
    // selects.
    QCOMPARE(window.ComboBox1->toolTip(), QString("/dev/ttyUSB0"));
  }

  void aboutAndClose() {
    showActive();
    QTest::mouseClick(form->Button10, Qt::LeftButton);
    QCOMPARE(dialogs->aboutWindows, 1);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(!form->isVisible());
  }

  // Builds the real About window, which the scripted dialogs otherwise replace. It is closed
  // twice, by mouse and by Return on the button, and shown again in between.
  void aboutWindow() {
    TForm2 about(form.get());
    QCOMPARE(about.windowTitle(), QString("О программе"));
    QVERIFY(!(about.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(about.width() >= 290 && about.height() >= 142);  // grows with its text
    const QStringList lines = about.Label1->text().split('\n');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.mid(0, 4), (QStringList{"ПО KS740Cfg Версия 1.55 31.03.2010", "Программирование/считывание ",
                                           "таблиц ", "ЭККА Norvik KS-740R"}));
    QCOMPARE(about.Button1->text(), QString("Закрыть"));
    about.show();
    QTest::mouseClick(about.Button1, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    about.show();
    about.Button1->setFocus();
    QTest::keyClick(about.Button1, Qt::Key_Return);
    QVERIFY(!about.isVisible());
  }

  void errorDialogButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<ErrorDialogChoice>("choice");
    QTest::addColumn<int>("key");  // pressed on the named button instead of a click; 0: click
    QTest::newRow("Пропустить") << "Button1" << ErrorDialogChoice::Skip << 0;
    QTest::newRow("Завершить операцию") << "Button2" << ErrorDialogChoice::Abort << 0;
    QTest::newRow("Повторить") << "Button3" << ErrorDialogChoice::Retry << 0;
    QTest::newRow("close box") << "" << ErrorDialogChoice::Closed << 0;
    QTest::newRow("Return on Пропустить") << "Button1" << ErrorDialogChoice::Skip << int(Qt::Key_Return);
    QTest::newRow("Enter on Повторить") << "Button3" << ErrorDialogChoice::Retry << int(Qt::Key_Enter);
    // Escape is pressed while the abort button has the focus, yet the result must be Closed: the
    // key decides, not the button under it.
    QTest::newRow("Escape") << "Button2" << ErrorDialogChoice::Closed << int(Qt::Key_Escape);
  }
  void errorDialogButtons() {
    QFETCH(QString, button);
    QFETCH(ErrorDialogChoice, choice);
    QFETCH(int, key);
    TForm3 dialog(form.get());
    QCOMPARE(dialog.windowTitle(), QString("Ошибка чтения/записи"));
    QCOMPARE(dialog.Label1->text(), QString("Ошибка записи/чтения таблицы ЭККА - запись пропущена"));
    QVERIFY(dialog.Label1->font().italic());
    // ask does not return until the dialog is closed, so the press is queued beforehand and runs
    // inside the dialog's own event loop. Placed after ask, it would never be reached.
    QTimer::singleShot(0, &dialog, [&] {
      auto* target = dialog.findChild<QPushButton*>(button);
      if (button.isEmpty()) {
        dialog.close();
      } else if (key) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
      } else {
        QTest::mouseClick(target, Qt::LeftButton);
      }
    });
    const QString cause("Запись 10000: ответ ЭККА неполный или искажён.");
    QCOMPARE(dialog.ask(cause), choice);
    QVERIFY(!dialog.isVisible());
    // Both lines can be read whole (the label used to be cut off).
    QCOMPARE(dialog.Label2->text(), cause);
    for (QLabel* line : {dialog.Label1, dialog.Label2}) {
      // A label clips a text wider than itself without any sign, so the width is measured against
      // the text in the label's own font.
      QVERIFY2(line->width() >= line->fontMetrics().horizontalAdvance(line->text()), qPrintable(line->text()));
      QVERIFY(line->geometry().right() < dialog.width());
    }
  }

  // A port that is gone: the dialog says so and offers only "Повторить" and
  // "Прервать"; the next failed record shows all three buttons again.
  void errorDialogForAPortThatIsGone() {
    TForm3 dialog(form.get());
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.ask("Запись 5: порт недоступен (устройство отключено).", ErrorDialogKind::PortGone),
             ErrorDialogChoice::Closed);
    QCOMPARE(dialog.Label1->text(), QString("Связь с ЭККА потеряна: порт недоступен"));
    // isHidden rather than isVisible: by now the dialog is closed and none of its buttons is
    // visible. isHidden tells whether this button itself was hidden.
    QVERIFY(dialog.Button1->isHidden());
    QCOMPARE(dialog.Button2->text(), QString("Прервать"));
    QCOMPARE(dialog.Button3->text(), QString("Повторить"));
    // Clicking the button that was hidden a moment ago shows that the same dialog object recovers.
    // ask without a kind has to bring back the button, the heading and the caption of Button2.
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(dialog.Button1, Qt::LeftButton); });
    QCOMPARE(dialog.ask("Запись 6: ЭККА не отвечает."), ErrorDialogChoice::Skip);
    QCOMPARE(dialog.Label1->text(), QString("Ошибка записи/чтения таблицы ЭККА - запись пропущена"));
    QCOMPARE(dialog.Button2->text(), QString("Завершить операцию"));

    // The window asks for the kind that fits the cause.
    form->showErrorDialog({5, FailureCause::PortGone});
    form->showErrorDialog({6, FailureCause::NoAnswer});
    // The order is that of the two calls: a lost port asks for its own kind, a register that does
    // not answer for the ordinary one.
    QCOMPARE(dialogs->errorKinds, (std::vector<ErrorDialogKind>{ErrorDialogKind::PortGone, ErrorDialogKind::RecordFailed}));
  }

  void errorDialogKeyboardOrder() {
    TForm3 dialog(form.get());
    // Checks the order in which Tab moves through the buttons: skip, abort, retry.
    QCOMPARE(dialog.Button1->nextInFocusChain(), dialog.Button2);
    QCOMPARE(dialog.Button2->nextInFocusChain(), dialog.Button3);
    QCOMPARE(dialog.pos(), QPoint(233, 231));
  }

  void errorEscapingAHandlerIsShownAndTheWindowGoesOn() {
    showActive();
    bool fail = true;
    // Throws from inside the click handler, at the moment the About window is to be shown. The
    // flag is captured by reference, so clearing it later lets the second click through without a
    // new hook.
    dialogs->onShow = [&](ShownKind kind) {
      if (kind == ShownKind::AboutWindow && fail) throw std::runtime_error("Окно не открылось");
    };
    QTest::mouseClick(form->Button10, Qt::LeftButton);
    QCOMPARE(dialogs->shown.size(), size_t(1));
    QCOMPARE(dialogs->shown[0].text, QString("Окно не открылось"));
    QCOMPARE(dialogs->shown[0].icon, DialogIcon::Error);
    fail = false;
    QTest::mouseClick(form->Button10, Qt::LeftButton);
    // Two, although the first attempt threw: the scripted dialogs had already counted it when the
    // hook ran. The second click shows that the window still handles events after the error.
    QCOMPARE(dialogs->aboutWindows, 2);
    QVERIFY(form->isVisible());
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
