#pragma once
// The lines of a table file: one record per line, every field followed by
// ";", the line ended by CR LF. The texts are the workspace's bytes, unchanged.
// Splitting follows the reading rules of the format, quirks included: a grid
// line may lack the ";" after its last field, a parameter line may not.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class TableData;

// The longest line, before its line end, that reads back as one record.
inline constexpr size_t kLongestReadableLine = 198;

// `fields` each followed by ";", then one more ";" when `extraEmptyField`
// (the service parameters' eleventh field), then CR LF.
std::string composeLine(const std::vector<std::string>& fields, bool extraEmptyField);

// composeLine for record `record` of the table of page `page`, appended to
// `out` without building a field vector. Returns the size of what was added.
size_t appendRecordLine(std::string& out, int page, const TableData& table, int record);

// Why a record could not be read back from its line as it was saved.
struct LineFault {
  int field;  // the field that would read back otherwise; 0 when the line is too long
  bool operator==(const LineFault&) const = default;
};

// nullopt when record `record` of `table` (the table of page `page`), saved
// as `composedLine` (with its CR LF), reads back as the same texts. Decided
// by reading the line as the reader does, so exactly what would not come
// back is refused: a ";" or LF in any field, a CR in the last two places of
// a grid field, a line of more than kLongestReadableLine bytes before its
// line end. A tab or a CR in the middle of a grid field comes back and is
// accepted.
std::optional<LineFault> checkRecordReadsBack(int page, const TableData& table, int record,
                                              std::string_view composedLine);

struct GridLineSplit {
  std::vector<std::string> fields;  // in order; with !complete the last is the one without ";"
  bool complete;                    // false: a field before the n-th had no ";" after it
};

// Splits fields 1..n off a grid file line (with or without its LF). A field is
// the text up to the next ";", cut at a CR or LF in one of its last two
// places; a field without a ";" after it is the rest of the line less up to
// two CR or LF at its end, and ends the splitting. Whatever follows field n
// and its ";" is left to holdsMoreFields.
GridLineSplit splitGridLine(std::string_view line, int n);

// Whether a file line (with or without its LF) of the table of page `page`
// holds more than that table's fields: text other than a line end follows the
// ";" of its last field (and, on the service parameters' page, the empty
// field the tool writes after it). Such a line belongs to another table or
// has a ";" in a text; reading it would drop the rest unseen.
bool holdsMoreFields(int page, std::string_view line);

// Whether a file line after a table's last record is empty: nothing but a
// line end. Any other line there holds records the table has no room for.
bool isEmptyLine(std::string_view line);

// Splits at most n values off a parameter file line: each is the exact text
// before the next ";". Text without a ";" after it is not a value.
std::vector<std::string> splitParameterLine(std::string_view line, int n);

}  // namespace ks
