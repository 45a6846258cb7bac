/*
 * Turns cell or box texts into records of ";"-closed fields and checks whether a finished record
 * can be sent and read back. Grid cells pass through their page's field rules one by one, while
 * parameter boxes are only trimmed. Both builders stop at the first bad field and return its error
 * with an empty text. checkWriteRequestFits sees nothing but the finished text, so it finds field
 * numbers again by counting separators.
 */
#include "codec/RecordEncoding.h"

#include <algorithm>
#include <stdexcept>

#include "codec/FieldRule.h"
#include "codec/RegisterNumber.h"
#include "codec/SendableText.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

EncodeError unsendable(int field, unsigned char byte) {
  return EncodeError{EncodeError::Kind::UnsendableCharacter, field, byte};
}

// The 1-based field of `recordText` that holds the byte at `position`.
int fieldAt(std::string_view recordText, size_t position) {
  // Counts the separators in front of the byte: in "ab;c" position 3 has one before it, which
  // gives field 2.
  const std::string_view before = recordText.substr(0, position);
  return int(std::count(before.begin(), before.end(), ';')) + 1;
}

// The 1-based field of `recordText` that makes it longest (the first of
// equals): the one to shorten when the record is too long.
int longestField(std::string_view recordText) {
  int longest = 1, field = 1;
  size_t longestSize = 0, start = 0;
  // Runs one step past the end so that an unclosed last field is measured too. In "ab;cdef;g" the
  // sizes are 2, 4 and 1, so the result is 2.
  for (size_t i = 0; i <= recordText.size(); ++i) {
    if (i < recordText.size() && recordText[i] != ';') continue;
    if (i - start > longestSize) longest = field, longestSize = i - start;
    ++field;
    start = i + 1;
  }
  return longest;
}

// A shorter text comes back whole, as substr clamps the count. The result points into the caller's
// text.
std::string_view firstBytes(std::string_view text, int width) { return text.substr(0, size_t(width)); }

// Appends the field that `rule` makes of `cell` (without its ";"). False
// when a price or quantity cell is not a decimal number.
bool appendField(std::string& out, const FieldRule& rule, std::string_view cell) {
  switch (rule.kind) {
    case FieldRuleKind::Whole:
      out += cell;
      return true;
    case FieldRuleKind::FirstN:
      out += firstBytes(cell, rule.width);
      return true;
    case FieldRuleKind::FirstNZeroDefault:
      out += cell.empty() ? std::string_view("0") : firstBytes(cell, rule.width);
      return true;
    case FieldRuleKind::Price:
    case FieldRuleKind::Quantity: {
      const auto number = registerNumber(rule.kind, cell);
      // Nothing has been appended yet when this fails.
      if (!number) return false;
      out += *number;
      return true;
    }
  }
  return false;
}

const TableInfo& parameterInfo(int page, size_t textCount) {
  if (!isParameterPage(page)) throw std::out_of_range("not a parameter page");
  const TableInfo& info = tableInfo(page);
  if (textCount != size_t(info.fields)) throw std::invalid_argument("box count differs from the page");
  return info;
}

// nullptr for a table no page uses; checkWriteRequestFits then skips the field count.
const TableInfo* tableOfDevice(int deviceTable) {
  for (int page = 0; page < kPageCount; ++page)
    if (tableInfo(page).deviceTable == deviceTable) return &tableInfo(page);
  return nullptr;
}

}  // namespace

std::string_view trimControls(std::string_view text) {
  // Without the cast, a signed char would make bytes from 0x80 up negative, and Cyrillic letters
  // would be trimmed as blanks.
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string writeRequestPrefix(int deviceTable, int record) { return "W" + readReplyHeader(deviceTable, record); }

std::string readReplyHeader(int deviceTable, int record) {
  return std::to_string(deviceTable) + ";" + std::to_string(record) + ";";
}

EncodedRecord gridRecordText(int page, const std::vector<std::string>& cells) {
  const auto rules = gridFieldRules(page);
  if (cells.size() != rules.size()) throw std::invalid_argument("cell count differs from the page");
  EncodedRecord record;
  record.text.reserve(128);
  for (size_t i = 0; i < rules.size(); ++i) {
    const int field = int(i) + 1;
    const size_t start = record.text.size();
    if (!appendField(record.text, rules[i], cells[i]))
      return {{}, EncodeError{EncodeError::Kind::NotANumber, field}};
    // Looks at the field as encoded, so a bad byte that the rule cut off does no harm. It must run
    // before the separator is added, or that ";" would itself be refused.
    if (const auto bad = findUnsendableByte(std::string_view(record.text).substr(start)))
      return {{}, unsendable(field, bad->byte)};
    record.text += ';';
  }
  return record;
}

std::string parameterRecordText(int page, const std::vector<std::string>& texts) {
  const TableInfo& info = parameterInfo(page, texts.size());
  std::string record;
  for (const std::string& text : texts) {
    record += trimControls(text);
    record += ';';
  }
  // The service table's record has one field more than the page has boxes.
  record.append(size_t(info.recordFields - info.fields), ';');
  return record;
}

EncodedRecord parameterRecord(int page, const std::vector<std::string>& texts) {
  // Called for its exceptions alone, before any box is looked at.
  parameterInfo(page, texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    if (const auto bad = findUnsendableByte(trimControls(texts[i]))) return {{}, unsendable(int(i) + 1, bad->byte)};
  return {parameterRecordText(page, texts), std::nullopt};
}

std::optional<EncodeError> checkWriteRequestFits(int deviceTable, int record, std::string_view recordText) {
  for (size_t i = 0; i < recordText.size(); ++i) {
    const auto byte = static_cast<unsigned char>(recordText[i]);
    // A ";" has to pass here because it separates fields; a surplus one shows up only in the count
    // below.
    if (byte != ';' && !isSendableByte(byte)) return unsendable(fieldAt(recordText, i), byte);
  }
  // For table 3, record 12 the prefix "W3;12;" takes 6 bytes and leaves 190 for the record text.
  if (writeRequestPrefix(deviceTable, record).size() + recordText.size() > kWriteRequestLimit)
    return EncodeError{EncodeError::Kind::TooLongForRequest, longestField(recordText)};
  if (const TableInfo* info = tableOfDevice(deviceTable)) {
    const auto separators = std::count(recordText.begin(), recordText.end(), ';');
    const bool closed = !recordText.empty() && recordText.back() == ';';
    // Both tests are needed: with two fields expected, "a;b;c" has the right count but an open
    // end, and "a;b;c;" is closed but has one too many.
    if (separators != info->recordFields || !closed) return unsendable(0, ';');
  }
  if (readReplyHeader(deviceTable, record).size() + recordText.size() > kReadReplyLimit)
    return EncodeError{EncodeError::Kind::TooLongForReadBack, longestField(recordText)};
  return std::nullopt;
}

}  // namespace ks
