#pragma once
// Taking apart the record texts read from the register. A read reply's record
// text starts with two header fields, which are skipped unchecked; the data
// fields follow. Field contents are never converted or checked.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// Walks the closed fields of a record text: a closed field is the text in
// front of a ";"; text after the last ";" is not a field.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view text) : rest_(text) {}

  // The next closed field, or nullopt when no ";" is left (then nothing is
  // consumed).
  std::optional<std::string_view> next();
  // Takes and drops up to `count` fields; false when fewer were there.
  bool skip(int count);
  // What is left, unread.
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

struct GridDecode {
  // Data fields for columns 1..k in order. With incorrectData: the fields
  // stored before the extra one was found.
  std::vector<std::string> fields;
  // The record holds more data fields than the page has columns (never on the
  // articles page, which takes 10 and ignores the rest).
  bool incorrectData = false;
};

// The data fields of a grid record read for page `page` (0 to 4). Columns
// after k keep their text. Throws std::out_of_range for another page.
GridDecode decodeGridRecord(int page, std::string_view recordText);

// The record text of a read reply without its two header fields: the bytes
// the register sent for the record's data, exactly (an unclosed tail and any
// surplus fields included). Empty when the reply holds no more than the
// header fields.
std::string_view replyRecordData(std::string_view recordText);

// The values for boxes 1..k of parameter page `page` (5 to 7); boxes after k
// keep their text, fields after the last box are ignored. Throws
// std::out_of_range for another page.
std::vector<std::string> decodeParameterRecord(int page, std::string_view recordText);

}  // namespace ks
