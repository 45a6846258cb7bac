// Open and Save of the main window: the dialogs' texts and folders, the
// messages of a failed load or save, what a load does on another page's file,
// and that a failure leaves the table, the label and the old file as they were.

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include "tests/files/FileSizeLimit.h"
#include "tests/ui/ScriptedDialogs.h"
#include "ui/Unit1.h"
#include "workspace/Cp1251.h"

using namespace ks;
using ks::test::ScriptedDialogs;

// Drives Open and Save of a real TForm1 against files in a temporary folder, with scripted dialogs
// in place of the ones an operator would answer. A test puts tables into the workspace, queues
// file names and answers, runs the handlers through open and save, then compares the dialogs
// shown, the table, the label, the progress bar and the bytes on disk. Names and answers must be
// queued before the handler runs, because it asks for them while running. The process's current
// directory is part of what is tested, so it is set before and restored after each test.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Page numbers of the notebook, also used as table numbers in the workspace. Page 4, the header
// lines, has no constant and appears as a plain 4 in the rows.
constexpr int kArticles = 0, kOperators = 1, kPayments = 2, kDepartments = 3, kRegister = 5, kReceipt = 6,
              kService = 7;

// Source literals are UTF-8; a QString is needed for joining texts and for filling in %1 with arg.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray repeat(int times, const QByteArray& line) { return line.repeated(times); }

// Every field of the table holds a text of its own, Cyrillic included, each
// line well within what a table file reads back.
TableData sampleTable(const TableWorkspace& workspace, int page, const std::string& tag = "") {
  // Records and fields count from 1. With the tag "old ", record 2, field 3 becomes "Запись old
  // 2.3", stored in Windows-1251, so a misplaced field shows in a comparison.
  TableData table = workspace.emptyTable(page);
  for (int r = 1; r <= table.records(); ++r)
    for (int f = 1; f <= table.fields(); ++f)
      table.setText(r, f, cp1251("Запись ") + tag + std::to_string(r) + "." + std::to_string(f));
  return table;
}

using test::FileSizeLimit;

}  // namespace

class FileHandlersTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init before and cleanup after each test function, and for a test with rows around
  // each row, so no row sees the window or the files of another.
  void init();
  void cleanup();

  // Qt Test pairs a slot with the one of the same name ending in _data, which fills the rows;
  // renaming one without the other would leave the test without its rows.
  void dialogTextsOfEveryPage_data();
  void dialogTextsOfEveryPage();
  void cancelChangesNothing();
  void roundTripOfEveryPage_data();
  void roundTripOfEveryPage();
  void openLoadsByTheReadingRules_data();
  void openLoadsByTheReadingRules();
  void failedOpenKeepsTheTable_data();
  void failedOpenKeepsTheTable();
  void failedSaveKeepsTheOldFile_data();
  void failedSaveKeepsTheOldFile();
  void fileThatCannotBeCreated_data();
  void fileThatCannotBeCreated();
  void defaultExtension_data();
  void defaultExtension();
  void saveNameField();
  void csvOnAGridPage();
  void savingOverAnotherFileAsksFirst();
  void fileOlderThanThePage();
  void fileChangedOnDisk();
  void currentDirectory();
  void fileLabelOfEachPage();

 private:
  // A file in the test's folder, written with `bytes`; returns its path.
  QString write(const QString& name, const QByteArray& bytes);
  // Gives "<missing>" for a file that cannot be opened, so that it differs from an existing empty
  // file.
  QByteArray read(const QString& path);
  // Builds the path without looking whether anything exists there. QTemporaryDir::filePath takes
  // relative names; an absolute one has to be used as it is.
  QString path(const QString& name) const { return folder_->filePath(name); }
  // Chooses `name` in the page's open or save dialog and runs the handler.
  void open(int page, const std::optional<QString>& name);
  void save(int page, const std::optional<QString>& name);
  // The previous texts of the page, distinct from anything a file here holds.
  // They count as kept (opened earlier), so that an open does not ask first.
  void fillWithOldTexts(int page) {
    // The tag "old " matters to the tests: openLoadsByTheReadingRules expects "Запись old 1.9" in
    // a field for which the file had no value.
    form_->workspace().replaceTable(page, sampleTable(form_->workspace(), page, "old "));
    form_->workspace().markUnchanged(page);
  }
  // Tests put the bar at 42 beforehand: 42 afterwards means that it was not touched, 0 that it was
  // reset, and another number where a load stopped.
  int progress() const { return form_->ProgressBar1->value(); }

  std::unique_ptr<QTemporaryDir> folder_;
  // The current directory at the start of a test. It is a folder inside the temporary one and
  // begins empty, so a stray file in it would be noticed.
  QString startFolder_;
  QString previousCurrent_;
  std::unique_ptr<TForm1> form_;
  // Not deleted by this class. It belongs with the window made in init and is fetched anew for
  // each one, so it must not be used after form_ is reset.
  ScriptedDialogs* dialogs_ = nullptr;
};

void FileHandlersTest::init() {
  // Remembered before anything changes it, as the current directory belongs to the whole process.
  previousCurrent_ = QDir::currentPath();
  folder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(folder_->isValid());
  startFolder_ = path("start");
  QVERIFY(QDir().mkpath(startFolder_));
  // Set before the window is made, so that the window finds the same starting directory in each
  // test.
  QVERIFY(QDir::setCurrent(startFolder_));
  form_ = std::make_unique<TForm1>();
  dialogs_ = test::installScriptedDialogs(*form_);
  form_->show();
}

