// The project's CSV through a real spreadsheet program: LibreOffice Calc,
// headless, converts it to .xlsx and back. With the import settings the
// README gives (every column Text, formulas not evaluated) the table comes
// back unchanged; with the program's default settings the damage it does is
// refused. Skipped where LibreOffice (soffice) is not installed.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QTemporaryDir>
#include <string>

#include "TempFolder.h"
#include "codec/RegisterNumber.h"
#include "files/CsvTable.h"
#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

// The README's settings, as the filter options of LibreOffice's CSV filter:
// separator ";" (59), quote '"' (34), UTF-8 (76), from line 1, columns 1 to
// 11 as Text (format 2), formulas not evaluated (the 13th token).
const QString kImportAsText = QStringLiteral(
    "Text - txt - csv (StarCalc):59,34,76,1,1/2/2/2/3/2/4/2/5/2/6/2/7/2/8/2/9/2/10/2/11/2,1049,false,false,false,"
    "false,false,-1,false");
// The program's defaults: every column Standard, formulas evaluated.
const QString kImportDefault = QStringLiteral("Text - txt - csv (StarCalc):59,34,76,1,,1033,false,true,false,false,false,-1,true");
// Saved back as CSV: ";", '"', UTF-8, the cells as shown.
const QString kExport = QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,1049,false,true,true,false,false");

class SpreadsheetRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the spreadsheet round trip is not tried";
  }

  // Runs soffice headless with a profile of its own; the file it wrote.
  QString convert(const QString& input, const QStringList& conversion, const QString& outFolder) {
    QProcess process;
    const QString profile = QUrl::fromLocalFile(QString::fromStdString((folder_ / "profile").string())).toString();
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless")};
    arguments << conversion << QStringLiteral("--outdir") << outFolder << input;
    process.start(soffice_, arguments);
    if (!process.waitForFinished(180000)) return {};
    const QStringList written = QDir(outFolder).entryList(QDir::Files);
    return written.size() == 1 ? QDir(outFolder).filePath(written.front()) : QString();
  }

  // CSV -> .xlsx (imported with `importFilter`) -> CSV: the bytes back.
  std::string throughSpreadsheet(const std::string& csv, const QString& importFilter) {
    const auto in = folder_.write("in/prices.csv", csv);
    const QString base = QString::fromStdString(folder_.path().string());
    const QString xlsx = convert(QString::fromStdString(in.string()),
                                 {QStringLiteral("--infilter=") + importFilter, QStringLiteral("--convert-to"),
                                  QStringLiteral("xlsx")},
                                 base + QStringLiteral("/xlsx-") + QString::number(++runs_));
    EXPECT_FALSE(xlsx.isEmpty()) << "soffice made no .xlsx";
    const QString back = convert(xlsx, {QStringLiteral("--convert-to"), kExport},
                                 base + QStringLiteral("/csv-") + QString::number(runs_));
    EXPECT_FALSE(back.isEmpty()) << "soffice made no CSV";
    return test::readBytes(back.toStdString());
  }

  // Articles a spreadsheet would damage: leading zeros, a 20-digit barcode,
  // a code like a date, texts that look like formulas.
  TableData priceList() {
    TableData table = workspace_.emptyTable(0);
    const std::vector<std::vector<std::string>> rows = {
        {"000123", "=СУММ(1,2)", "12.50", "1.000", "1", "1", "1", "0", "0", "04820000000001"},
        {"1/2", "Чай \"Липа\"", "1250", "0.5", "2", "1", "1", "0", "0", "12345678901234567890"},
        {"7", "=Знижки 10%", "3.20", "", "1", "1", "1", "0", "0", ""},
        {"0042", "Ґанок і Їжак", "1.5", "2.250", "3", "2", "2", "1", "1", "4820000000001"},
    };
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t f = 0; f < rows[r].size(); ++f) table.setText(int(r) * 7 + 1, int(f) + 1, cp1251(rows[r][f]));
    return table;
  }

  QString soffice_;
  test::TempFolder folder_;
  TableWorkspace workspace_;
  int runs_ = 0;
};

TEST_F(SpreadsheetRoundTrip, ReadmeImportSettingsBringTheTableBackUnchanged) {
  const TableData table = priceList();
  const std::string back = throughSpreadsheet(composeCsv(0, table), kImportAsText);
  TableData read;
  const CsvProblem problem = parseCsv(0, back, read);
  ASSERT_EQ(problem.kind, CsvProblem::Kind::None) << "line " << problem.line << ": " << problem.text << "\n" << back;
  // Every text as it was; prices and quantities as the register takes them
  // (the CSV writes the quantity "1.000" as "1.00").
  for (int r = 1; r <= table.records(); ++r)
    for (int f = 1; f <= table.fields(); ++f)
      EXPECT_TRUE(sameGridCell(0, f, read.text(r, f), table.text(r, f)))
          << "row " << r << ", field " << f << ": " << read.text(r, f) << " for " << table.text(r, f) << "\n" << back;
}

TEST_F(SpreadsheetRoundTrip, DamageOfTheDefaultSettingsIsRefused) {
  const std::string back = throughSpreadsheet(composeCsv(0, priceList()), kImportDefault);
  TableData read;
  const CsvProblem problem = parseCsv(0, back, read);
  EXPECT_TRUE(problem.kind == CsvProblem::Kind::SpreadsheetError || problem.kind == CsvProblem::Kind::DateInCode ||
              problem.kind == CsvProblem::Kind::Exponent)
      << int(problem.kind) << "\n" << back;
}

// A spreadsheet set to German or English, its import options left as they
// are, reads three digits after a "." or "," as a group of thousands. The
// register's own quantities ("1000.000", "0.500") and prices it keeps with a
// third decimal must come back with their value, or be refused.
TEST_F(SpreadsheetRoundTrip, NumbersKeepTheirValueThroughGermanAndEnglishDefaults) {
  TableData table = workspace_.emptyTable(0);
  const std::vector<std::pair<std::string, std::string>> numbers = {
      {"25.50", "1000.000"}, {"8.00", "0.500"}, {"1234,500", "0.125"}, {"12.50", "2.250"}, {"1000", "5000,000"}};
  for (size_t r = 0; r < numbers.size(); ++r) {
    table.setText(int(r) + 1, 1, std::to_string(101 + r));
    table.setText(int(r) + 1, 3, numbers[r].first);
    table.setText(int(r) + 1, 4, numbers[r].second);
  }
  for (const char* language : {"1031", "1033"}) {
    SCOPED_TRACE(std::string("language ") + language);
    const QString import = QStringLiteral("Text - txt - csv (StarCalc):59,34,76,1,,%1,false,false,false,false,false,-1,true")
                               .arg(QLatin1String(language));
    const std::string back = throughSpreadsheet(composeCsv(0, table), import);
    TableData read;
    if (parseCsv(0, back, read).kind != CsvProblem::Kind::None) continue;  // refused: nothing wrong reaches the register
    for (int r = 1; r <= int(numbers.size()); ++r)
      for (int f : {3, 4})
        EXPECT_TRUE(sameGridCell(0, f, read.text(r, f), table.text(r, f)))
            << "row " << r << ", field " << f << ": " << read.text(r, f) << " for " << table.text(r, f) << "\n" << back;
  }
}

}  // namespace
}  // namespace ks
