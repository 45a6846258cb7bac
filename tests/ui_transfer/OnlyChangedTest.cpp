// "Только изменённые записи" in the window: a write sends only the rows that
// differ from what the register was last read or written to hold, as
// remembered on disk for ks740ctl and the window alike, and the journal
// notes each transfer.

#include <QCheckBox>
#include <QTest>

#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/ui_transfer/TransferWindow.h"
#include "transfer/TransferMessages.h"
#include "workspace/Cp1251.h"

namespace ks::test {
namespace {

constexpr int kOperators = 1, kRegister = 5;

// The device records of the operators table (3) that the tool wrote.
QList<int> operatorWrites(const Trace& trace) {
  const Bytes bytes = sentBytes(trace);
  const std::string text(bytes.begin(), bytes.end());
  QList<int> records;
  for (size_t at = text.find("\nW3;"); at != std::string::npos; at = text.find("\nW3;", at + 1))
    records.append(std::stoi(text.substr(at + 4)));
  return records;
}

// Write, answering the confirmation with Yes.
void write(TransferWindow& w) {
  w.dialogs->answers.push_back(DialogAnswer::Yes);
  w.form->Button4->click();
}

QString endMessage(int sent, int unchanged, int notRead = 0) {
  return QString::fromUtf8(messages::kDone) + "\n" +
         QString::fromStdString(messages::changedRecordsSent(sent, unchanged, notRead));
}

}  // namespace

class OnlyChangedTest : public QObject {
  Q_OBJECT

 private slots:
  void sendsOnlyRowsThatDifferFromTheCopy();
  void anotherRegisterNumberStartsWithoutACopy();
  void theCopySurvivesARestartAndIsSharedWithTheCommandLine();
  void theBoxIsForGridPagesOnly();
  void aStoppedReadSendsOnlyTheEdits();
  void afterARestartOnlyWhatThisRunGaveIsSent();
};

void OnlyChangedTest::sendsOnlyRowsThatDifferFromTheCopy() {
  TransferWindow w;
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kOperators);
  form.OnlyChangedBox->setChecked(true);

  // Nothing read yet and nothing edited: nothing is known of any row, and
  // nothing goes.
  write(w);
  QCOMPARE(w.dialogs->texts().last(), endMessage(0, 0, 20));
  w.sim.sync();
  QVERIFY(operatorWrites(w.sim.trace()).isEmpty());

  // After a read, only what was edited since goes. (Names that fit their
  // field: a fresh register's are a character longer, and would all count
  // as changed.)
  for (int record = 1; record <= 20; ++record) EcrWriteRecord(1, 3, record, "7;Op;0;", 0);
  form.Button9->click();
  form.workspace().setText(kOperators, 4, 2, cp1251("Касир"));
  form.workspace().setText(kOperators, 17, 1, "77");
  form.workspace().setText(kOperators, 17, 2, cp1251("Адмін"));
  form.workspace().setText(kOperators, 9, 3, form.workspace().text(kOperators, 9, 3));  // the same text again
  w.sim.clearTrace();
  write(w);
  QCOMPARE(w.dialogs->texts().last(), endMessage(2, 18));
  w.sim.sync();
  QCOMPARE(operatorWrites(w.sim.trace()), (QList<int>{4, 17}));

  w.sim.clearTrace();
  write(w);
  QCOMPARE(w.dialogs->texts().last(), endMessage(0, 20));
  w.sim.sync();
  QVERIFY(operatorWrites(w.sim.trace()).isEmpty());

  // Without the box, the whole table as ever, with the designed message.
  form.OnlyChangedBox->setChecked(false);
  w.sim.clearTrace();
  write(w);
  QCOMPARE(w.dialogs->texts().last(), QString::fromUtf8(messages::kDone));
  w.sim.sync();
  QCOMPARE(operatorWrites(w.sim.trace()).size(), 20);