void FileHandlersTest::cleanup() {
  // The window goes first, while its files still exist. The process then leaves the temporary
  // folder before that is deleted, so it does not stay in a removed directory.
  form_.reset();
  QDir::setCurrent(previousCurrent_);
  folder_.reset();
}

QString FileHandlersTest::write(const QString& name, const QByteArray& bytes) {
  const QString file = path(name);
  QFile out(file);
  // The check macros return without a value and cannot be used in a function that returns one, so
  // a failure ends the program. Opening for writing empties an existing file, which lets a test
  // replace one under the same name.
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) qFatal("cannot write the test file");
  return file;
}

QByteArray FileHandlersTest::read(const QString& file) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

void FileHandlersTest::open(int page, const std::optional<QString>& name) {
  // The handlers work on the current page, so the page is chosen before the click. A name of
  // nullopt stands for a cancelled dialog.
  form_->PageControl1->setCurrentIndex(page);
  dialogs_->fileNames.push_back(name);
  form_->Button3Click();
}

void FileHandlersTest::save(int page, const std::optional<QString>& name) {
  // The same order as in open: page, queued name, handler. Answers to questions about replacing a
  // file must be queued by the caller; a question without one counts as No.
  form_->PageControl1->setCurrentIndex(page);
  dialogs_->fileNames.push_back(name);
  form_->Button2Click();
}

// The grid pages 0 to 4 offer CSV as a third filter, the parameter pages 5 to 7 do not. The
// extension column is what the save dialog appends to a name typed without one.
void FileHandlersTest::dialogTextsOfEveryPage_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("openTitle");
  QTest::addColumn<QString>("saveTitle");
  QTest::addColumn<QString>("extension");
  QTest::newRow("articles") << kArticles << q("Файлы артикулов(*.art)|*.ART|Все файлы (*.*)|*.*|CSV (*.csv)|*.CSV")
                            << q("Открыть файл артикулов") << q("Сохранить файл артикулов") << "art";
  QTest::newRow("operators") << kOperators << q("Файлы кассиров(*.opr)|*.OPR|Все файлы (*.*)|*.*|CSV (*.csv)|*.CSV")
                             << q("Открыть файл кассиров") << q("Сохранить файл кассиров") << "opr";
  QTest::newRow("payment types") << kPayments << q("Файлы типов оплаты(*.opl)|*.OPL|Все файлы (*.*)|*.*|CSV (*.csv)|*.CSV")
                                 << q("Открыть файл типов оплаты") << q("Сохранить файл типов оплаты") << "opl";
  QTest::newRow("departments") << kDepartments << q("Файлы отделов(*.otd)|*.OTD|Все файлы (*.*)|*.*|CSV (*.csv)|*.CSV")
                               << q("Открыть файл отделов") << q("Сохранить файл отделов") << "otd";
  QTest::newRow("header lines") << 4 << q("Файлы заголовков и рекл. текста(*.hft)|*.HFT|Все файлы (*.*)|*.*|CSV (*.csv)|*.CSV")
                                << q("Открыть файл заголовка и рекламного текста")
                                << q("Сохранить файл заголовка и рекламного текста") << "hft";
  QTest::newRow("register parameters") << kRegister << q("Файлы параметров кассы(*.pak)|*.PAK|Все файлы (*.*)|*.*")
                                       << q("Открыть файл параметров кассы") << q("Сохранить файл параметров кассы")
                                       << "pak";
  QTest::newRow("receipt parameters") << kReceipt << q("Файлы параметров чека(*.pac)|*.PAC|Все файлы (*.*)|*.*")
                                      << q("Открыть параметров чека") << q("Сохранить файл параметров чека") << "pac";
  QTest::newRow("service parameters") << kService
                                      << q("Файлы служебной информации(*.slu)|*.SLU|Все файлы (*.*)|*.*")
                                      << q("Открыть файл служебной информации")
                                      << q("Сохранить файл служебной информации") << "slu";
}

void FileHandlersTest::dialogTextsOfEveryPage() {
  QFETCH(int, page);
  QFETCH(QString, filter);
  QFETCH(QString, openTitle);
  QFETCH(QString, saveTitle);
  QFETCH(QString, extension);
  // Both dialogs are cancelled, as the test looks at what the window asked of them and needs no
  // file.
  open(page, std::nullopt);
  save(page, std::nullopt);
  QCOMPARE(dialogs_->sequence, (std::vector{test::ShownKind::OpenDialog, test::ShownKind::SaveDialog}));
  const FileDialogRequest& opening = dialogs_->fileRequests.at(0);
  QCOMPARE(opening.filter, filter);
  QCOMPARE(opening.title, openTitle);
  // Opening gets neither an extension nor a start folder, so a name is taken as typed; saving gets
  // both, the folder being the current directory.
  QCOMPARE(opening.defaultExtension, QString());
  QCOMPARE(opening.startFolder, QString());
  const FileDialogRequest& saving = dialogs_->fileRequests.at(1);
  QCOMPARE(saving.filter, filter);
  QCOMPARE(saving.title, saveTitle);
  QCOMPARE(saving.defaultExtension, extension);
  QCOMPARE(saving.startFolder, startFolder_);
}

