// The transfers through the main window against the simulated register: the
// handlers drive the engine, the controls and boxes are the window's own, the
// dialogs are scripted.

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "codec/RecordEncoding.h"
#include "tests/ui_transfer/TransferWindow.h"
#include "transfer/TransferMessages.h"
#include "ui/GridEditor.h"
#include "ui/ParameterPage.h"
#include "workspace/Cp1251.h"

namespace ks::test {

namespace {

constexpr int kArticles = 0, kOperators = 1, kPayments = 2, kDepartments = 3, kReceipt = 6, kService = 7;
const QString kCaption = QStringLiteral("KS740Cfg");

QString q(const char* utf8) { return QString::fromUtf8(utf8); }
QString q(const std::string& utf8) { return QString::fromStdString(utf8); }

QStringList counts(int first, int last) {
  QStringList list;
  for (int n = first; n <= last; ++n) list.append(QStringLiteral("%1").arg(n, 5, 10, QChar('0')));
  return list;
}

// Idle after a transfer, connected: everything enabled but Stop.
const ControlState kIdle{false, true, true, true, true, true, true, true, true, true, QString(), 0};

int writeRequests(const Trace& trace) {
  const Bytes bytes = sentBytes(trace);
  int count = 0;
  // A request frame starts with LF and the letter of the request.
  for (size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0x0A && bytes[i + 1] == 'W') ++count;
  return count;
}

void writeOperatorsRow(TForm1& form, int row) {
  form.workspace().setText(kOperators, row, 1, std::to_string(row + 30));
  form.workspace().setText(kOperators, row, 2, cp1251("Касир ") + std::to_string(row));
  form.workspace().setText(kOperators, row, 3, "1");
}

}  // namespace

class TransferWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void gridPageReadAndWrite();
  void parameterPageReadAndWrite();
  void codingIntervalMapsRowsToDeviceRecords_data();
  void codingIntervalMapsRowsToDeviceRecords();
  void refusalsLeaveEverythingAsItWas_data();
  void refusalsLeaveEverythingAsItWas();
  void controlsDuringAReadActBetweenRecords_data();
  void controlsDuringAReadActBetweenRecords();
  void stopEndsAWriteAfterTheCurrentRecord();
  void aPulledAdapterEndsTheReadAndTheConnection();
  void clearWritesTheDefaultRecords_data();
  void clearWritesTheDefaultRecords();
  void clearStaysOnItsPageWhenThePageIsSwitched();
  void notConnectedLeavesTheWindowOpen();
  void everyRowThatCannotBeWrittenIsListed();
  void readClearsThePagesUndoHistory();
  void aRefusedCellStartsNoWrite();
};

// The rows now hold what the register holds: earlier edits of the page
// cannot be undone over them; other pages keep their history.
void TransferWindowTest::readClearsThePagesUndoHistory() {
  TransferWindow w;
  TForm1& form = *w.form;
  for (int page : {kOperators, kDepartments}) {
    TableGridModel& model = form.grid(page)->gridModel();
    QVERIFY(model.setData(model.index(0, 0), q("7"), Qt::EditRole));
  }
  form.PageControl1->setCurrentIndex(kOperators);
  w.dialogs->answers = {DialogAnswer::Discard};  // "Сохранить изменения?" before the read
  form.Button9->click();
  QCOMPARE(w.dialogs->texts().last(), q(messages::kDone));
  QCOMPARE(form.gridEditor().history(kOperators).count(), 0);
  QCOMPARE(form.gridEditor().history(kDepartments).count(), 1);
}

// Записать clicked while a refused cell's editor is open again: the click
// commits the editor, the refusal is said once and the editor comes back;
// nothing is asked or sent.
void TransferWindowTest::aRefusedCellStartsNoWrite() {
  TransferWindow w;
  TForm1& form = *w.form;
  form.show();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  form.PageControl1->setCurrentIndex(kDepartments);
  StringGrid* departments = form.grid(kDepartments);
  departments->setFocus();
  departments->setCurrentIndex(departments->model()->index(1, 0));
  QTest::keyClick(departments, Qt::Key_F2);
  QTRY_VERIFY(qobject_cast<QLineEdit*>(qApp->focusWidget()));
  qobject_cast<QLineEdit*>(qApp->focusWidget())->setText(q("Чай;x"));
  QTest::mouseClick(form.Button4, Qt::LeftButton);
  QTRY_VERIFY(qobject_cast<QLineEdit*>(qApp->focusWidget()));
  QCOMPARE(qobject_cast<QLineEdit*>(qApp->focusWidget())->text(), q("Чай;x"));
  QCOMPARE(w.dialogs->texts(),
           QStringList{q("Знак «;» в тексте недопустим: он разделяет поля записи. Прежний текст оставлен.")});
  w.sim.sync();
  QVERIFY(sentBytes(w.sim.trace()).empty());
}

