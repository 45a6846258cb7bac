// The main window as a frame to live in: its designed size and a larger one,
// the size and place kept between runs, the keys that change the page and
// move the focus, the Alt letters of the buttons, and the boxes' room for
// their captions and place beside the window.

#include <QtTest>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>
#include <numeric>

#include "tests/ui/ScriptedDialogs.h"
#include "ui/QtUserDialogs.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"
#include "ui/WindowPlacement.h"

using namespace ks;
using ks::test::ShownKind;

namespace {

// The controls below the notebook, which keep their arrangement and follow
// the window's lower edge.
QList<QWidget*> lowerControls(TForm1& f) {
  return QList<QWidget*>{f.Label5,  f.GroupBox2, f.GroupBox1, f.ProgressBar1, f.Edit1,    f.Button6, f.Button9,
          f.Button4, f.Button8,   f.Button3,   f.Button2,      f.Button10, f.Button1, static_cast<QWidget*>(f.OnlyChangedBox)};
}

int dataColumnsWidth(const StringGrid* grid) {
  int sum = 0;
  for (int column = 0; column < grid->model()->columnCount(); ++column)
    sum += grid->horizontalHeader()->sectionSize(column);
  return sum;
}

}  // namespace

class WindowFrameTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;
  ks::test::ScriptedDialogs* dialogs = nullptr;

  void showActive() {
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->FormActivate();
  }

 private slots:
  void init() {
    form = std::make_unique<TForm1>();
    dialogs = ks::test::installScriptedDialogs(*form);
  }
  void cleanup() { form.reset(); }

  // At the designed size every control is where it was designed; larger,
  // the notebook and its grids take the room, the lower controls keep their
  // places relative to the lower edge, and nothing overlaps.
  void sizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("designed") << QSize(732, 459);
    QTest::newRow("wider") << QSize(1100, 459);
    QTest::newRow("larger") << QSize(1200, 800);
    QTest::newRow("full HD") << QSize(1920, 1050);
  }
  void sizes() {
    QFETCH(QSize, size);
    showActive();
    QMap<QWidget*, QPoint> designed;
    for (QWidget* control : lowerControls(*form)) designed[control] = control->pos();
    const int designedColumns = dataColumnsWidth(form->StringGrid1);

    form->resize(size);
    QTRY_COMPARE(form->size(), size);
    const QSize extra = size - QSize(732, 459);
    QCOMPARE(form->PageControl1->geometry(), QRect(8, 8, 713 + extra.width(), 233 + extra.height()));
    QCOMPARE(form->StringGrid1->geometry(), QRect(8, 4, 697 + extra.width(), 181 + extra.height()));
    for (int page = 1; page < kFirstParameterPage; ++page)
      QCOMPARE(form->grid(page)->size(), QSize(689 + extra.width(), 181 + extra.height()));
    for (QWidget* control : lowerControls(*form))
      QCOMPARE(control->pos(), designed[control] + QPoint(0, extra.height()));
    QCOMPARE(form->Label5->width(), 705 + extra.width());
    // The articles grid's data columns take the extra width between them
    // (to a pixel per column).
    QVERIFY(std::abs(dataColumnsWidth(form->StringGrid1) - designedColumns - extra.width()) <= 10);
    QVERIFY(dataColumnsWidth(form->StringGrid1) + form->StringGrid1->verticalHeader()->width() <
            form->StringGrid1->width());
    // Nothing stands over another control.
    QList<QWidget*> all = lowerControls(*form);
    all.removeOne(static_cast<QWidget*>(form->OnlyChangedBox));  // in the free room of the Stop row by design
    all.append(form->PageControl1);
    for (QWidget* a : all)
      for (QWidget* b : all)
        if (a != b) QVERIFY2(!a->geometry().intersects(b->geometry()), qPrintable(a->objectName() + " " + b->objectName()));
  }

  void neverSmallerThanDesigned() {
    showActive();
    form->resize(500, 300);
    QCoreApplication::processEvents();
    QCOMPARE(form->size(), QSize(732, 459));
  }

  // Size and place go into the window's own settings file; the file of the
  // operator passwords keeps every byte its owner wrote, even a text the
  // passwords' reader refuses (a key given twice, a stray line). A place an
  // earlier version kept there is read while the window's file has none.
  void placementIsKept() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QDir().mkpath(config.filePath("ks740cfg"));
    const QString passwords = config.filePath("ks740cfg/ks740cfg.conf");
    const QByteArray written = "; my register\n[OperatorPasswords]\nOperator3=7\nOperator3=33\nnot a setting\n";
    {
      QFile file(passwords);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(written);
    }
    QVERIFY(!restoreWindowPlacement(*form));
    form->resize(1000, 700);
    form->move(40, 30);
    showActive();
    const QSize size = form->size();
    QVERIFY(saveWindowPlacement(*form));
    form->close();
    QVERIFY(QFile::exists(config.filePath("ks740cfg/window.conf")));
    {
      QFile file(passwords);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), written);
    }
    TForm1 next;
    QVERIFY(restoreWindowPlacement(next));
    QCOMPARE(next.size(), size);

    // The place of an earlier version, in the passwords' file.
    QVERIFY(QFile::remove(config.filePath("ks740cfg/window.conf")));
    QVERIFY(QFile::remove(passwords));
    {
      QSettings old(passwords, QSettings::IniFormat);
      old.setValue("Window/Geometry", next.saveGeometry());
    }
    TForm1 third;
    QVERIFY(restoreWindowPlacement(third));
    QCOMPARE(third.size(), size);
    qunsetenv("XDG_CONFIG_HOME");
  }

  // Qt refuses a kept geometry (another screen): the window still opens
  // maximised when it was, at its kept size made to fit the screen.
  void placementWithoutQtsGeometry() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
      QSettings kept(config.filePath("ks740cfg/window.conf"), QSettings::IniFormat);
      kept.setValue("Window/Geometry", QByteArray("not Qt's"));
      kept.setValue("Window/Size", QSize(20000, 15000));
      kept.setValue("Window/Maximized", true);
    }
    TForm1 next;
    QVERIFY(restoreWindowPlacement(next));
    QVERIFY(next.windowState() & Qt::WindowMaximized);
    const QSize room = next.screen()->availableGeometry().size();
    QVERIFY2(next.width() <= room.width() && next.height() <= room.height(),
             qPrintable(QString("%1x%2").arg(next.width()).arg(next.height())));
    qunsetenv("XDG_CONFIG_HOME");
  }

  // Ctrl+Tab and friends change the page from inside the grid, round the
  // notebook; Tab stays in the grid.
  void pageKeys() {
    showActive();
    StringGrid* grid = form->StringGrid1;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, 1));
    QCOMPARE(form->PageControl1->currentIndex(), 0);

    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int page;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 7},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
    };
    for (const auto& step : steps) {
      QTest::keyClick(qApp->focusWidget(), step.key, step.modifiers);
      QCOMPARE(form->PageControl1->currentIndex(), step.page);
    }
    QCOMPARE(qApp->focusWidget(), static_cast<QWidget*>(grid));

    // Not while a transfer holds the page.
    form->PageControl1->setEnabled(false);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form->PageControl1->currentIndex(), 0);
  }

  // F6 goes from the page to the first usable button below and back.
  void f6MovesBetweenThePageAndTheButtons() {
    showActive();
    form->StringGrid1->setFocus();
    QTest::keyClick(form->StringGrid1, Qt::Key_F6);
    QCOMPARE(qApp->focusWidget(), static_cast<QWidget*>(form->Button3));  // Read, Write, Clear are off
    QTest::keyClick(form->Button3, Qt::Key_F6);
    QCOMPARE(qApp->focusWidget(), static_cast<QWidget*>(form->StringGrid1));
    form->PageControl1->setCurrentIndex(5);
    QTest::keyClick(qApp->focusWidget(), Qt::Key_F6);
    QTest::keyClick(qApp->focusWidget(), Qt::Key_F6);
    QCOMPARE(qApp->focusWidget(), form->findChild<QWidget*>("Edit5"));
  }

  // Each button's Alt letter is its own; Alt+О opens a file, and the focus
  // comes back to the grid after the dialog.
  void altLetters() {
    showActive();
    QSet<QString> letters;
    for (QPushButton* b : {form->Button9, form->Button4, form->Button8, form->Button3, form->Button2, form->Button1}) {
      const QKeySequence letter = QKeySequence::mnemonic(b->text());
      QVERIFY2(!letter.isEmpty(), qPrintable(b->text()));
      letters.insert(letter.toString());
    }
    QCOMPARE(letters.size(), 6);
    form->Button10->setFocus();
    QTest::sendKeyEvent(QTest::Click, form->Button10, Qt::Key(QChar(u'О').unicode()), QString(u'о'), Qt::AltModifier);
    // The button shows itself pressed for a moment, then clicks.
    QTRY_COMPARE(dialogs->sequence, std::vector<ShownKind>{ShownKind::OpenDialog});
    QCOMPARE(qApp->focusWidget(), static_cast<QWidget*>(form->StringGrid1));
  }

  // A write closes the list of the last write's problems: it is out of date.
  void aWriteClosesTheProblemList() {
    dialogs->problemListOpen = true;
    form->Button4Click();
    QVERIFY(!dialogs->problemListOpen);
  }

  // A box is at least as wide as its caption needs in the title bar.
  void messageBoxesFitTheirCaptions() {
    QMessageBox box(QMessageBox::Critical, "Предупреждение", "Касса не обнаружена", QMessageBox::Ok);
    fitCaption(box);
    box.show();
    QFont bold = box.font();
    bold.setBold(true);
    QVERIFY(box.width() >= QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 100);
  }

  void problemListBesideTheWindow_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QPoint>("place");
    const QRect screen(0, 0, 1920, 1080);
    QTest::newRow("room on the right") << QRect(100, 50, 738, 491) << QPoint(842, 50);
    QTest::newRow("room on the left only") << QRect(1000, 50, 738, 491) << QPoint(436, 50);
    QTest::newRow("maximised") << screen << QPoint(1360, 0);
    QTest::newRow("low on the screen") << QRect(100, 900, 738, 491) << QPoint(842, 760);
  }
  void problemListBesideTheWindow() {
    QFETCH(QRect, main);
    QFETCH(QPoint, place);
    QCOMPARE(besideWindow(main, QSize(560, 320), QRect(0, 0, 1920, 1080)), place);
  }
};

QTEST_MAIN(WindowFrameTest)
#include "WindowFrameTest.moc"