void FileHandlersTest::csvOnAGridPage() {
  // Saved as CSV and opened again: the same table; a name ending in .csv is
  // CSV whichever filter was chosen.
  form_->workspace().replaceTable(kDepartments, sampleTable(form_->workspace(), kDepartments));
  // A copy, since the table in the workspace is overwritten before the comparison.
  const TableData saved = form_->workspace().table(kDepartments);
  save(kDepartments, path("deps.csv"));
  // EF BB BF is the UTF-8 byte order mark, followed by three Cyrillic letters of two bytes each.
  // CSV files are thus UTF-8, while the table files are Windows-1251.
  QVERIFY(read(path("deps.csv")).startsWith("\xEF\xBB\xBF\xD0\xA0\xD1\x8F\xD0\xB4;"));  // the mark, "Ряд;"
  fillWithOldTexts(kDepartments);
  open(kDepartments, path("deps.csv"));
  QVERIFY(dialogs_->shown.empty());
  QVERIFY(form_->workspace().table(kDepartments) == saved);
  QCOMPARE(form_->Label5->text(), path("deps.csv"));

  // Refused: the box names the line and the column; nothing changes.
  fillWithOldTexts(kDepartments);
  // Compared after both refused loads below, the one with a bad character and the one with foreign
  // headings.
  const TableData before = form_->workspace().table(kDepartments);
  write("bad.csv", q("Ряд;Название отдела (22 символа)\r\n1;Кава\r\n2;Чай\tзелёный\r\n").toUtf8());
  open(kDepartments, path("bad.csv"));
  QCOMPARE(dialogs_->texts(),
           QStringList{q("Строка 3, столбец «Название отдела (22 символа)»: управляющий символ 0x09 (перевод строки, "
                         "табуляция, ...) в тексте недопустим.\nТаблица не изменена.\nФайл: ") +
                       path("bad.csv")});
  QCOMPARE(dialogs_->shown.at(0).caption, q("Неверный формат файла"));
  QVERIFY(form_->workspace().table(kDepartments) == before);
  QCOMPARE(form_->Label5->text(), path("deps.csv"));

  // The articles CSV on the departments page is refused by its headings.
  form_->workspace().replaceTable(kArticles, sampleTable(form_->workspace(), kArticles));
  dialogs_->answers.push_back(DialogAnswer::Yes);  // its texts in the price columns would not read back
  save(kArticles, path("articles.csv"));
  open(kDepartments, path("articles.csv"));
  QVERIFY(dialogs_->texts().last().startsWith(
      q("Первая строка файла (поля в ней разделены знаком «;») — не заголовки столбцов страницы «Отделы»")));
  QVERIFY(form_->workspace().table(kDepartments) == before);

  // Thousands separators removed where the file shows its decimal mark: said so.
  write("prices.csv", q("Ряд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код\r\n"
                        "1;7;Tea;\"1,250.50\";;;;;;;\r\n").toUtf8());
  // The quoted value holds a comma and a dot. The dot shows the decimal mark, so the comma is
  // dropped: "1,250.50" is stored as "1250.50". The load succeeds, and the box merely reports the
  // change.
  open(kArticles, path("prices.csv"));
  QCOMPARE(dialogs_->texts().last(),
           q("Числа с разделителем тысяч прочитаны без него: 1 (первое — в строке 2: «1,250.50» → 1250.50).\nФайл: ") +
               path("prices.csv"));
  // Field 3 is the fourth column of the file, because the leading row number is not a field of the
  // table.
  QCOMPARE(form_->workspace().text(kArticles, 1, 3), std::string("1250.50"));

  // A table that would not read back as it is from a CSV: asked first.
  form_->workspace().setText(kDepartments, 4, 1, "A\tB");
  // Earlier boxes are cleared, so that the next comparison sees this question alone.
  dialogs_->shown.clear();
  save(kDepartments, path("tab.csv"));  // answered No
  QCOMPARE(dialogs_->texts(),
           QStringList{q("Ряды 4 (Название отдела (22 символа): управляющий символ 0x09) (всего 1) не прочитаются "
                         "из этого CSV обратно такими, как в таблице.\n"
                         "Сохранить всё равно?")});
  QCOMPARE(dialogs_->shown.front().buttons, DialogButtons::YesNo);
  QVERIFY(!QFileInfo::exists(path("tab.csv")));
  dialogs_->answers.push_back(DialogAnswer::Yes);
  save(kDepartments, path("tab.csv"));
  QVERIFY(QFileInfo::exists(path("tab.csv")));
}

// Saving over a file another page shows, or any existing file the page did
// not open or save, asks first; the other page is marked; each page's save
// dialog offers its own file.
void FileHandlersTest::savingOverAnotherFileAsksFirst() {
  // 20 lines, one for each record of the departments table; fewer would make the open fail.
  const QString deps = write("shared.otd", repeat(20, "Dep;\r\n"));
  const QString other = write("other.opr", "old\r\n");
  open(kDepartments, deps);
  form_->workspace().setText(kOperators, 1, 2, "Anna");

  save(kOperators, deps);  // answered No
  QCOMPARE(dialogs_->texts(), QStringList{q("Файл «%1» — файл страницы «Отделы».\nЗаменить его таблицей «Операторы»?")
                                              .arg(deps)});
  // A refused question must leave the file's bytes as they were, not just skip the message.
  QCOMPARE(read(deps), repeat(20, "Dep;\r\n"));
  save(kOperators, other);  // answered No
  QCOMPARE(dialogs_->texts().last(), q("other.opr уже существует.\nХотите заменить его?"));
  QCOMPARE(read(other), QByteArray("old\r\n"));

  dialogs_->answers.push_back(DialogAnswer::Yes);
  save(kOperators, deps);
  // Record 1 with its three fields, each followed by a semicolon: empty, "Anna", empty.
  QVERIFY(read(deps).startsWith(";Anna;;\r\n"));
  QCOMPARE(form_->PageControl1->tabText(kDepartments), q("Отделы*"));
  // The label belongs to the page shown, so the departments page has to be brought up to see the
  // note about its replaced file.
  form_->PageControl1->setCurrentIndex(kDepartments);
  QCOMPARE(form_->Label5->text(), deps + q("  — файл заменён таблицей другой страницы"));

  // Its own file again: no question. Each page's dialog offers its own file.
  const size_t questions = dialogs_->shown.size();
  save(kOperators, deps);
  QCOMPARE(dialogs_->shown.size(), questions);
  QCOMPARE(dialogs_->fileRequests.back().fileName, deps);
  // Cancelled on purpose: the request recorded shows which name the dialog offered. The
  // departments page still offers its file although another page has replaced it.
  save(kDepartments, std::nullopt);
  QCOMPARE(dialogs_->fileRequests.back().fileName, deps);
}