// Three bad rows: one list before anything is asked or sent; a double-click
// on an entry shows its page and selects its cell.
void TransferWindowTest::everyRowThatCannotBeWrittenIsListed() {
  TransferWindow w;
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kArticles);
  form.workspace().setText(kArticles, 3, 3, "abc");
  form.workspace().setText(kArticles, 70, 4, "1.2.3");
  form.workspace().setText(kArticles, 9000, 2, "a;b");
  form.Button4->click();
  w.sim.sync();
  QVERIFY(sentBytes(w.sim.trace()).empty());
  QVERIFY(w.dialogs->texts().isEmpty());
  QCOMPARE(w.dialogs->problemEntries,
           (QStringList{q("Строка 3, столбец «Цена»: «abc» не число."),
                        q("Строка 70, столбец «Количество»: «1.2.3» не число."),
                        q("Строка 9000, столбец «Название»: «a;b» содержит знак «;», его нельзя передать в ЭККА.")}));
  QVERIFY(w.dialogs->problemText.startsWith(q("Эти строки нельзя записать в ЭККА: 3.")));

  form.PageControl1->setCurrentIndex(kOperators);
  w.dialogs->chooseProblem(1);
  QCOMPARE(form.PageControl1->currentIndex(), kArticles);
  const QModelIndex current = form.StringGrid1->currentIndex();
  QCOMPARE(current.row() + 1, 70);
  QCOMPARE(current.column() + 1, 4);
}

void TransferWindowTest::gridPageReadAndWrite() {
  TransferWindow w;
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kOperators);
  std::optional<ControlState> during, atEndBox;
  w.atCount("00002", [&] { during = w.controls(kOperators); });
  // The end box comes before any control goes back to idle.
  w.dialogs->onShow = [&](ShownKind) { atEndBox = w.controls(kOperators); };

  form.Button9->click();
  w.dialogs->onShow = nullptr;
  QCOMPARE(w.dialogs->texts(), QStringList{q(messages::kDone)});
  QCOMPARE(w.dialogs->shown.at(0).caption, kCaption);
  QCOMPARE(w.counter, counts(1, 20));
  QCOMPARE(form.workspace().text(kOperators, 20, 2), cp1251("Оператор20"));
  QVERIFY(during);
  QCOMPARE(*during, (ControlState{true, false, false, false, false, false, true, true, false, false, "00002", 2}));
  QVERIFY(atEndBox);
  QCOMPARE(*atEndBox, (ControlState{true, false, false, false, false, false, true, true, false, false, "00020", 19}));
  QCOMPARE(w.controls(kOperators), kIdle);
  QCOMPARE(form.ProgressBar1->maximum(), 19);

  for (int row = 1; row <= 20; ++row) writeOperatorsRow(form, row);
  w.dialogs->answers = {DialogAnswer::Yes};
  w.counter.clear();
  form.Button4->click();
  QCOMPARE(w.dialogs->shown.at(1).text, q("Таблица \"Операторы\"  в ЭККА будет перезаписана. Продолжить ?\n"
                                          "Будет записано записей: 20."));
  QCOMPARE(w.dialogs->shown.at(1).icon, DialogIcon::Warning);
  QCOMPARE(w.dialogs->shown.at(2).text, q(messages::kDone));
  QCOMPARE(w.counter, counts(1, 20));
  QCOMPARE(w.controls(kOperators), kIdle);
  const auto stored = w.sim.storedRecords(3);
  for (int row : {1, 20})
    QCOMPARE(stored.at(row), gridRecordText(kOperators, form.workspace().record(kOperators, row)).text);
}

