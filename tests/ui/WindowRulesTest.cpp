// The window's pure rules: the layout rule, the connection panel's values and
// messages, what the editor accepts, the file dialogs' filters, the error
// dialog's flags and the report of an escaped error.

#include <QtTest>

#include <QAbstractButton>
#include <QMessageBox>
#include <stdexcept>

#include "transfer/TransferState.h"
#include "ui/EditAcceptance.h"
#include "ui/GuardedHandler.h"
#include "ui/LayoutRule.h"
#include "ui/PanelRules.h"
#include "ui/QtTranslations.h"
#include "ui/QtUserDialogs.h"
#include "ui/Unit3.h"
#include "workspace/Cp1251.h"

using namespace ks;

// Checks the rules behind the window as plain functions: each test feeds one rule its input and
// compares the result, without making a TForm1. Most tests come as a pair, a _data slot that fills
// a table of rows and a slot of the same name that Qt Test runs once per row, fetching the columns
// by name. Rows can hold a std::vector<int> or an ErrorDialogChoice because both are declared to
// Qt's metatype system here. The tests share the two constant lists below, and no test uses a
// result of another.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(ks::ErrorDialogChoice)

namespace {

// A port counts when it stands in this list exactly as written: "COM9" gives 9, while "COM10" and
// "com3" give 0.
const QStringList kPorts = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"};
// Unlike the ports, this list is no limit for what may be typed: "7" is not in it and still gives
// register 7.
const QStringList kRegisters = {"1", "2", "3", "4", "5"};

}  // namespace

class WindowRulesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each side is raised to its own minimum, 601 wide and 363 high, without touching the other:
  // 1202 by 200 becomes 1202 by 363. The rows at 601/363 and 600/362 pin both sides of the limit,
  // and zero or negative sizes end at the minimum too.
  void layoutSize_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("allowedWidth");
    QTest::addColumn<int>("allowedHeight");
    QTest::addColumn<int>("gridWidth");
    QTest::newRow("below both minimums") << 500 << 300 << 601 << 363 << 577;
    QTest::newRow("exactly the minimum") << 601 << 363 << 601 << 363 << 577;
    QTest::newRow("one below the minimum") << 600 << 362 << 601 << 363 << 577;
    QTest::newRow("zero") << 0 << 0 << 601 << 363 << 577;
    QTest::newRow("negative") << -5 << -1 << 601 << 363 << 577;
    // The articles grid grows in proportion to the window, not by a fixed margin: the difference
    // is 24 at 601, 30 at 738 and 48 at 1202. A requested width of 500 gives 577 as well, so the
    // grid is measured from the allowed width.
    QTest::newRow("designed window") << 738 << 491 << 738 << 491 << 708;
    QTest::newRow("wide and low") << 1202 << 200 << 1202 << 363 << 1154;
  }
  void layoutSize() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, allowedWidth);
    QFETCH(int, allowedHeight);
    QFETCH(int, gridWidth);
    const WindowLayout layout = layoutForSize(width, height);
    QCOMPARE(layout.width, allowedWidth);
    QCOMPARE(layout.height, allowedHeight);
    QCOMPARE(layout.articlesGridWidth, gridWidth);
  }

  void layoutColumns_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("grid");
    QTest::addColumn<std::vector<int>>("columns");
    QTest::newRow("articles at the minimum")
        << 601 << 0 << std::vector<int>{29, 45, 134, 50, 54, 39, 39, 39, 26, 23, 69};
    QTest::newRow("operators at the minimum") << 601 << 1 << std::vector<int>{59, 99, 268, 99};
    QTest::newRow("payment types at the minimum") << 601 << 2 << std::vector<int>{39, 85, 106, 192, 64, 64};
    QTest::newRow("departments at the minimum") << 601 << 3 << std::vector<int>{39, 497};
    QTest::newRow("header lines at the minimum") << 601 << 4 << std::vector<int>{89, 447};
    // The columns scale with the window as the grid does: the third goes from 134 at 601 to 164 at
    // 738. The expected values are whole pixels, so a change of rounding would show in this row.
    QTest::newRow("articles, designed window")
        << 738 << 0 << std::vector<int>{36, 56, 164, 62, 67, 48, 48, 48, 32, 29, 85};
    // A width of 10 must give the same columns as 601, which shows that the minimum is applied
    // before the columns are worked out.
    QTest::newRow("below the minimum is the minimum")
        << 10 << 0 << std::vector<int>{29, 45, 134, 50, 54, 39, 39, 39, 26, 23, 69};
  }
  void layoutColumns() {
    QFETCH(int, width);
    QFETCH(int, grid);
    QFETCH(std::vector<int>, columns);
    // The height of 400 lies above the minimum of 363, so the height limit stays out of this test.
    // The grid number indexes columnWidths directly; the rows use 0 to 4.
    QCOMPARE(layoutForSize(width, 400).columnWidths[size_t(grid)], columns);
  }

  void layoutTops_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<std::vector<int>>("tops");  // GroupBox1, ProgressBar1, Stop row, transfer row, bottom row
    // The five tops keep a fixed distance from the lower edge: 160, 155, 123, 91 and 59 pixels. At
    // 491 the first is 491 - 160 = 331, at the minimum 363 - 160 = 203, and a height of 100 counts
    // as 363.
    QTest::newRow("designed window") << 491 << std::vector<int>{331, 336, 368, 400, 432};
    QTest::newRow("minimum") << 363 << std::vector<int>{203, 208, 240, 272, 304};
    QTest::newRow("below the minimum") << 100 << std::vector<int>{203, 208, 240, 272, 304};
  }
  void layoutTops() {
    QFETCH(int, height);
    QFETCH(std::vector<int>, tops);
    const WindowLayout l = layoutForSize(700, height);
    // The inner parentheses keep the commas of the initializer list from being taken as separators
    // between the macro's arguments.
    QCOMPARE((std::vector<int>{l.groupBox1Top, l.progressBarTop, l.stopRowTop, l.transferRowTop, l.bottomRowTop}),
             tops);
  }

  void panelValues_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("portNumber");
    QTest::addColumn<int>("speedValue");
    QTest::addColumn<int>("registerNumber");
    QTest::newRow("start choice") << "COM1" << "19200" << "1" << 1 << 19200 << 1;
    QTest::newRow("last items") << "COM9" << "115200" << "5" << 9 << 115200 << 5;
    // 0 means "no usable choice" for each of the three values. openFailureText relies on it: a
    // speed of 0 gets the wording that none was chosen.
    QTest::newRow("nothing chosen") << "" << "" << "" << 0 << 0 << 0;
    QTest::newRow("typed port not in the list") << "COM10" << "9600" << "2" << 0 << 9600 << 2;
    QTest::newRow("port in lower case is typed text") << "com3" << "9600" << "2" << 0 << 9600 << 2;
    QTest::newRow("typed register beyond the list") << "COM2" << "9600" << "7" << 2 << 9600 << 7;
    // A typed register counts from 1 to 99. Blanks around the digits and a leading zero are
    // accepted, but 0, 100, a sign, letters or a number too large for an int give 0 and not a part
    // of what was typed.
    QTest::newRow("highest register") << "COM2" << "9600" << "99" << 2 << 9600 << 99;
    QTest::newRow("typed register with blanks") << "COM2" << "9600" << " 42 " << 2 << 9600 << 42;
    QTest::newRow("leading zero") << "COM2" << "9600" << "07" << 2 << 9600 << 7;
    QTest::newRow("register 0") << "COM2" << "9600" << "0" << 2 << 9600 << 0;
    QTest::newRow("register 100") << "COM2" << "9600" << "100" << 2 << 9600 << 0;
    QTest::newRow("signed register") << "COM2" << "9600" << "+7" << 2 << 9600 << 0;
    QTest::newRow("register as text") << "COM2" << "9600" << "три" << 2 << 9600 << 0;
    QTest::newRow("huge register") << "COM2" << "9600" << "99999999999999999999" << 2 << 9600 << 0;
  }
  void panelValues() {
    QFETCH(QString, port);
    QFETCH(QString, speed);
    QFETCH(QString, number);
    QFETCH(int, portNumber);
    QFETCH(int, speedValue);
    QFETCH(int, registerNumber);
    QCOMPARE(panelPortNumber(kPorts, port), portNumber);
    QCOMPARE(panelSpeed(speed), speedValue);
    QCOMPARE(panelRegisterNumber(kRegisters, number), registerNumber);
  }

  void openFailure_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<QString>("shown");
    // Results -1 and -2 are explained from the panel's values, so the system text must be ignored,
    // even when one is left over. For -2 the speed picks the wording: 2400 is named, 0 is reported
    // as not chosen.
    QTest::newRow("port refused") << -1 << 0 << 19200 << "stale text"
                                  << "Порт не выбран: выберите в списке порт от COM1 до COM9.";
    QTest::newRow("speed refused") << -2 << 1 << 2400 << "stale text"
                                   << "Скорость 2400 не поддерживается: выберите скорость из списка.";
    QTest::newRow("no speed chosen") << -2 << 1 << 0 << "" << "Скорость не выбрана: выберите скорость из списка.";
    QTest::newRow("port cannot be opened") << -3 << 1 << 19200 << "/dev/ttyUSB0: Permission denied"
                                           << "/dev/ttyUSB0: Permission denied";
    QTest::newRow("settings refused") << -5 << 2 << 19200 << "COM2:19200,N,8,2: line settings not accepted"
                                      << "COM2:19200,N,8,2: line settings not accepted";
    // A system text of blanks counts as none. The message is then built from the port number, here
    // 4 for COM4.
    QTest::newRow("system gave no text") << -3 << 4 << 19200 << " " << "Порт COM4 не удалось открыть.";
  }
  void openFailure() {
    QFETCH(int, result);
    QFETCH(int, port);
    QFETCH(int, speed);
    QFETCH(QString, systemText);
    QFETCH(QString, shown);
    QCOMPARE(openFailureText(result, port, speed, systemText), shown);
  }

  void editorAccepts_data() {
    QTest::addColumn<QString>("typed");
    // An empty text is accepted with an empty byte string, not refused, which is why the test asks
    // has_value instead of looking at the content.
    QTest::newRow("empty") << "";
    QTest::newRow("Russian") << "Молоко 3,2% «Весёлый» №5";
    QTest::newRow("Ukrainian letters") << "Їжак ґанок Є і";
    QTest::newRow("digits and signs") << "12.50 -3 + = ( ) / \\ ' \" @ # $";
    QTest::newRow("euro and non-breaking space") << "5\u00A0€";
    QTest::newRow("long text is kept whole") << QString(300, u'Я');
  }
  void editorAccepts() {
    QFETCH(QString, typed);
    const EditAcceptance accepted = acceptEditedText(typed);
    QVERIFY(accepted.refusal.isEmpty());
    QVERIFY(accepted.bytes.has_value());
    QCOMPARE(fromCp1251(*accepted.bytes), typed);
    // One byte per character: the 300 letters must give 300 bytes. The rows stay within the basic
    // plane, where QString's size counts each character once.
    QCOMPARE(accepted.bytes->size(), size_t(typed.size()));
  }

  void editorRefuses_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    const QString controls = "Управляющие символы (перевод строки, табуляция) в тексте недопустимы.";
    QTest::newRow("field separator") << "Хлеб;5" << "Знак «;» в тексте недопустим: он разделяет поля записи.";
    QTest::newRow("separator alone") << ";" << "Знак «;» в тексте недопустим: он разделяет поля записи.";
    QTest::newRow("line break") << "две\nстроки" << controls;
    QTest::newRow("carriage return") << "a\rb" << controls;
    QTest::newRow("tab") << "a\tb" << controls;
    // Joined from parts, because a NUL inside a plain literal would end the text when it is
    // converted to a QString.
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << controls;
    QTest::newRow("DEL") << "a\x7f" << controls;
    QTest::newRow("the line's DC1") << "a\x11" << controls;
    QTest::newRow("the line's DC3") << "\x13" << controls;
    QTest::newRow("U+0098, 0x98 unassigned") << QString("a") + QChar(0x98)
                                            << QString("Знак «") + QChar(0x98) + "» нельзя записать в кодировке Windows-1251.";
    QTest::newRow("German umlaut") << "Müller" << "Знак «ü» нельзя записать в кодировке Windows-1251.";
    QTest::newRow("Chinese") << "茶" << "Знак «茶» нельзя записать в кодировке Windows-1251.";
    // This character takes two QChars, so the message must name the pair as a whole, not its first
    // half.
    QTest::newRow("outside the basic plane") << "a😀" << "Знак «😀» нельзя записать в кодировке Windows-1251.";
    QTest::newRow("replacement character") << "a\uFFFD" << "Знак «\uFFFD» нельзя записать в кодировке Windows-1251.";
  }
  void editorRefuses() {
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    const EditAcceptance accepted = acceptEditedText(typed);
    QVERIFY(!accepted.bytes.has_value());
    QCOMPARE(accepted.refusal, reason + " Прежний текст оставлен.");
  }

  // A stored text with bytes no one can type (from a file or the register):
  // only what the operator typed in place of the old middle is judged.
  void editOfAStoredText_data() {
    QTest::addColumn<QByteArray>("stored");  // Windows-1251
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("result");  // Windows-1251; empty with a refusal
    // Turns the UTF-8 of the source into Windows-1251, the encoding in which the stored texts are
    // compared.
    const auto b = [](const char* utf8) { return QByteArray::fromStdString(cp1251(utf8)); };
    const QByteArray tab = b("Хлеб") + "\t" + b("белый");
    const QString tabShown = "Хлеб␉белый";
    // Confirming must give back the byte 0x09 behind the mark ␉, although a tab typed anew is
    // refused further down.
    QTest::newRow("confirmed unchanged") << tab << tabShown << tabShown << tab;
    QTest::newRow("typed at the end") << tab << tabShown << tabShown + "!" << tab + "!";
    QTest::newRow("typed at the start") << tab << tabShown << "1 " + tabShown << "1 " + tab;
    QTest::newRow("the mark deleted") << tab << tabShown << "Хлеббелый" << b("Хлеббелый");
    // The start "Хлеб" and the end "белый" agree with what was shown and keep their stored bytes;
    // the blank between them takes the place of the tab.
    QTest::newRow("the mark replaced by a blank") << tab << tabShown << "Хлеб белый" << b("Хлеб белый");
    // The literal is split after \x98 because the b would otherwise be read as one more hex digit.
    // The lengths 4 and 5 are given since the data holds a NUL. Byte 0x98 is shown as the
    // replacement character, NUL as ␀.
    QTest::newRow("0x98 and NUL kept") << QByteArray("a\x98" "b\0", 4) << "a�b␀" << "a�b␀c"
                                       << QByteArray("a\x98" "b\0c", 5);
    QTest::newRow("DEL and CR shown") << QByteArray("\x7f\r") << "␡␍" << "␡␍" << QByteArray("\x7f\r");
    QTest::newRow("a tab typed beside the kept one") << tab << tabShown << tabShown + "\t" << QByteArray();
    // The mark is a character of its own without a place in Windows-1251, so one typed by hand is
    // refused and not turned into a tab.
    QTest::newRow("a mark typed by hand") << QByteArray("ab") << "ab" << "a␉b" << QByteArray();
    QTest::newRow("a separator typed") << tab << tabShown << "Хлеб;белый" << QByteArray();
  }
  void editOfAStoredText() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(QString, edited);
    QFETCH(QByteArray, result);
    QCOMPARE(shownText(stored.toStdString()), shown);
    const EditAcceptance accepted = acceptEdit(stored.toStdString(), edited);
    // An empty expected result stands for a refusal, so these rows cannot express an edit that
    // leaves the field empty.
    QCOMPARE(accepted.bytes.has_value(), !result.isEmpty());
    QCOMPARE(accepted.refusal.isEmpty(), !result.isEmpty());
    if (accepted.bytes) QCOMPARE(QByteArray::fromStdString(*accepted.bytes), result);
  }

  // Qt's own texts: the question boxes' buttons in Russian.
  void qtTextsInRussian() {
    // This comes before the box is made, since its standard buttons get their texts when they are
    // created.
    QVERIFY(useRussianForQt(*qApp));
    QMessageBox box(QMessageBox::Question, "KS740Cfg", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The text may carry an & before the shortcut letter, so it is removed from the copy before
    // comparing.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QString("Да"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QString("Нет"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QString("Отмена"));
  }

  void fileFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("qtFilters");
    // The pattern in the description's brackets is replaced by both spellings, because file names
    // can be case-sensitive. "*.*" becomes "*", which also matches names without a dot.
    QTest::newRow("articles") << "Файлы артикулов(*.art)|*.ART|Все файлы (*.*)|*.*"
                              << QStringList{"Файлы артикулов (*.art *.ART)", "Все файлы (*)"};
    QTest::newRow("header lines")
        << "Файлы заголовков и рекл. текста(*.hft)|*.HFT|Все файлы (*.*)|*.*"
        << QStringList{"Файлы заголовков и рекл. текста (*.hft *.HFT)", "Все файлы (*)"};
    QTest::newRow("description without patterns") << "Таблицы|*.txt;*.csv"
                                                   << QStringList{"Таблицы (*.txt *.TXT *.csv *.CSV)"};
    QTest::newRow("pair without a pattern is dropped") << "Файлы отделов(*.otd)" << QStringList{};
  }
  void fileFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, qtFilters);
    QCOMPARE(qtFileFilters(filter), qtFilters);
  }

  void errorDialogFlags_data() {
    QTest::addColumn<ErrorDialogChoice>("choice");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<bool>("retry");
    QTest::addColumn<bool>("abort");
    QTest::newRow("Пропустить") << ErrorDialogChoice::Skip << true << false << false;
    QTest::newRow("Повторить") << ErrorDialogChoice::Retry << false << true << false;
    QTest::newRow("Завершить операцию") << ErrorDialogChoice::Abort << false << false << true;
    // Closing the dialog raises no flag, so it is a fourth outcome and not the same as Skip or
    // Abort.
    QTest::newRow("close box") << ErrorDialogChoice::Closed << false << false << false;
  }
  void errorDialogFlags() {
    QFETCH(ErrorDialogChoice, choice);
    QFETCH(bool, skip);
    QFETCH(bool, retry);
    QFETCH(bool, abort);
    TransferState state;
    // The return value tells whether the articles are to be unlocked; it is true for Abort alone.
    const bool unlockArticles = raiseErrorFlag(choice, state);
    QCOMPARE(state.skipRequested, skip);
    QCOMPARE(state.retryRequested, retry);
    QCOMPARE(state.abortRequested, abort);
    QCOMPARE(unlockArticles, abort);
  }

  void escapedErrors() {
    QString reported;
    const auto report = [&](const QString& text) { reported = text; };
    runGuarded([] { throw std::runtime_error("Неверное число: \"1x\""); }, report);
    QCOMPARE(reported, QString("Неверное число: \"1x\""));
    // A thrown int carries no text, so the general message is reported.
    runGuarded([] { throw 42; }, report);
    QCOMPARE(reported, QString("Неизвестная ошибка"));
    // Emptied first, or the message of the call before would still be there and hide that nothing
    // was reported.
    reported.clear();
    bool ran = false;
    runGuarded([&] { ran = true; }, report);
    QVERIFY(ran);
    QVERIFY(reported.isEmpty());
  }
};

QTEST_MAIN(WindowRulesTest)
#include "WindowRulesTest.moc"