// A page kept by a write (or a read) whose file holds other texts: the label
// says so, and Close asks about the file.
void FileHandlersTest::fileOlderThanThePage() {
  const QString deps = write("deps.otd", repeat(20, "Dep;\r\n"));
  open(kDepartments, deps);
  form_->workspace().setText(kDepartments, 1, 1, "New");
  form_->workspace().markRecordUnchanged(kDepartments, 1);  // as a write does
  // The state was set through the workspace, not by the window; leaving the page and returning
  // gives the window cause to show the label anew.
  form_->PageControl1->setCurrentIndex(kOperators);
  form_->PageControl1->setCurrentIndex(kDepartments);
  // No star: the table counts as kept although the file holds "Dep" where the page has "New". The
  // label and the question on closing carry that difference.
  QCOMPARE(form_->PageControl1->tabText(kDepartments), q("Отделы"));
  QCOMPARE(form_->Label5->text(), deps + q("  — файл старше таблицы"));

  // Cancel has to stop the closing, so the window must still be visible afterwards.
  dialogs_->answers.push_back(DialogAnswer::Cancel);
  form_->close();
  QVERIFY(form_->isVisible());
  QCOMPARE(dialogs_->texts(),
           QStringList{q("Сохранить таблицу «Отделы» в её файл?\n\nВ файле не то, что в таблице (таблица записана "
                         "в ЭККА или прочитана из неё, или файл заменён другой страницей):\n") +
                       deps});
  // Saved: the file holds the page again.
  dialogs_->answers.push_back(DialogAnswer::Save);
  // Choosing Save leads on to the save dialog, which needs a name of its own in the queue. The
  // file is this page's own, and no further answer is queued.
  dialogs_->fileNames.push_back(deps);
  form_->close();
  QVERIFY(!form_->isVisible());
  QVERIFY(read(deps).startsWith("New;\r\n"));
}

// A file changed on the disk by someone else: told once when the window is
// activated, and asked before a save replaces it.
void FileHandlersTest::fileChangedOnDisk() {
  const QString deps = write("deps.otd", repeat(20, "Dep;\r\n"));
  open(kDepartments, deps);
  // A check on an unchanged file must stay silent, or the single message expected below would
  // prove little.
  form_->checkFilesOnDisk();
  QVERIFY(dialogs_->shown.empty());
  // The same name with other, longer texts, so the file differs in size as well as in content.
  write("deps.otd", repeat(20, "Other department;\r\n"));
  form_->checkFilesOnDisk();
  // The second check on the same change must add no box: the comparison below allows exactly one
  // text.
  form_->checkFilesOnDisk();
  QCOMPARE(dialogs_->texts(),
           QStringList{q("Файл «%1» изменён или удалён на диске после того, как это окно его открыло или сохранило. "
                         "Таблица «Отделы» в окне осталась прежней; «Открыть» прочитает файл заново.")
                           .arg(deps)});
  QCOMPARE(form_->Label5->text(), deps + q("  — файл изменён на диске"));
  // The page's own file is normally replaced without a question; the change on disk is what brings
  // one up here.
  save(kDepartments, deps);  // answered No
  QCOMPARE(dialogs_->texts().last(),
           q("Файл «%1» изменён на диске после того, как это окно его открыло или сохранило.\nЗаменить его?").arg(deps));
  QVERIFY(read(deps).startsWith("Other department;"));
}

