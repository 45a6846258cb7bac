#include "codec/RecordDecoding.h"

#include <stdexcept>

#include "workspace/Catalogue.h"

namespace ks {
namespace {

constexpr int kHeaderFields = 2;
// A grid record is read for at most ten data fields, the widest grid's count.
constexpr int kMostGridFields = 10;

}  // namespace

std::optional<std::string_view> FieldCursor::next() {
  const size_t end = rest_.find(';');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view field = rest_.substr(0, end);
  rest_.remove_prefix(end + 1);
  return field;
}

bool FieldCursor::skip(int count) {
  for (int i = 0; i < count; ++i)
    if (!next()) return false;
  return true;
}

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
  cursor.skip(kHeaderFields);
  for (int k = 1; k <= kMostGridFields; ++k) {
    const auto field = cursor.next();
    if (!field) break;
    if (k > columns) {
      decoded.incorrectData = true;
      break;
    }
    decoded.fields.emplace_back(*field);
  }
  return decoded;
}

std::vector<std::string> decodeParameterRecord(int page, std::string_view recordText) {
  if (!isParameterPage(page)) throw std::out_of_range("not a parameter page");
  const int boxes = tableInfo(page).fields;
  std::vector<std::string> values;
  FieldCursor cursor(recordText);
  cursor.skip(kHeaderFields);
  while (int(values.size()) < boxes) {
    const auto field = cursor.next();
    if (!field) break;
    values.emplace_back(*field);
  }
  return values;
}

}  // namespace ks
