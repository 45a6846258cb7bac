// Pages with edits that were not kept: the mark on their tab, and the
// question "Сохранить изменения?" before closing the window, opening a file
// or reading the register would throw the edits away.

#include <QtTest>

#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "tests/ui/ScriptedDialogs.h"
#include "ui/ParameterPage.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"
#include "workspace/Cp1251.h"

using namespace ks;
using ks::test::ScriptedDialogs;
using ks::test::ShownKind;

namespace {

constexpr int kOperators = 1, kDepartments = 3, kRegister = 5;

QString question(const char* table) {
  return QStringLiteral("Сохранить изменения?\n\nИзменена таблица «%1».").arg(QString::fromUtf8(table));
}

}  // namespace

class UnsavedChangesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<TForm1> form;
  ScriptedDialogs* dialogs = nullptr;

  // Types `text` into a cell as the grid's editor would commit it.
  void edit(int page, int row, int column, const QString& text) {
    TableGridModel& model = form->grid(page)->gridModel();
    QVERIFY(model.setData(model.index(row - 1, column - 1), text, Qt::EditRole));
  }
  QString tab(int page) const { return form->PageControl1->tabText(page); }
  QString file(const char* name) const { return folder->filePath(QString::fromUtf8(name)); }

 private slots:
  void init() {
    folder = std::make_unique<QTemporaryDir>();
    form = std::make_unique<TForm1>();
    dialogs = ks::test::installScriptedDialogs(*form);
    form->show();
  }
  void cleanup() { form.reset(); }

  void tabMarkFollowsEditsAndSaves() {
    edit(kOperators, 2, 2, QStringLiteral("Анна"));
    QTest::keyClicks(form->parameterPage(kRegister)->box(1), QStringLiteral("7"));
    QCOMPARE(tab(kOperators), QStringLiteral("Операторы*"));
    QCOMPARE(tab(kRegister), QStringLiteral("Параметры кассы*"));
    QCOMPARE(tab(kDepartments), QStringLiteral("Отделы"));

    form->PageControl1->setCurrentIndex(kOperators);
    dialogs->fileNames.push_back(file("kassa.opr"));
    form->Button2Click();
    QCOMPARE(tab(kOperators), QStringLiteral("Операторы"));
    QCOMPARE(tab(kRegister), QStringLiteral("Параметры кассы*"));  // only the saved page is kept

    edit(kOperators, 2, 2, QString());
    QCOMPARE(tab(kOperators), QStringLiteral("Операторы*"));  // the saved name was removed
    edit(kOperators, 2, 2, QStringLiteral("Анна"));
    QCOMPARE(tab(kOperators), QStringLiteral("Операторы"));  // back to the saved text
  }

  // "Закрыть" on a window with the operators and departments pages changed.
  void closeAsksForEachChangedPage_data() {
    QTest::addColumn<QList<DialogAnswer>>("answers");
    QTest::addColumn<bool>("saveDialogCancelled");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("closed");
    QTest::newRow("discard both") << QList{DialogAnswer::Discard, DialogAnswer::Discard} << false << 2 << true;
    QTest::newRow("save, then discard") << QList{DialogAnswer::Save, DialogAnswer::Discard} << false << 2 << true;
    QTest::newRow("cancel at the first") << QList{DialogAnswer::Cancel} << false << 1 << false;
    QTest::newRow("discard, then cancel") << QList{DialogAnswer::Discard, DialogAnswer::Cancel} << false << 2 << false;
    QTest::newRow("save, but the save dialog cancelled") << QList{DialogAnswer::Save} << true << 1 << false;
  }
  void closeAsksForEachChangedPage() {
    QFETCH(QList<DialogAnswer>, answers);
    QFETCH(bool, saveDialogCancelled);
    QFETCH(int, questions);
    QFETCH(bool, closed);
    edit(kOperators, 1, 2, QStringLiteral("Анна"));
    edit(kDepartments, 1, 1, QStringLiteral("Хліб"));
    dialogs->answers.assign(answers.begin(), answers.end());
    if (answers.first() == DialogAnswer::Save)
      dialogs->fileNames.push_back(saveDialogCancelled ? std::nullopt : std::optional(file("kassa.opr")));

    form->Button1Click();

    QCOMPARE(form->isVisible(), !closed);
    const QStringList asked = dialogs->texts().mid(0, questions);
    QCOMPARE(asked, (QStringList{question("Операторы"), question("Отделы")}.mid(0, questions)));
    QCOMPARE(dialogs->shown.size(), size_t(questions));
    QCOMPARE(dialogs->shown.front().buttons, DialogButtons::SaveDiscardCancel);
    QCOMPARE(QFileInfo::exists(file("kassa.opr")), answers.first() == DialogAnswer::Save && !saveDialogCancelled);
  }

  // Alt+F4 or the title bar's close while a cell editor holds typed text:
  // the text is an edit, asked about before the other changed pages.
  void closeCommitsAnOpenCellEditorFirst() {
    edit(kOperators, 1, 2, QStringLiteral("Анна"));
    form->PageControl1->setCurrentIndex(kDepartments);
    StringGrid* grid = form->grid(kDepartments);
    grid->setCurrentIndex(grid->gridModel().index(0, 0));
    grid->edit(grid->currentIndex());
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("Хліб"));
    dialogs->answers.assign({DialogAnswer::Discard, DialogAnswer::Cancel});
    form->close();  // as the window manager's close does
    QVERIFY(form->isVisible());
    QCOMPARE(dialogs->texts(), (QStringList{question("Операторы"), question("Отделы")}));
    QCOMPARE(form->workspace().text(kDepartments, 1, 1), cp1251("Хліб"));
    QCOMPARE(tab(kDepartments), QStringLiteral("Отделы*"));
  }

  void closeWithNothingChangedAsksNothing() {
    edit(kOperators, 1, 2, QStringLiteral("Анна"));
    edit(kOperators, 1, 2, QString());
    form->close();  // as the window manager's close does
    QVERIFY(!form->isVisible());
    QVERIFY(dialogs->sequence.empty());
  }

  // Cancel leaves the changed page alone: no open dialog, no read.
  void openAndReadAskFirst() {
    form->PageControl1->setCurrentIndex(kDepartments);
    edit(kDepartments, 1, 1, QStringLiteral("Хліб"));
    form->Button3Click();
    form->ecrNumber = 1;  // "connected": the read would replace the page
    form->Button9Click();
    QCOMPARE(dialogs->sequence, (std::vector{ShownKind::MessageBox, ShownKind::MessageBox}));
    QCOMPARE(dialogs->texts(), (QStringList{question("Отделы"), question("Отделы")}));
    QCOMPARE(form->workspace().text(kDepartments, 1, 1), cp1251("Хліб"));

    dialogs->answers = {DialogAnswer::Discard};
    form->Button3Click();
    QCOMPARE(dialogs->sequence.back(), ShownKind::OpenDialog);
  }
};

QTEST_MAIN(UnsavedChangesTest)
#include "UnsavedChangesTest.moc"