// A cancelled dialog must leave the table, label, progress bar, current directory and both
// remembered file names as they were.
void FileHandlersTest::cancelChangesNothing() {
  fillWithOldTexts(kDepartments);
  const TableData before = form_->workspace().table(kDepartments);
  form_->setProgressPosition(42);
  open(kDepartments, std::nullopt);
  save(kDepartments, std::nullopt);
  QVERIFY(form_->workspace().table(kDepartments) == before);
  // Three blanks are the label of a page without a file; an empty string would not match.
  QCOMPARE(form_->Label5->text(), QString("   "));
  QCOMPARE(progress(), 42);
  QCOMPARE(QDir::currentPath(), startFolder_);
  QVERIFY(dialogs_->shown.empty());
  // The start folder was made empty and is the current directory, so a file written by mistake
  // under a relative name would appear here.
  QCOMPARE(QDir(startFolder_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  QCOMPARE(form_->OpenDialog1.fileName(kDepartments), QString());
  QCOMPARE(form_->SaveDialog1.fileName(kDepartments), QString());
}

void FileHandlersTest::roundTripOfEveryPage_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("lines");
  // The second column is the number of lines expected in the file, one per record. A parameter
  // page is a table of one record and gives one line.
  QTest::newRow("articles, every field of 10000 records") << kArticles << 10000;
  QTest::newRow("operators") << kOperators << 20;
  QTest::newRow("payment types") << kPayments << 5;
  QTest::newRow("departments") << kDepartments << 20;
  QTest::newRow("header lines") << 4 << 7;
  QTest::newRow("register parameters") << kRegister << 1;
  QTest::newRow("receipt parameters") << kReceipt << 1;
  QTest::newRow("service parameters") << kService << 1;
}

void FileHandlersTest::roundTripOfEveryPage() {
  QFETCH(int, page);
  QFETCH(int, lines);
  TableWorkspace& workspace = form_->workspace();
  const TableData saved = sampleTable(workspace, page);
  workspace.replaceTable(page, saved);
  // The page's own extension is used, so the save dialog has nothing to append and the file read
  // back is the one named here.
  const QString file = path(QString("table.") + tableInfo(page).extension);

  form_->setProgressPosition(42);
  save(page, file);
  QVERIFY(dialogs_->shown.empty());
  // A finished save puts the bar back to 0; a cancelled one leaves it at 42.
  QCOMPARE(progress(), 0);
  const QByteArray bytes = read(file);
  // Counts line ends as CR LF pairs; together with the check of the file's end this gives one
  // complete line per record.
  QCOMPARE(bytes.count("\r\n"), lines);
  QVERIFY(bytes.endsWith("\r\n"));
  QCOMPARE(form_->Label5->text(), file);  // the saved file

  QVERIFY(!workspace.isChanged(page));

  // Emptied after the save: opening asks first, and Discard lets it go on.
  workspace.replaceTable(page, workspace.emptyTable(page));
  form_->setProgressPosition(42);
  // The table emptied above counts as changed, so Open asks before it loads; without this answer
  // it would not go on to read the file.
  dialogs_->answers.push_back(DialogAnswer::Discard);
  open(page, file);
  QCOMPARE(dialogs_->texts(), QStringList{q("Сохранить изменения?\n\nИзменена таблица «%1».").arg(q(tableInfo(page).caption))});
  QVERIFY(workspace.table(page) == saved);
  QVERIFY(!workspace.isChanged(page));
  QCOMPARE(form_->Label5->text(), file);
  QCOMPARE(workspace.loadedFileLabel(page), file.toStdString());
  QCOMPARE(progress(), 0);
}

void FileHandlersTest::openLoadsByTheReadingRules_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QByteArray>("content");
  // Every record of the table after the load, fields joined by "|".
  QTest::addColumn<std::vector<std::string>>("records");

  // Boxes without a value keep their text, without a message.
  QTest::newRow("receipt parameters on the register page")
      << kRegister << QByteArray("1;2;3;4;5;6;7;8;\r\n")
      << std::vector<std::string>{"1|2|3|4|5|6|7|8|" + cp1251("Запись old 1.9|Запись old 1.10")};

  // The length 6 is given because the bytes hold a NUL: A, NUL, B, semicolon, CR, LF. The expected
  // strings give their length 3 for the same reason.
  QTest::newRow("NUL bytes are ordinary characters")
      << kDepartments << repeat(20, QByteArray("A\0B;\r\n", 6)) << std::vector<std::string>(20, std::string("A\0B", 3));

  // 198 bytes is the longest line taken as a whole; failedSaveKeepsTheOldFile refuses 199. Here 1
  // + 19 lines fill the 20 records, and the empty line after them must not count as record 21.
  QTest::newRow("a line of 198 bytes read as one record")
      << kDepartments << QByteArray(198, 'x') + "\n" + repeat(19, "D;\r\n") + "\r\n"
      << [] {
           // The rows are filled with 20 equal records first, then record 1, at index 0, gets the
           // long text.
           std::vector<std::string> records(20, "D");
           records[0] = std::string(198, 'x');
           return records;
         }();
}

void FileHandlersTest::openLoadsByTheReadingRules() {
  QFETCH(int, page);
  QFETCH(QByteArray, content);
  QFETCH(std::vector<std::string>, records);
  fillWithOldTexts(page);
  // Any name is accepted, and the open dialog adds no extension.
  const QString file = write("file", content);
  open(page, file);
  QCOMPARE(dialogs_->texts(), QStringList());
  QCOMPARE(form_->Label5->text(), file);
  const TableData& table = form_->workspace().table(page);
  QCOMPARE(size_t(table.records()), records.size());
  for (int r = 1; r <= table.records(); ++r) {
    std::string joined;
    // Joins the fields of a record with "|", so ten fields compare as one string: "1|2|3" and so
    // on.
    for (int f = 1; f <= table.fields(); ++f) joined += (f > 1 ? "|" : "") + table.text(r, f);
    // The message names the record and decodes its bytes, which would be unreadable in
    // Windows-1251.
    QVERIFY2(joined == records[size_t(r - 1)], qPrintable(QString("record %1: ").arg(r) + fromCp1251(joined)));
  }
}

