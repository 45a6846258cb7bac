/*
 * Composes the lines of table files and splits them again. Both ways of composing go through
 * appendLine, so their layout cannot drift apart. Grid and parameter lines have separate splitters
 * with different rules for line ends and a missing last ";". The check before saving runs the
 * splitter of the page's kind over the composed line and compares the result with the table, so a
 * change to a splitter also changes which records are accepted.
 */
#include "files/TableFileFormat.h"

#include <algorithm>

#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool isLineEndByte(char c) { return c == '\r' || c == '\n'; }

bool extraEmptyField(int page) { return tableInfo(page).recordFields > tableInfo(page).fields; }

// A field followed by ";" is cut at a CR or LF in its last two places.
std::string_view cutClosedField(std::string_view field) {
  // With "ab\rc" the search starts at index 2, finds the CR and returns "ab", dropping the "c"
  // too; "a\rbc" is kept whole. A field of one byte is searched from its start.
  const size_t from = field.size() >= 2 ? field.size() - 2 : 0;
  for (size_t i = from; i < field.size(); ++i)
    if (isLineEndByte(field[i])) return field.substr(0, i);
  return field;
}

// The rest of a line without ";": up to two CR or LF go from its end.
std::string_view cutOpenField(std::string_view rest) {
  // A third CR or LF at the end would stay in the field.
  for (int i = 0; i < 2 && !rest.empty() && isLineEndByte(rest.back()); ++i) rest.remove_suffix(1);
  return rest;
}

// The one statement of the line layout: `count` texts, each with ";" after
// it, an optional empty field, CR LF.
template <typename TextOf>
void appendLine(std::string& out, int count, TextOf textOf, bool extraEmptyField) {
  for (int f = 1; f <= count; ++f) {
    out += textOf(f);
    out += ';';
  }
  if (extraEmptyField) out += ';';
  out += kLineEnd;
}

}  // namespace

std::string composeLine(const std::vector<std::string>& fields, bool extraEmptyField) {
  std::string line;
  appendLine(
      line, int(fields.size()), [&](int f) -> const std::string& { return fields[size_t(f - 1)]; },
      extraEmptyField);
  return line;
}

size_t appendRecordLine(std::string& out, int page, const TableData& table, int record) {
  // `out` may already hold earlier lines, so the size is measured from its old end.
  const size_t start = out.size();
  appendLine(
      out, table.fields(), [&](int f) -> const std::string& { return table.text(record, f); },
      extraEmptyField(page));
  return out.size() - start;
}

std::optional<LineFault> checkRecordReadsBack(int page, const TableData& table, int record,
                                              std::string_view composedLine) {
  std::string_view body = composedLine;
  if (body.ends_with(kLineEnd)) body.remove_suffix(kLineEnd.size());
  // The reader ends the line at the first LF: the field holding it is split.
  for (int f = 1; f <= table.fields(); ++f)
    if (table.text(record, f).find('\n') != std::string::npos) return LineFault{f};
  // 198 bytes and the LF make the 199 that the reader takes at a time; one more byte would push
  // the LF into a second piece.
  if (body.size() > kLongestReadableLine) return LineFault{0};
  // The reader drops the CR before the LF, so the splitter is given the line with a bare LF.
  const std::string asRead = std::string(body) + '\n';
  const std::vector<std::string> fields = isGridPage(page) ? splitGridLine(asRead, table.fields()).fields
                                                           : splitParameterLine(asRead, table.fields());
  for (int f = 1; f <= table.fields(); ++f)
    if (size_t(f) > fields.size() || fields[size_t(f - 1)] != table.text(record, f)) return LineFault{f};
  return std::nullopt;
}

GridLineSplit splitGridLine(std::string_view line, int n) {
  GridLineSplit split{{}, true};
  split.fields.reserve(size_t(n));
  std::string_view rest = line;
  for (int f = 1; f <= n; ++f) {
    const size_t separator = rest.find(';');
    if (separator == std::string_view::npos) {
      split.fields.emplace_back(cutOpenField(rest));
      // Only the last field may lack its ";": for n = 3, "a;b;c" is complete, while "a;b" stops at
      // field 2 and is not.
      split.complete = f == n;
      break;
    }
    split.fields.emplace_back(cutClosedField(rest.substr(0, separator)));
    rest.remove_prefix(separator + 1);
  }
  return split;
}

bool holdsMoreFields(int page, std::string_view line) {
  std::string_view rest = line;
  for (int f = 1; f <= tableInfo(page).fields; ++f) {
    const size_t separator = rest.find(';');
    if (separator == std::string_view::npos) return false;
    rest.remove_prefix(separator + 1);
  }
  // Just one empty field is passed over; a second ";" counts as more text.
  if (extraEmptyField(page) && rest.starts_with(';')) rest.remove_prefix(1);
  return !isEmptyLine(rest);
}

bool isEmptyLine(std::string_view line) { return cutOpenField(line).empty(); }

// Nothing is trimmed here, unlike in a grid line: for n = 2, "1;2\r\n" gives only "1", and a CR
// before a ";" stays in its value.
std::vector<std::string> splitParameterLine(std::string_view line, int n) {
  std::vector<std::string> values;
  std::string_view rest = line;
  while (int(values.size()) < n) {
    const size_t separator = rest.find(';');
    if (separator == std::string_view::npos) break;
    values.emplace_back(rest.substr(0, separator));
    rest.remove_prefix(separator + 1);
  }
  return values;
}

}  // namespace ks