void TransferWindowTest::parameterPageReadAndWrite() {
  TransferWindow w;
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kReceipt);
  const ControlState before = w.controls(kReceipt);
  form.Button9->click();
  QCOMPARE(w.dialogs->texts(), QStringList{q(messages::kParameterPageDone)});
  QCOMPARE(w.dialogs->shown.at(0).caption, QString());
  QVERIFY(!form.parameterPage(kReceipt)->box(1)->text().isEmpty());
  QCOMPARE(w.controls(kReceipt), before);

  form.PageControl1->setCurrentIndex(kService);
  for (int box = 1; box <= 10; ++box) form.workspace().setText(kService, 1, box, " 0 ");
  form.Button4->click();
  QCOMPARE(w.dialogs->texts().size(), 2);  // no confirmation on a parameter page
  QCOMPARE(w.dialogs->shown.at(1).text, q(messages::kParameterPageDone));
  std::string expected;
  for (int box = 1; box <= 10; ++box) expected += "0;";
  QCOMPARE(w.sim.storedRecords(8).at(1), expected + ";");
}

void TransferWindowTest::codingIntervalMapsRowsToDeviceRecords_data() {
  QTest::addColumn<bool>("write");
  QTest::newRow("read") << false;
  QTest::newRow("write") << true;
}

// Rows 5 to 7 pair with device records 100 to 102; Edit1 counts the device
// records; the grid's top row follows the row just done five rows below.
void TransferWindowTest::codingIntervalMapsRowsToDeviceRecords() {
  QFETCH(bool, write);
  TransferWindow w;
  TForm1& form = *w.form;
  const std::string stored = cp1251("77;Кава;4.50;0.000;1;2;1;0;0;4820000000001;");
  for (int record = 99; record <= 103; ++record) EcrWriteRecord(1, 0, record, stored.c_str(), 0);
  for (int row = 4; row <= 8; ++row) form.workspace().setText(kArticles, row, 2, "row " + std::to_string(row));
  form.workspace().markUnchanged(kArticles);  // as if opened from a file: the read asks nothing
  form.CheckBox1->setChecked(true);
  form.Edit2->setText("5");
  form.Edit3->setText("7");
  form.Edit4->setText("100");
  QList<int> topRows;
  // Taken where the window handles its messages next, after the record's step.
  connect(form.Edit1, &QLineEdit::textChanged, &form, [&](const QString& text) {
    if (!text.isEmpty()) QMetaObject::invokeMethod(&form, [&] { topRows.append(form.topRow(kArticles)); }, Qt::QueuedConnection);
  });
  w.dialogs->answers = {DialogAnswer::Yes};
  (write ? form.Button4 : form.Button9)->click();

  QCOMPARE(w.counter, counts(100, 102));
  QCOMPARE(topRows, (QList<int>{1, 1, 2}));
  QCOMPARE(form.topRow(kArticles), 1);
  QCOMPARE(w.dialogs->shown.back().text, q(messages::kDone));
  const auto records = w.sim.storedRecords(0);
  if (write) {
    QCOMPARE(records.at(99), stored);
    QVERIFY(records.at(100).find("row 5") != std::string::npos);
    QVERIFY(records.at(102).find("row 7") != std::string::npos);
    QCOMPARE(records.at(103), stored);
  } else {
    QCOMPARE(form.workspace().text(kArticles, 4, 2), "row 4");
    QCOMPARE(form.workspace().text(kArticles, 5, 2), cp1251("Кава"));
    QCOMPARE(form.workspace().text(kArticles, 7, 10), "4820000000001");
    QCOMPARE(form.workspace().text(kArticles, 8, 2), "row 8");
  }
}