void FileHandlersTest::failedOpenKeepsTheTable_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");  // null: no file of that name
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");
  // On the grid pages this is the number of records read before the refusal: a file of 19 lines
  // stops at 19, a gap after 3 lines at 3. 42 means that the file was refused before reading
  // began.
  QTest::addColumn<int>("progress");  // the bar's position after the message, from 42

  const QString cannotOpen = q("Ошибка открытия файла");
  const QString missingCaption = q("Файл отсутствует или неверный формат");
  const QString endOfFile = q("Конец файла! \n В файле неверное число записей!");
  const QString endCaption = q("Незапланированный конец файла");
  const QString badLine = q("Ошибка чтения данных в файл ");
  const QString formatCaption = q("Неверный формат файла");

  // QByteArray() is null and tells the test to write no file; QByteArray("") further down is empty
  // but not null and makes a file of 0 bytes. The two must not be exchanged.
  QTest::newRow("missing file") << kOperators << "missing.opr" << QByteArray()
                                << cannotOpen + q("\nПричина: No such file or directory") << missingCaption << 42;
  // The name "start" is the folder made by init, so a path that exists but is no file is tested
  // without extra preparation.
  QTest::newRow("a folder") << kOperators << "start" << QByteArray() << cannotOpen + q("\nПричина: Is a directory")
                            << missingCaption << 42;
  QTest::newRow("file of 0 bytes") << kDepartments << "empty.otd" << QByteArray("") << endOfFile << endCaption << 0;
  QTest::newRow("short departments file")
      << kDepartments << "short.otd" << repeat(19, "Dep;\r\n") << endOfFile << endCaption << 19;
  // 3 + 1 + 16 lines match the 20 operators, yet the empty line counts as the end of the data.
  QTest::newRow("empty line in the middle")
      << kOperators << "gap.opr" << repeat(3, "1;A;1;\r\n") + "\r\n" + repeat(16, "1;A;1;\r\n") << endOfFile
      << endCaption << 3;
  const QString departmentsFields =
      q("В строке %1 файла больше полей, чем в таблице «Отделы» (1): это файл другой таблицы или в тексте есть "
        "\";\".\nТаблица не изменена.");
  QTest::newRow("register parameters on the departments page")
      << kDepartments << "register.pak" << QByteArray("1;0;0;10;0;0;0;0;3;0;\r\n") << departmentsFields.arg(1)
      << formatCaption << 0;
  QTest::newRow("a \";\" in a department's name")
      << kDepartments << "semicolon.otd" << repeat(6, "D;\r\n") + "Fish;Meat;\r\n" + repeat(13, "D;\r\n")
      << departmentsFields.arg(7) << formatCaption << 6;
  const QByteArray articleLine =
      "12;" + QByteArray::fromStdString(cp1251("Хлеб")) + ";3.50;100;1;2;0;0;1;4820000000001;\r\n";
  QTest::newRow("articles file on the operators page")
      << kOperators << "all.opr" << repeat(25, articleLine)
      << q("В строке 1 файла больше полей, чем в таблице «Операторы» (3): это файл другой таблицы или в тексте есть "
           "\";\".\nТаблица не изменена.")
      << formatCaption << 0;
  QTest::newRow("a line of 10 MB read in pieces of 199 bytes")
      << kDepartments << "long.otd" << QByteArray(10 * 1024 * 1024, 'x') + "\r\n"
      << q("Файл длиннее таблицы: записей в таблице «Отделы» — 20, а в файле есть строка 21.\nТаблица не изменена.")
      << formatCaption << 20;
  QTest::newRow("receipt parameters with a second line")
      << kReceipt << "two.pac" << repeat(2, "1;1;1;1;1;1;1;1;\r\n")
      << q("Файл длиннее таблицы: записей в таблице «Параметры чека» — 1, а в файле есть строка 2.\n"
           "Таблица не изменена.")
      << formatCaption << 0;
  // Three fields are too few for an article. The message ends with the first character of the
  // rejected line, here the 1 of the operator's number.
  QTest::newRow("operators file on the articles page")
      << kArticles << "cashiers.opr" << repeat(20, "1;" + QByteArray::fromStdString(cp1251("Анна")) + ";1;\r\n")
      << badLine + "1" << formatCaption << 0;
  // The first character is a Windows-1251 byte and must appear in the message as the letter Б.
  QTest::newRow("first character Cyrillic")
      << kOperators << "names.opr" << QByteArray::fromStdString(cp1251("Борис;\r\n")) << badLine + q("Б")
      << formatCaption << 0;
  // The line begins with the separator, so there is no first character to show and the message
  // ends after its blank.
  QTest::newRow("line beginning with a semicolon")
      << kOperators << "semicolon.opr" << repeat(5, "1;A;1;\r\n") + ";x\r\n" << badLine << formatCaption << 5;
  // The length 20 is needed because the bytes hold NULs. The first byte, 0x89, is the sign ‰ in
  // Windows-1251, which is what the message shows.
  QTest::newRow("binary file on the articles page")
      << kArticles << "picture.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20) << badLine + q("‰")
      << formatCaption << 0;
  // With 20 lines of one field the file would fit the table, so the encoding alone causes the
  // refusal. It is noticed before reading, hence the bar at 42.
  QTest::newRow("departments file in UTF-8")
      << kDepartments << "utf8.otd" << repeat(20, "Молоко 1;\r\n")
      << q("Файл записан в кодировке UTF-8, а файлы таблиц — в Windows-1251: его буквы были бы показаны и записаны "
           "в ЭККА другими буквами. Сохраните файл в кодировке Windows-1251 (или откройте его как CSV).")
      << formatCaption << 42;
  // An article needs ten fields, so the first piece, which has no separator, already ends the load
  // and the bar stays at 0.
  QTest::newRow("a line of 10 MB on the articles page")
      << kArticles << "long.art" << QByteArray(10 * 1024 * 1024, 'x') << badLine + "x" << formatCaption << 0;
}

