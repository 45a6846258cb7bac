/*
 * Splits record text at semicolons and sorts the data fields behind the header into grid or
 * parameter values. Both decoders walk the text with a FieldCursor, which shortens its view as it
 * reads, and stop at the first field that does not fit, keeping those already read.
 */
#include "codec/RecordDecoding.h"

#include <stdexcept>

#include "workspace/Catalogue.h"

namespace ks {
namespace {

constexpr int kHeaderFields = 2;
// A grid record is read for at most ten data fields, the widest grid's count.
constexpr int kMostGridFields = 10;

}  // namespace

// An empty field between separators is returned, but a final separator opens no further field:
// "a;;b;" gives "a", "" and "b", then nullopt.
std::optional<std::string_view> FieldCursor::next() {
  if (rest_.empty()) return std::nullopt;
  const size_t end = rest_.find(';');
  const std::string_view field = rest_.substr(0, end);
  // The last field has no separator, and npos + 1 would wrap to 0 and remove nothing, so the whole
  // rest is dropped instead.
  rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
  return field;
}

std::vector<std::string> recordFields(std::string_view text) {
  std::vector<std::string> fields;
  FieldCursor cursor(text);
  while (const auto field = cursor.next()) fields.emplace_back(*field);
  return fields;
}

bool FieldCursor::skip(int count) {
  for (int i = 0; i < count; ++i)
    if (!next()) return false;
  return true;
}

// The result is a view into recordText and must not outlive it. It is empty both when the header
// is incomplete and when no data follows it.
std::string_view replyRecordData(std::string_view recordText) {
  FieldCursor cursor(recordText);
  if (!cursor.skip(kHeaderFields)) return {};
  return cursor.rest();
}

GridDecode decodeGridRecord(int page, std::string_view recordText) {
  if (!isGridPage(page)) throw std::out_of_range("not a grid page");
  const int columns = tableInfo(page).fields;
  GridDecode decoded;
  FieldCursor cursor(recordText);
  // The result can be ignored: a record too short for its header leaves the cursor empty, and the
  // loop then ends with no fields.
  cursor.skip(kHeaderFields);
  for (int k = 1;; ++k) {
    const auto field = cursor.next();
    if (!field) break;
    if (k > columns) {
      (columns < kMostGridFields ? decoded.incorrectData : decoded.moreFields) = true;
      break;
    }
    decoded.fields.emplace_back(*field);
  }
  // A short record is not padded, so there may be fewer fields than columns.
  return decoded;
}

ParameterDecode decodeParameterRecord(int page, std::string_view recordText) {
  if (!isParameterPage(page)) throw std::out_of_range("not a parameter page");
  const TableInfo& table = tableInfo(page);
  ParameterDecode decoded;
  FieldCursor cursor(recordText);
  cursor.skip(kHeaderFields);
  for (int k = 1;; ++k) {
    const auto field = cursor.next();
    if (!field) break;
    if (k <= table.fields) {
      // Surplus fields are accepted while empty and within recordFields. With 8 fields and 10
      // record fields, an empty ninth passes, but a filled ninth or any eleventh sets moreFields.
      decoded.values.emplace_back(*field);
    } else if (k > table.recordFields || !field->empty()) {
      decoded.moreFields = true;
      break;
    }
  }
  return decoded;
}

}  // namespace ks
