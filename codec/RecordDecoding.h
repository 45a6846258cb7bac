#pragma once
// Taking apart the record texts read from the register. A read reply's record
// text starts with two header fields, which are skipped unchecked; the data
// fields follow. Field contents are never converted or checked.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// Walks the fields of a record text: each is the text in front of a ";",
// and text after the last ";" is the last field, as the register sent it
// without its ";" (a record text that ends in ";" has no empty field after it).
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view text) : rest_(text) {}

  // The next field, or nullopt when nothing is left.
  std::optional<std::string_view> next();
  // Takes and drops up to `count` fields; false when fewer were there.
  bool skip(int count);
  // What is left, unread.
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// Every field of a record text "f1;f2;...;fn;" (an unclosed last field
// included), each without its ";".
std::vector<std::string> recordFields(std::string_view text);

struct GridDecode {
  // Data fields for columns 1..k in order. With incorrectData: the fields
  // stored before the extra one was found.
  std::vector<std::string> fields;
  // The record holds more data fields than the page has columns (never on the
  // articles page: see moreFields).
  bool incorrectData = false;
  // Articles: the record holds more than the ten data fields of the table's
  // layout; the ten are taken, the rest cannot be kept.
  bool moreFields = false;
};

// The data fields of a grid record read for page `page` (0 to 4). Columns
// after k keep their text. Throws std::out_of_range for another page.
GridDecode decodeGridRecord(int page, std::string_view recordText);

// The record text of a read reply without its two header fields: the bytes
// the register sent for the record's data, exactly (an unclosed tail and any
// surplus fields included). Empty when the reply holds no more than the
// header fields.
std::string_view replyRecordData(std::string_view recordText);

struct ParameterDecode {
  std::vector<std::string> values;  // for boxes 1..k; boxes after k keep their text
  // The record holds more fields than the table's layout (the service
  // parameters' eleventh field, when empty, is the layout's own): they cannot
  // be kept.
  bool moreFields = false;
};

// The values for the boxes of parameter page `page` (5 to 7). Throws
// std::out_of_range for another page.
ParameterDecode decodeParameterRecord(int page, std::string_view recordText);

}  // namespace ks