void FileHandlersTest::failedOpenKeepsTheTable() {
  QFETCH(int, page);
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(QString, text);
  QFETCH(QString, caption);
  QFETCH(int, progress);
  // The file's presence follows from the content being null or not, as set up in the rows.
  const QString file = content.isNull() ? path(name) : write(name, content);
  fillWithOldTexts(page);
  const TableWorkspace& workspace = form_->workspace();
  const TableData before = workspace.table(page);
  form_->setProgressPosition(42);
  open(page, file);
  // One box means that the failure is reported once, and that no question about unsaved changes
  // came before it, since fillWithOldTexts marks the page as kept.
  QCOMPARE(dialogs_->shown.size(), size_t(1));
  const test::ShownBox& box = dialogs_->shown.front();
  QCOMPARE(box.text, text + q("\nФайл: ") + file);
  QCOMPARE(box.caption, caption);
  QCOMPARE(box.buttons, DialogButtons::Ok);
  QVERIFY2(workspace.table(page) == before, "a failed load changes nothing in the table");
  QCOMPARE(form_->Label5->text(), QString("   "));
  QCOMPARE(workspace.loadedFileLabel(page), std::string("   "));
  // The fetched column hides the method of the same name, so the method is called through this.
  QCOMPARE(this->progress(), progress);
  if (!content.isNull()) QCOMPARE(read(file), content);
}

void FileHandlersTest::failedSaveKeepsTheOldFile_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<std::string>("text");  // stored in record 1, field 1; empty: none
  QTest::addColumn<bool>("diskFull");
  QTest::addColumn<QString>("message");
  // The size limit makes the write fail part of the way through, with the system's text for a file
  // grown too large.
  QTest::newRow("write fails as on a full disk") << kArticles << std::string() << true
                                                 << q("Ошибка записи данных в файл\nПричина: File too large");
  // Written as it is, "12;34" would be read back as two fields, so the save is refused.
  QTest::newRow("a field holds a semicolon")
      << kOperators << std::string("12;34") << false
      << q("Ошибка записи данных в файл\nЗапись 1, поле 1: текст с \";\" или переводом строки не читается из файла.");
  // One byte more than the 198 that openLoadsByTheReadingRules reads back as one record.
  QTest::newRow("a line longer than the reader takes")
      << kDepartments << std::string(199, 'x') << false
      << q("Ошибка записи данных в файл\nЗапись 1: строка длиннее 198 байт не читается из файла.");
}

void FileHandlersTest::failedSaveKeepsTheOldFile() {
  QFETCH(int, page);
  QFETCH(std::string, text);
  QFETCH(bool, diskFull);
  QFETCH(QString, message);
  const QByteArray old = "old content\r\n";
  const QString file = write("old.file", old);
  TableWorkspace& workspace = form_->workspace();
  workspace.replaceTable(page, sampleTable(workspace, page));
  if (!text.empty()) workspace.setText(page, 1, 1, text);
  {
    // The limit lasts until the end of this block, so it is lifted before the results are
    // examined. 4096 bytes is far below 10000 records of ten fields.
    std::optional<FileSizeLimit> limit;
    if (diskFull) limit.emplace(4096);  // far less than the table
    dialogs_->answers.push_back(DialogAnswer::Yes);  // a file this page did not open: replace it
    save(page, file);
  }
  // Two boxes: the question about replacing the file, answered Yes, and then the error.
  QCOMPARE(dialogs_->shown.size(), size_t(2));
  QCOMPARE(dialogs_->shown.back().text, message + q("\nФайл: ") + file);
  QCOMPARE(dialogs_->shown.back().caption, q("Ошибка работы с файлом"));
  QCOMPARE(dialogs_->shown.back().buttons, DialogButtons::OkCancel);
  QCOMPARE(read(file), old);
  // No partly written file may be left beside the old one, and hidden names are listed to catch
  // that as well. The start folder does not appear, as the list holds files alone.
  QCOMPARE(QDir(path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"old.file"});
}

void FileHandlersTest::fileThatCannotBeCreated_data() {
  QTest::addColumn<QString>("file");
  QTest::newRow("folder that does not exist") << QString("no such folder/x.otd");
  QTest::newRow("name of a folder") << QString("start");
  // Even the superuser may create no file there.
  QTest::newRow("folder without write permission") << QString("/proc/x.otd");
}

void FileHandlersTest::fileThatCannotBeCreated() {
  QFETCH(QString, file);
  // An absolute name cannot go through path, which builds names inside the temporary folder.
  const QString target = QDir::isAbsolutePath(file) ? file : path(file);
  form_->setProgressPosition(42);
  save(kDepartments, target);
  // A single box: the error comes without a question about replacing, even for the existing folder
  // "start".
  QCOMPARE(dialogs_->shown.size(), size_t(1));
  // The system's reason is named between the two.
  QVERIFY(dialogs_->shown.front().text.startsWith(q("Ошибка открытия файла\nПричина: ")));
  QVERIFY(dialogs_->shown.front().text.endsWith(q("\nФайл: ") + target));
  QCOMPARE(dialogs_->shown.front().caption, q("Ошибка работы с файлом"));
  QCOMPARE(dialogs_->shown.front().buttons, DialogButtons::OkCancel);
  QCOMPARE(progress(), 42);
  // Asks for a file and not for mere existence, because the target "start" does exist as a folder.
  QVERIFY(!QFileInfo(target).isFile());
}

void FileHandlersTest::defaultExtension_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("saved");
  // The page's extension is added when the name has none. "shop.txt" keeps its own, and "shop.OTD"
  // is not given a second one.
  QTest::newRow("no extension") << kDepartments << "shop" << "shop.otd";
  QTest::newRow("parameter page") << kRegister << "shop" << "shop.pak";
  QTest::newRow("another extension") << kDepartments << "shop.txt" << "shop.txt";
  QTest::newRow("the extension in capitals") << kDepartments << "shop.OTD" << "shop.OTD";
  QTest::newRow("Cyrillic folder and name") << kDepartments << q("Магазин №1/отделы") << q("Магазин №1/отделы.otd");
}

