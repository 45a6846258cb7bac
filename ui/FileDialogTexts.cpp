#include "ui/FileDialogTexts.h"

#include <array>
#include <stdexcept>

#include "workspace/Catalogue.h"

namespace ks {
namespace {

struct PageTexts {
  const char* filter;
  const char* openTitle;
  const char* saveTitle;
};

// In page order. The receipt parameters' open title has no "файл" in it; it
// is kept as the program has always shown it.
constexpr std::array<PageTexts, kPageCount> kPageTexts{{
    {"Файлы артикулов(*.art)|*.ART|Все файлы (*.*)|*.*", "Открыть файл артикулов", "Сохранить файл артикулов"},
    {"Файлы кассиров(*.opr)|*.OPR|Все файлы (*.*)|*.*", "Открыть файл кассиров", "Сохранить файл кассиров"},
    {"Файлы типов оплаты(*.opl)|*.OPL|Все файлы (*.*)|*.*", "Открыть файл типов оплаты",
     "Сохранить файл типов оплаты"},
    {"Файлы отделов(*.otd)|*.OTD|Все файлы (*.*)|*.*", "Открыть файл отделов", "Сохранить файл отделов"},
    {"Файлы заголовков и рекл. текста(*.hft)|*.HFT|Все файлы (*.*)|*.*", "Открыть файл заголовка и рекламного текста",
     "Сохранить файл заголовка и рекламного текста"},
    {"Файлы параметров кассы(*.pak)|*.PAK|Все файлы (*.*)|*.*", "Открыть файл параметров кассы",
     "Сохранить файл параметров кассы"},
    {"Файлы параметров чека(*.pac)|*.PAC|Все файлы (*.*)|*.*", "Открыть параметров чека",
     "Сохранить файл параметров чека"},
    {"Файлы служебной информации(*.slu)|*.SLU|Все файлы (*.*)|*.*", "Открыть файл служебной информации",
     "Сохранить файл служебной информации"},
}};

// The grid pages also read and write CSV, the spreadsheets' form of a table.
constexpr const char* kCsvFilter = "|CSV (*.csv)|*.CSV";

std::array<FileDialogTexts, kPageCount> makeTexts() {
  std::array<FileDialogTexts, kPageCount> all;
  for (int page = 0; page < kPageCount; ++page) {
    const PageTexts& texts = kPageTexts[size_t(page)];
    const QString filter = QString::fromUtf8(texts.filter) + (isGridPage(page) ? kCsvFilter : "");
    // The catalogue's extension, "OTD", in the lower case the dialogs add.
    all[size_t(page)] = {filter, QString::fromUtf8(texts.openTitle),
                         QString::fromUtf8(texts.saveTitle), QString::fromUtf8(tableInfo(page).extension).toLower()};
  }
  return all;
}

}  // namespace

const FileDialogTexts& fileDialogTexts(int page) {
  static const std::array<FileDialogTexts, kPageCount> texts = makeTexts();
  if (page < 0 || page >= kPageCount) throw std::out_of_range("no file dialog texts for page " + std::to_string(page));
  return texts[size_t(page)];
}

}  // namespace ks