void TransferWindowTest::refusalsLeaveEverythingAsItWas_data() {
  QTest::addColumn<bool>("write");
  QTest::addColumn<QStringList>("interval");  // Edit2, Edit3, Edit4; empty: interval off
  QTest::addColumn<QString>("price");         // articles row 3, column "Цена"
  QTest::addColumn<bool>("confirm");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("problem");  // the entry of the list of rows that cannot be written
  const QString bounds = q(messages::kBadBounds);
  const struct {
    const char* from;
    const char* to;
    const char* device;
  } badBounds[] = {{"1", "3", "9999"}, {"0", "5", "1"}, {"10001", "5", "1"}, {"10", "5", "1"}};
  for (bool write : {false, true}) {
    const char* op = write ? "write" : "read";
    for (const auto& b : badBounds)
      QTest::addRow("%s %s..%s at %s", op, b.from, b.to, b.device)
          << write << QStringList{b.from, b.to, b.device} << QString() << true << bounds << QString();
    QTest::addRow("%s, not a whole number", op)
        << write << QStringList{"1", "5x", "1"} << QString() << true
        << q(messages::notWholeNumber({CodingIntervalError::Kind::NotWholeNumber, "Конец", "5x"})) << QString();
  }
  QTest::newRow("write declined") << true << QStringList{} << QString() << false << QString() << QString();
  // Listed before the confirmation is asked.
  QTest::newRow("write, a price that is not a number")
      << true << QStringList{} << q("12,5 грн") << true << QString()
      << q("Строка 3, столбец «Цена»: «12,5 грн» не число.");
  QTest::newRow("write, a price that is not a number in the interval")
      << true << QStringList{"2", "4", "1"} << q("abc") << true << QString()
      << q("Строка 3, столбец «Цена»: «abc» не число.");
}

// A refused interval, a declined confirmation or a row that cannot be
// encoded: one message, nothing on the line, no control touched.
void TransferWindowTest::refusalsLeaveEverythingAsItWas() {
  QFETCH(bool, write);
  QFETCH(QStringList, interval);
  QFETCH(QString, price);
  QFETCH(bool, confirm);
  QFETCH(QString, message);
  QFETCH(QString, problem);
  TransferWindow w;
  TForm1& form = *w.form;
  if (!interval.isEmpty()) {
    form.CheckBox1->setChecked(true);
    form.Edit2->setText(interval[0]);
    form.Edit3->setText(interval[1]);
    form.Edit4->setText(interval[2]);
  }
  if (!price.isEmpty()) form.workspace().setText(kArticles, 3, 3, *toCp1251(price));
  const ControlState before = w.controls(kArticles);
  w.dialogs->answers = {confirm ? DialogAnswer::Yes : DialogAnswer::No};

  (write ? form.Button4 : form.Button9)->click();
  w.sim.sync();
  QStringList expected;
  // A refused interval leaves no rows to count.
  if (write && problem.isEmpty())
    expected.append(q(messages::overwriteConfirmation(kArticles)) +
                    (interval.isEmpty() ? q("\nБудет записано записей: 10000.") : QString()));
  if (!message.isEmpty()) expected.append(message);
  QCOMPARE(w.dialogs->texts(), expected);
  QCOMPARE(w.dialogs->problemEntries, problem.isEmpty() ? QStringList() : QStringList{problem});
  QCOMPARE(w.controls(kArticles), before);
  QVERIFY(sentBytes(w.sim.trace()).empty());
  QCOMPARE(form.progressCount, 0);
}

void TransferWindowTest::controlsDuringAReadActBetweenRecords_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("rowsRead");
  QTest::addColumn<QString>("end");
  QTest::newRow("Stop") << "Button6" << 3 << q(messages::kAborted);
  QTest::newRow("About") << "Button10" << 20 << q(messages::kDone);
  // Close and Disconnect end the read as Stop does, then act: a hidden window
  // must not read on for minutes, and a closed port must not fail each
  // remaining record in the error dialog.
  QTest::newRow("Close") << "Button1" << 3 << q(messages::kAborted);
  QTest::newRow("Disconnect") << "Button5" << 3 << q(messages::kAborted);
}