void FileHandlersTest::defaultExtension() {
  QFETCH(int, page);
  QFETCH(QString, typed);
  QFETCH(QString, saved);
  // The save does not create folders, so the one in the Cyrillic row is made beforehand. For the
  // other rows this is the test's own folder, which already exists.
  QVERIFY(QDir(path("")).mkpath(QFileInfo(path(typed)).path()));
  TableWorkspace& workspace = form_->workspace();
  const TableData texts = sampleTable(workspace, page);
  workspace.replaceTable(page, texts);
  save(page, path(typed));
  QVERIFY(dialogs_->shown.empty());
  QVERIFY2(QFileInfo(path(saved)).isFile(), qPrintable(path(saved)));
  // When an extension was added, no second file may exist under the name as typed.
  QVERIFY(!QFileInfo(path(typed)).exists() || typed == saved);

  // The table is overwritten first, so that equal texts after the open can have come from the file
  // alone.
  fillWithOldTexts(page);
  open(page, path(saved));
  QVERIFY(dialogs_->shown.empty());
  QVERIFY(workspace.table(page) == texts);
  QCOMPARE(form_->Label5->text(), path(saved));
}

void FileHandlersTest::saveNameField() {
  const QString blocked = path("no such folder/a.otd");
  const QString good = path("a.otd");
  save(kDepartments, blocked);  // fails
  save(kDepartments, std::nullopt);
  save(kDepartments, good);  // succeeds
  save(kDepartments, std::nullopt);
  const auto& requests = dialogs_->fileRequests;
  QCOMPARE(requests.size(), size_t(4));
  // A request holds the name offered when the dialog opens, before the choice. Each entry
  // therefore shows the effect of the save before it, and the first one is empty.
  QCOMPARE(requests[0].fileName, QString());
  QCOMPARE(requests[1].fileName, blocked);  // offered again after the failure
  QCOMPARE(requests[2].fileName, blocked);  // a cancel keeps it
  QCOMPARE(requests[3].fileName, good);     // the page's own file now
  QCOMPARE(dialogs_->shown.size(), size_t(1));
}

void FileHandlersTest::currentDirectory() {
  // Kept outside the start folder, so that opening it has to move the current directory.
  const QString first = write("cashiers", repeat(20, "1;A;1;\r\n"));
  QVERIFY(QDir().mkpath(path("saved")));
  QVERIFY(QDir().mkpath(path("elsewhere")));
  const QString folder = path("");

  open(kOperators, first);
  // The folder of the chosen file becomes the current directory; the path is cleaned so that both
  // sides have the same form.
  QCOMPARE(QDir::currentPath(), QDir::cleanPath(folder));
  save(kOperators, path("saved/cashiers"));
  QCOMPARE(QDir::currentPath(), path("saved"));
  // A completed dialog moves the directory even when the file then fails to open.
  open(kOperators, path("elsewhere/missing.opr"));
  QCOMPARE(QDir::currentPath(), path("elsewhere"));
  // A name without a folder is taken in the current one.
  save(kOperators, QString("relative"));
  // Two rules at work: the name is completed with the directory left by the failed open, and with
  // the page's extension.
  QVERIFY(QFileInfo(path("elsewhere/relative.opr")).isFile());
  // A folder that does not exist leaves the directory where it was.
  open(kOperators, path("nowhere/x.opr"));
  QCOMPARE(QDir::currentPath(), path("elsewhere"));
  save(kOperators, std::nullopt);

  // The six dialogs in order: open 0, save 1, open 2, save 3, open 4 and the cancelled save 5. A
  // step added above shifts these numbers.
  const auto& requests = dialogs_->fileRequests;
  QCOMPARE(requests.size(), size_t(6));
  // The open dialog offers the name chosen last and has no start folder; the
  // save dialog starts in the current directory.
  QCOMPARE(requests[0].fileName, QString());
  QCOMPARE(requests[1].startFolder, QDir::cleanPath(folder));
  QCOMPARE(requests[2].fileName, first);
  QCOMPARE(requests[2].startFolder, QString());
  QCOMPARE(requests[3].startFolder, path("elsewhere"));
  QCOMPARE(requests[4].fileName, path("elsewhere/missing.opr"));
  QCOMPARE(requests[5].startFolder, path("elsewhere"));
  QCOMPARE(dialogs_->shown.size(), size_t(2));  // the two missing files
}

QTEST_MAIN(FileHandlersTest)
#include "FileHandlersTest.moc"

// Each page shows the file it was last opened from or saved to.
void FileHandlersTest::fileLabelOfEachPage() {
  const QString operators = path("kassa.opr");
  const QString departments = path("shop.otd");
  // Each save ties a file to its page, so that two pages have different files before the labels
  // are compared.
  save(kOperators, operators);
  fillWithOldTexts(kDepartments);
  save(kDepartments, departments);
  open(kOperators, operators);
  QCOMPARE(form_->Label5->text(), operators);
  form_->PageControl1->setCurrentIndex(kArticles);
  // No file was opened or saved on the articles page, so it must show the blanks and not the file
  // of the page left.
  QCOMPARE(form_->Label5->text(), QString("   "));
  form_->PageControl1->setCurrentIndex(kDepartments);
  QCOMPARE(form_->Label5->text(), departments);
  open(kDepartments, path("missing.otd"));
  QCOMPARE(form_->Label5->text(), departments);  // a failed open keeps the label
}
