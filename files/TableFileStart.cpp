/*
 * Tells from a file's first line whether it is CSV rather than table records. A leading byte-order
 * mark is cut off first, so headings are found behind it too. Headings outrank the mark in the
 * answer.
 */
#include "files/TableFileStart.h"

#include <string>
#include <utility>

#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The CSV reader takes ";", "," or TAB between fields, quoted or not. The
// first heading is a whole field: "Ряд,Кодовый замок" is a text.
bool startsWithCsvHeadings(std::string_view line) {
  std::string bare;
  // Dropping quotes lets quoted and bare headings compare alike; only the first 200 bytes count.
  for (char c : line.substr(0, 200))
    if (c != '"') bare += c;
  for (int page = 0; page < kFirstParameterPage; ++page) {
    const std::string first = tableInfo(page).headings.at(1);
    const std::pair<std::string, std::string> encodings[] = {{"Ряд", first}, {cp1251("Ряд"), cp1251(first)}};
    for (const auto& [rowHeading, firstHeading] : encodings)
      for (char separator : {';', ',', '\t'})
        if (const std::string start = rowHeading + separator + firstHeading; bare.starts_with(start)) {
          // A line passed without its end counts as ended. Otherwise the same separator must
          // follow, so a longer text that merely begins with the heading does not match.
          const char next = bare.size() > start.size() ? bare[start.size()] : '\n';
          if (next == separator || next == '\r' || next == '\n') return true;
        }
  }
  return false;
}

}  // namespace

ForeignStart foreignStart(std::string_view firstLine) {
  const bool mark = firstLine.starts_with(kByteOrderMark);
  if (mark) firstLine.remove_prefix(kByteOrderMark.size());
  if (startsWithCsvHeadings(firstLine)) return ForeignStart::CsvHeadings;
  return mark ? ForeignStart::ByteOrderMark : ForeignStart::None;
}

}  // namespace ks