// A click during record 3 of 20 runs its handler before record 4.
void TransferWindowTest::controlsDuringAReadActBetweenRecords() {
  QFETCH(QString, button);
  QFETCH(int, rowsRead);
  QFETCH(QString, end);
  TransferWindow w;
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kOperators);
  for (int row = 1; row <= 20; ++row) form.workspace().setText(kOperators, row, 2, "old");
  form.workspace().markUnchanged(kOperators);  // as if opened from a file: neither read nor Close asks
  w.dialogs->errorChoices = {ErrorDialogChoice::Abort};
  auto* target = form.findChild<QPushButton*>(button);
  QVERIFY(target);
  w.atCount("00003", [target] { target->click(); });
  w.sim.clearTrace();

  form.Button9->click();
  QCOMPARE(w.dialogs->texts().back(), end);
  QCOMPARE(form.workspace().text(kOperators, rowsRead, 2), cp1251("Оператор") + std::to_string(rowsRead));
  if (rowsRead < 20) QCOMPARE(form.workspace().text(kOperators, rowsRead + 1, 2), "old");
  if (button == "Button6") {
    // Stop releases the register at once (18 bytes), between records 3 and 4.
    w.sim.sync();
    const Bytes sent = sentBytes(w.sim.trace());
    const Bytes release = join({fill(8), {0x13, 0x13}, fill(8)});
    QVERIFY(std::search(sent.begin(), sent.end(), release.begin(), release.end()) != sent.end());
  }
  if (button == "Button10") QCOMPARE(w.dialogs->aboutWindows, 1);
  if (button == "Button1") QVERIFY(!form.isVisible());
  if (button == "Button5") {
    // Disconnected after the run: the port released and closed, the panel
    // red and free, and read, write and clear off with no register.
    QCOMPARE(w.dialogs->errorDialogs, 0);
    QCOMPARE(form.ecrNumber, -1);
    QCOMPARE(form.Label3->text(), QString("Не подключена"));
    QCOMPARE(form.Button5->text(), QString("Подключить"));
    QVERIFY(form.ComboBox1->isEnabled());
    QVERIFY(!form.Button9->isEnabled() && !form.Button4->isEnabled() && !form.Button8->isEnabled());
    QCOMPARE(EcrClosePort(1), -1);
    QVERIFY(form.isVisible());
  }
}

// The adapter goes after record 4: the dialog comes at once and says why;
// the port cannot be opened again after Skip, so the read ends with one
// message and the panel shows the connection as over, the reason in its hint.
void TransferWindowTest::aPulledAdapterEndsTheReadAndTheConnection() {
  TransferWindow w({"--hangup-after", "4"});
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kOperators);
  w.dialogs->errorChoices = {ErrorDialogChoice::Skip};
  form.Button9->click();

  QCOMPARE(w.dialogs->errorCauses, std::vector<QString>{"Запись 5: порт недоступен (устройство отключено)."});
  QVERIFY(w.dialogs->texts().back().startsWith("Операция прервана: связь с ЭККА потеряна на записи 5."));
  QVERIFY(w.dialogs->texts().back().contains(QString::fromStdString(w.sim.linkPath())));
  QCOMPARE(form.Label3->text(), QString("Не подключена"));
  QVERIFY(form.Label3->toolTip().contains(QString::fromStdString(w.sim.linkPath())));
  QCOMPARE(form.Button5->text(), QString("Подключить"));
  QVERIFY(form.ComboBox1->isEnabled());
  QVERIFY(!form.Button9->isEnabled() && !form.Button4->isEnabled() && !form.Button8->isEnabled());
  QVERIFY(form.Button2->isEnabled() && form.PageControl1->isEnabled());
  QCOMPARE(form.ecrNumber, -1);
}

void TransferWindowTest::stopEndsAWriteAfterTheCurrentRecord() {
  TransferWindow w;
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kOperators);
  for (int row = 1; row <= 20; ++row) writeOperatorsRow(form, row);
  w.dialogs->answers = {DialogAnswer::Yes};
  w.atCount("00003", [&form] { form.Button6->click(); });
  form.Button4->click();
  QCOMPARE(w.dialogs->texts().back(), q(messages::kAborted));
  const auto stored = w.sim.storedRecords(3);
  QCOMPARE(stored.at(3), gridRecordText(kOperators, form.workspace().record(kOperators, 3)).text);
  QCOMPARE(stored.at(4), cp1251("4;Оператор4;0;"));
  QCOMPARE(w.controls(kOperators), kIdle);
}

void TransferWindowTest::clearWritesTheDefaultRecords_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("table");
  QTest::addColumn<QStringList>("records");  // the register's records afterwards, from 1
  QStringList departments;
  for (int n = 1; n <= 20; ++n) departments.append(q("Відділ ") + QString::number(n) + ";");
  QTest::newRow("departments") << kDepartments << 10 << departments;
  QTest::newRow("payment types") << kPayments << 9
                                 << QStringList{q("1;1;Готівка;1;0;"), q("1;1;Чек;0;0;"), q("1;1;Кредит;0;0;"),
                                                q("1;1;Картка;0;0;"), q("1;1;Переказ;0;0;")};
}