  const QStringList journal = w.journalLines();
  QCOMPARE(journal.size(), 5);
  QVERIFY2(journal[0].contains(" ks740cfg port=" + QString::fromStdString(w.sim.linkPath()) +
                               " ecr=1 op=write table=operators range=all only-changed=yes outcome=completed "
                               "sent=0 unchanged=0 failed=0 failed-records=- files=-"),
           qPrintable(journal[0]));
  QVERIFY2(journal[1].contains(" op=read table=operators ") && journal[1].contains(" read=20 "), qPrintable(journal[1]));
  QVERIFY2(journal[2].contains(" only-changed=yes outcome=completed sent=2 unchanged=18 "), qPrintable(journal[2]));
  QVERIFY2(journal[4].contains(" only-changed=no outcome=completed sent=20 unchanged=0 "), qPrintable(journal[4]));
}

// The copy belongs to one register number on one port device.
void OnlyChangedTest::anotherRegisterNumberStartsWithoutACopy() {
  TransferWindow w({"--ecr", "1,2"});
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kOperators);
  form.OnlyChangedBox->setChecked(true);
  // Names that fit their field, as above.
  for (int record = 1; record <= 20; ++record) EcrWriteRecord(1, 3, record, "7;Op;0;", 0);
  form.Button9->click();

  form.Button5Click();  // disconnect
  form.ComboBox3->setCurrentText("2");
  form.Button5Click();
  QCOMPARE(form.ecrNumber, 2);
  w.sim.sync();
  w.sim.clearTrace();
  write(w);
  QCOMPARE(w.dialogs->texts().last(), endMessage(0, 0, 20));
  w.sim.sync();
  QVERIFY(operatorWrites(w.sim.trace()).isEmpty());

  // Back to register 1: what was read from it is remembered.
  form.Button5Click();
  form.ComboBox3->setCurrentText("1");
  form.Button5Click();
  w.sim.sync();
  w.sim.clearTrace();
  write(w);
  QCOMPARE(w.dialogs->texts().last(), endMessage(0, 20));
  w.sim.sync();
  QVERIFY(operatorWrites(w.sim.trace()).isEmpty());
}

// Read in one window, closed; in a new one, one edit, and only that row goes.
// ks740ctl knows what the window wrote, and the window what a clear did.
void OnlyChangedTest::theCopySurvivesARestartAndIsSharedWithTheCommandLine() {
  TestFolder folder;
  TransferWindow w({}, false);
  // The state folder ks740ctl gets from runCtl.
  qputenv("XDG_STATE_HOME", QByteArray::fromStdString(folder / "state-home"));
  w.connectPanel();
  for (int record = 1; record <= 20; ++record) EcrWriteRecord(1, 3, record, "7;Op;0;", 0);
  w.form->PageControl1->setCurrentIndex(kOperators);
  w.form->Button9->click();

  w.reopen();
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kOperators);
  form.OnlyChangedBox->setChecked(true);
  // The page as its file would give it, one row edited.
  for (int record = 1; record <= 20; ++record) {
    form.workspace().setText(kOperators, record, 1, "7");
    form.workspace().setText(kOperators, record, 2, "Op");
    form.workspace().setText(kOperators, record, 3, "0");
  }
  form.workspace().setText(kOperators, 4, 2, cp1251("Касир"));
  write(w);
  QCOMPARE(w.dialogs->texts().last(), endMessage(1, 19));
  w.sim.sync();
  QCOMPARE(operatorWrites(w.sim.trace()), (QList<int>{4}));

  // The register's own records as a file: ks740ctl remembers all of them.
  form.Button5Click();  // disconnect: the port is free for ks740ctl
  writeFile(folder / "o.opr", fileOfRecords(w.sim.storedRecords(3), 1, 20));
  w.sim.clearTrace();
  const std::vector<std::string> changedWrite = {"--port", w.sim.linkPath(), "--changed", "write", "operators",
                                                 "o.opr"};
  CtlResult ctl = runCtl(folder, changedWrite);
  QVERIFY2(ctl.exitCode == 0, ctl.err.c_str());
  w.sim.sync();
  QVERIFY2(operatorWrites(w.sim.trace()).isEmpty(), ctl.err.c_str());

  // A clear in the window forgets the table: ks740ctl sends every record.
  form.Button5Click();
  w.dialogs->answers.push_back(DialogAnswer::Yes);
  form.Button8->click();
  form.Button5Click();
  w.sim.clearTrace();
  ctl = runCtl(folder, changedWrite);
  QVERIFY2(ctl.exitCode == 0, ctl.err.c_str());
  w.sim.sync();
  QCOMPARE(operatorWrites(w.sim.trace()).size(), 20);
}

