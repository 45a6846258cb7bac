// Qt's locale is Russian whatever the session's: numbers, dates and the file
// dialog's sizes and dates. Run under a C and an English locale.

#include <QtTest>

#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include "ui/QtTranslations.h"
#include "ui/QtUserDialogs.h"

using namespace ks;

// Checks that Qt writes numbers, dates and file details in Russian while the system locale is
// another language. The locale is switched once, before the tests run, and they all rely on that
// application-wide state. The dialog test creates real files, reads the open dialog's detail
// columns from inside its modal loop, then cancels it and compares the collected texts.
class QtLocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Under a Russian session the later checks could pass without the switch, so such a run fails
    // here.
    QVERIFY2(QLocale::system().language() != QLocale::Russian, "the test must run under a non-Russian locale");
    useRussianForQt(*qApp);
  }

  void numbersAndDates() {
    QCOMPARE(QLocale().language(), QLocale::Russian);
    // The escape takes exactly four hex digits, so 234 after it is plain text: 1234.5 becomes 1, a
    // no-break space, 234, a comma and 5.
    QCOMPARE(QLocale().toString(1234.5, 'f', 1), QString("1\u00A0234,5"));
    QCOMPARE(QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat), QString("01.03.2024"));
  }

  // What the open dialog lists for files of 500 and 1 536 bytes and a
  // folder: sizes, dates and types in Russian, none of them cut.
  void fileDialogSizesAndDates() {
    const std::vector<std::pair<QString, qint64>> files{{"small.art", 500}, {"prices.art", 1536}};
    QTemporaryDir folder;
    for (const auto& [name, bytes] : files) {
      QFile file(folder.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(bytes, 'x'));
    }

    QVERIFY(QDir(folder.path()).mkdir("old"));
    QStringList sizes, dates;
    QString folderType;
    // Queued before openFileName, which blocks until the dialog closes; its event loop runs this
    // lambda.
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      auto* view = dialog->findChild<QTreeView*>("treeView");
      auto* model = dialog->findChild<QFileSystemModel*>();
      QVERIFY(view && model);
      auto* shown = qobject_cast<QAbstractProxyModel*>(view->model());
      QVERIFY(shown);
      for (const auto& file : files) {
        const QString path = folder.filePath(file.first);
        QVERIFY(QTest::qWaitFor([&] { return model->index(path).isValid(); }));
        // The view shows a proxy, so the file model's index must be mapped before its siblings are
        // read.
        const QModelIndex entry = shown->mapFromSource(model->index(path));
        // The file model fills in details asynchronously, so a valid index may still have no size
        // text.
        QVERIFY(QTest::qWaitFor([&] { return !entry.siblingAtColumn(1).data().toString().isEmpty(); }));
        sizes << entry.siblingAtColumn(1).data().toString();
        dates << entry.siblingAtColumn(3).data().toString();
      }
      const QModelIndex old = shown->mapFromSource(model->index(folder.filePath("old")));
      folderType = old.siblingAtColumn(2).data().toString();
      // Every detail column is as wide as its texts.
      QVERIFY(QTest::qWaitFor([&] {
        for (int column = 1; column <= 3; ++column)
          for (const QModelIndex& row : {old, shown->mapFromSource(model->index(folder.filePath("prices.art")))})
            if (view->columnWidth(column) < view->fontMetrics().horizontalAdvance(row.siblingAtColumn(column).data().toString()))
              return false;
        return true;
      }));
      // Cancelling ends the modal loop, and openFileName then returns no name.
      dialog->reject();
    });
    QtUserDialogs dialogs(nullptr);
    FileDialogRequest request;
    request.title = "Открыть";
    request.filter = "Файлы артикулов(*.art)|*.ART";
    request.startFolder = folder.path();
    QVERIFY(!dialogs.openFileName(request));

    QCOMPARE(sizes, (QStringList{"500 байт", "1,5 кБ"}));
    QCOMPARE(folderType, QString("Папка"));
    const QDateTime modified = QFileInfo(folder.filePath("prices.art")).lastModified();
    // Index 1 is prices.art, as dates follow the order of files.
    QCOMPARE(dates.at(1), modified.toString("dd.MM.yyyy HH:mm"));
  }
};

QTEST_MAIN(QtLocaleTest)
#include "QtLocaleTest.moc"