void TransferWindowTest::clearWritesTheDefaultRecords() {
  QFETCH(int, page);
  QFETCH(int, table);
  QFETCH(QStringList, records);
  TransferWindow w;
  TForm1& form = *w.form;
  for (int record = 1; record <= records.size(); ++record) EcrWriteRecord(1, table, record, "x;", 0);
  w.sim.sync();
  w.sim.clearTrace();
  form.workspace().setText(page, 1, 1, "grid text");
  form.PageControl1->setCurrentIndex(page);
  int fullest = 0;
  connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int value) { fullest = std::max(fullest, value); });
  w.dialogs->answers = {DialogAnswer::Yes};

  form.Button8->click();
  QCOMPARE(w.dialogs->texts(), (QStringList{q(messages::clearConfirmation(page)), q(messages::kDone)}));
  QCOMPARE(w.dialogs->shown.at(0).buttons, DialogButtons::NoYes);  // Нет is the default
  QCOMPARE(w.counter, counts(1, int(records.size())));
  // The clear's bar runs to the last record (not last - first as a read's),
  // and ends full.
  QCOMPARE(form.ProgressBar1->maximum(), int(records.size()));
  QCOMPARE(fullest, form.ProgressBar1->maximum());
  w.sim.sync();
  QCOMPARE(writeRequests(w.sim.trace()), int(records.size()));
  const auto stored = w.sim.storedRecords(table);
  for (int record = 1; record <= records.size(); ++record)
    QCOMPARE(fromCp1251(stored.at(record)), records[record - 1]);
  QCOMPARE(form.workspace().text(page, 1, 1), "grid text");
  QCOMPARE(w.controls(page), kIdle);
}

// The articles clear keeps to the articles table when another page is chosen
// during it; record 21 and later get the empty article. Stopped after 21.
void TransferWindowTest::clearStaysOnItsPageWhenThePageIsSwitched() {
  TransferWindow w;
  TForm1& form = *w.form;
  for (int record : {20, 21, 22}) EcrWriteRecord(1, 0, record, "5;x;1.00;1.000;1;1;1;1;0;0;", 0);
  EcrWriteRecord(1, 10, 1, "x;", 0);
  w.atCount("00005", [&form] { form.PageControl1->setCurrentIndex(kDepartments); });
  w.atCount("00021", [&form] { form.Button6->click(); });
  w.dialogs->answers = {DialogAnswer::Yes};

  form.Button8->click();
  QCOMPARE(w.dialogs->texts().back(), q(messages::kAborted));
  QCOMPARE(form.PageControl1->currentIndex(), kDepartments);
  const auto articles = w.sim.storedRecords(0);
  QCOMPARE(articles.at(20), cp1251("20;Товар20;0.00;0.000;1;1;1;1;0;0;"));
  QCOMPARE(articles.at(21), "0; ;0.00;0.000;1;1;1;1;0;0;");
  QCOMPARE(articles.at(22), "5;x;1.00;1.000;1;1;1;1;0;0;");
  QCOMPARE(w.sim.storedRecords(10).at(1), "x;");
  QCOMPARE(w.controls(kArticles), kIdle);
}

// With no register, each transfer button says so and returns: the window, and
// every unsaved edit in it, stays.
void TransferWindowTest::notConnectedLeavesTheWindowOpen() {
  TransferWindow w({}, false);
  TForm1& form = *w.form;
  form.workspace().setText(kOperators, 1, 2, "unsaved");
  for (auto handler : {&TForm1::Button9Click, &TForm1::Button4Click, &TForm1::Button8Click}) {
    w.dialogs->shown.clear();
    (form.*handler)();
    QCOMPARE(w.dialogs->texts(), QStringList{q(messages::kNotConnected)});
    QVERIFY(form.isVisible());
  }
  QCOMPARE(form.workspace().text(kOperators, 1, 2), "unsaved");
}

}  // namespace ks::test

QTEST_MAIN(ks::test::TransferWindowTest)
#include "TransferWindowTest.moc"