void OnlyChangedTest::theBoxIsForGridPagesOnly() {
  TransferWindow w;
  TForm1& form = *w.form;
  form.OnlyChangedBox->setChecked(true);
  form.PageControl1->setCurrentIndex(kRegister);
  QVERIFY(!form.OnlyChangedBox->isEnabled());
  QVERIFY(!form.onlyChangedRecords());
  form.PageControl1->setCurrentIndex(kOperators);
  QVERIFY(form.OnlyChangedBox->isEnabled());
  QVERIFY(form.onlyChangedRecords());
}

// Read stopped after record 20, one edit, "only changed": the edit goes, and
// none of the rows never read goes over the register's articles.
void OnlyChangedTest::aStoppedReadSendsOnlyTheEdits() {
  TransferWindow w;
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(0);
  w.atCount("00020", [&form] { form.Button6->click(); });
  form.Button9->click();
  QCOMPARE(w.dialogs->texts().last(), QString::fromUtf8(messages::kAborted));
  form.workspace().setText(0, 1, 2, "Edited");
  form.OnlyChangedBox->setChecked(true);
  w.sim.clearTrace();
  write(w);
  QCOMPARE(w.dialogs->texts().last(),
           QString::fromUtf8(messages::kDone) + "\n" +
               QString::fromStdString(messages::changedRecordsSent(1, 19, 9980)));
  QVERIFY(w.dialogs->texts().at(w.dialogs->texts().size() - 2).contains("Будет записано записей: 1."));
  w.sim.sync();
  const auto stored = w.sim.storedRecords(0);
  QCOMPARE(QString::fromStdString(stored.at(1).substr(0, 9)), QStringLiteral("1;Edited;"));
  QCOMPARE(stored.at(378), std::string("0; ;0.00;0.000;1;1;1;1;0;0;"));
}

// Read in one run; in the next the grid starts empty, and one cell typed:
// only that row goes, never the empty rows over the remembered records, and
// both the confirmation and the end say how many were left alone. A full
// write then counts the rows this run knows nothing of.
void OnlyChangedTest::afterARestartOnlyWhatThisRunGaveIsSent() {
  TransferWindow w;
  for (int record = 1; record <= 20; ++record) EcrWriteRecord(1, 3, record, "7;Op;0;", 0);
  w.form->PageControl1->setCurrentIndex(kOperators);
  w.form->Button9->click();

  w.reopen();
  TForm1& form = *w.form;
  form.PageControl1->setCurrentIndex(kOperators);
  form.OnlyChangedBox->setChecked(true);
  form.workspace().setText(kOperators, 4, 2, cp1251("Касир"));
  w.sim.clearTrace();
  write(w);
  const QString confirmation = w.dialogs->texts().at(w.dialogs->texts().size() - 2);
  QVERIFY2(confirmation.contains("Будет записано записей: 1.") &&
               confirmation.contains("Не прочитано из ЭККА и не будет отправлено: 19."),
           qPrintable(confirmation));
  QCOMPARE(w.dialogs->texts().last(), endMessage(1, 0, 19));
  w.sim.sync();
  QCOMPARE(operatorWrites(w.sim.trace()), (QList<int>{4}));
  QCOMPARE(w.sim.storedRecords(3).at(5), std::string("7;Op;0;"));

  form.OnlyChangedBox->setChecked(false);
  w.dialogs->answers.push_back(DialogAnswer::No);
  form.Button4->click();
  QVERIFY2(w.dialogs->texts().last().contains("Строк, не прочитанных из ЭККА: 19."),
           qPrintable(w.dialogs->texts().last()));
}

}  // namespace ks::test

QTEST_MAIN(ks::test::OnlyChangedTest)
#include "OnlyChangedTest.moc"
