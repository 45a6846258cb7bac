#pragma once
// Building the record texts that are written into the register: one grid row
// or one parameter page becomes the data fields of the device record, each
// followed by ";". Texts are Windows-1251 bytes. Nothing here asks anything
// or changes the workspace; errors come back as values for the front ends to
// word.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// A write request "W<table>;<record>;<record text>" holds at most 196 bytes.
inline constexpr size_t kWriteRequestLimit = 196;
// A read reply's record text holds at most 99 bytes.
inline constexpr size_t kReadReplyLimit = 99;

struct EncodeError {
  enum class Kind {
    NotANumber,           // a price or quantity cell that is not a decimal number
    TooLongForRequest,    // prefix and record text exceed kWriteRequestLimit
    UnsendableCharacter,  // ";" inside a field, or NUL, CR or LF anywhere
  };
  Kind kind;
  int field;  // 1-based column or box; 0 for the whole record
  bool operator==(const EncodeError&) const = default;
};

struct EncodedRecord {
  std::string text;  // empty when error is set: nothing half-built is sent
  std::optional<EncodeError> error;
  bool ok() const { return !error; }
};

// The record text of one grid row of page `page` (0 to 4); `cells` are the
// texts of columns 1 to n. Errors: NotANumber (price or quantity column),
// UnsendableCharacter (the column whose sent part holds ";", NUL, CR or LF).
// Throws std::out_of_range for a page that is not a grid page and
// std::invalid_argument when cells.size() is not the page's field count.
EncodedRecord gridRecordText(int page, const std::vector<std::string>& cells);

// The record text of parameter page `page` (5 to 7) from its box texts in
// field order: each text with bytes 0x00 to 0x20 removed from both ends and
// ";" after it; page 7 ends with one more ";" for its always-empty eleventh
// field. Does not look for unsendable characters: see parameterRecord and
// checkWriteRequestFits. Throws as gridRecordText.
std::string parameterRecordText(int page, const std::vector<std::string>& texts);

// parameterRecordText with the check for ";" and NUL, CR or LF left inside
// a box after trimming (UnsendableCharacter naming the box).
EncodedRecord parameterRecord(int page, const std::vector<std::string>& texts);

// "W<table>;<record>;", the part of a write request in front of the record
// text.
std::string writeRequestPrefix(int deviceTable, int record);

// Whether `recordText` can travel as record `record` of device table
// `deviceTable`: nullopt when it can. TooLongForRequest (field 0) when
// "W<table>;<record>;" and the text exceed kWriteRequestLimit;
// UnsendableCharacter (field 0) when it holds NUL, CR or LF, or, for a table
// of the catalogue, a count of ";" other than the table's field count or a
// last field not closed by ";". Every record text goes through this check
// before it is written.
std::optional<EncodeError> checkWriteRequestFits(int deviceTable, int record, std::string_view recordText);

}  // namespace ks
