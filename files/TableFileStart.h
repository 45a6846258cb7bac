#pragma once
// A table file holds Windows-1251 record lines from its first byte on: no
// byte-order mark and no heading line. A file that starts with either is a
// CSV file (the tool's own, or a spreadsheet's) under a table file's name;
// read as a table file, its mark and headings would become the texts of the
// first record, and be sent to the register.

#include <string_view>

namespace ks {

enum class ForeignStart {
  None,
  ByteOrderMark,  // the UTF-8 byte-order mark EF BB BF
  CsvHeadings,    // "Ряд", a separator and a grid table's first column heading as a whole
                  // field (UTF-8 or Windows-1251), after a byte-order mark or not
};

// What the first line of a table file (as read, with or without its line
// end) starts with.
ForeignStart foreignStart(std::string_view firstLine);

}  // namespace ks
