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
// A read reply's text, header fields and record text, holds at most 99 bytes:
// a record that does not fit can be written but never read back.
inline constexpr size_t kReadReplyLimit = 99;

struct EncodeError {
  enum class Kind {
    NotANumber,           // a price or quantity cell that is not a decimal number
    TooLongForRequest,    // prefix and record text exceed kWriteRequestLimit
    TooLongForReadBack,   // header fields and record text exceed kReadReplyLimit
    UnsendableCharacter,  // a byte isSendableByte refuses (`byte`)
  };
  Kind kind;
  int field;               // 1-based column or box; 0 for the whole record
  unsigned char byte = 0;  // UnsendableCharacter: the byte
  bool operator==(const EncodeError&) const = default;
};

struct EncodedRecord {
  std::string text;  // empty when error is set: nothing half-built is sent
  std::optional<EncodeError> error;
  bool ok() const { return !error; }
};

// The record text of one grid row of page `page` (0 to 4); `cells` are the
// texts of columns 1 to n. Errors: NotANumber (price or quantity column),
// UnsendableCharacter (the first column whose sent part holds a byte that
// isSendableByte refuses).
// Throws std::out_of_range for a page that is not a grid page and
// std::invalid_argument when cells.size() is not the page's field count.
EncodedRecord gridRecordText(int page, const std::vector<std::string>& cells);

// The record text of parameter page `page` (5 to 7) from its box texts in
// field order: each text with bytes 0x00 to 0x20 removed from both ends and
// ";" after it; page 7 ends with one more ";" for its always-empty eleventh
// field. Does not look for unsendable characters: see parameterRecord and
// checkWriteRequestFits. Throws as gridRecordText.
std::string parameterRecordText(int page, const std::vector<std::string>& texts);

// A parameter box's text as it is sent: bytes 0x00 to 0x20 removed from both
// ends.
std::string_view trimControls(std::string_view text);

// parameterRecordText with the check for a byte isSendableByte refuses left
// inside a box after trimming (UnsendableCharacter naming the box).
EncodedRecord parameterRecord(int page, const std::vector<std::string>& texts);

// "W<table>;<record>;", the part of a write request in front of the record
// text.
std::string writeRequestPrefix(int deviceTable, int record);

// "<table>;<record>;", the two header fields in front of the record text in
// the register's read reply.
std::string readReplyHeader(int deviceTable, int record);

// Whether `recordText` can travel as record `record` of device table
// `deviceTable` and be read back: nullopt when it can. Checked in this order:
// UnsendableCharacter (the field and byte) for a byte other than ";" that
// isSendableByte refuses; TooLongForRequest when "W<table>;<record>;" and the
// text exceed kWriteRequestLimit; for a table of the catalogue,
// UnsendableCharacter (field 0, byte ";") when the count of ";" is not the
// table's field count or the last field is not closed by ";";
// TooLongForReadBack when readReplyHeader and the text exceed
// kReadReplyLimit. The two length errors name the longest field, the one to
// shorten. Every record text goes through this check before it is written.
std::optional<EncodeError> checkWriteRequestFits(int deviceTable, int record, std::string_view recordText);

}  // namespace ks
