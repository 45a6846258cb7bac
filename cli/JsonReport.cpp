/*
 * Builds the JSON output by joining strings, without a JSON library, so commas, brackets and
 * escapes are the duty of the functions here. The report goes from registers to their operations
 * and on to the differing records and fields, each level returning a finished piece of text.
 * Strings pass through one quoting function that expects UTF-8, so they are checked or converted
 * first. No state is kept, and each complete object ends with a newline.
 */
#include "cli/JsonReport.h"

#include <cstdio>

#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing beyond
// U+10FFFF.
bool isUtf8(const std::string& text) {
  // Positions past the end read as 0, which is no continuation byte, so a cut sequence fails
  // without reading out of bounds. The cast matters where char is signed: 0xC3 would otherwise
  // become a negative number.
  const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const auto continuation = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  for (size_t i = 0; i < text.size();) {
    const unsigned c = byte(i);
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    // The first byte fixes the length. The gaps between the branches are deliberate: 80 to BF can
    // only continue a character, C0 and C1 could only start overlong forms, and F5 upwards lies
    // beyond Unicode. They all end in the final else.
    if (c < 0x80) length = 1;
    else if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      // E0 followed by less than A0 would encode a value below U+0800, which fits in two bytes.
      if (c == 0xE0) low = 0xA0;
      // ED followed by more than 9F would encode U+D800 to U+DFFF, the surrogates.
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      // The same idea for four bytes: below 90 the value would fit in three, and after F4 a byte
      // above 8F would pass U+10FFFF.
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The length test comes first, so a lone C3 at the end is refused as cut short. Only the
    // second byte has a narrowed range; later ones need just the continuation test.
    if (length > 1 && (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)) return false;
    for (size_t k = 2; k < length; ++k)
      if (!continuation(i + k)) return false;
    i += length;
  }
  return true;
}

// Expects well-formed UTF-8 and copies bytes from 0x80 upwards as they are. The loop variable must
// be unsigned: as a signed char such a byte would be negative, pass the c < 0x20 test and be
// escaped as a control character.
std::string quotedUtf8(const std::string& utf8) {
  std::string quoted = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += char(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      quoted += escaped;
    } else {
      quoted += char(c);
    }
  }
  return quoted + "\"";
}

std::string numberList(const std::vector<int>& numbers) {
  std::string text = "[";
  for (size_t i = 0; i < numbers.size(); ++i) text += (i ? ", " : "") + std::to_string(numbers[i]);
  return text + "]";
}

const char* registerOutcome(const RegisterReport& report) {
  // Tested before the exit code, because a register the series never came to also carries one, and
  // the switch would give it the name of an ordinary result.
  if (!report.reached) return "not_reached";
  switch (report.exit) {
    case ExitCode::Done: return "done";
    // Differences and failures share exit code 1, so only this name tells a script which of them
    // it was.
    case ExitCode::Failed: return report.differs() ? "differs" : "failed";
    case ExitCode::Usage: return "refused";
    case ExitCode::NoRegister:
      // NoRegister covers two cases: a register that had answered and was then lost, and one that
      // was never reached by the probe, where the stored reason gives the name.
      if (report.answered) return "device_lost";
      return unreachableName(report.unreachable);
  }
  return "failed";
}

// An operator's password is never printed: its field is listed as changed,
// with "password": true and null for both values. A record of which nothing
// is known ("known": false) has null for what the register holds.
std::string differencesArray(int page, const std::vector<RecordDifference>& differences) {
  std::string text = "[";
  for (size_t d = 0; d < differences.size(); ++d) {
    const RecordDifference& record = differences[d];
    text += std::string(d ? ", " : "") + "{\"record\": " + std::to_string(record.record) +
            ", \"row\": " + std::to_string(record.row) + ", \"known\": " + (record.unknown ? "false" : "true") +
            ", \"fields\": [";
    for (size_t f = 0; f < record.fields.size(); ++f) {
      const FieldDifference& field = record.fields[f];
      // Here the field number is used directly, without the shift by one that CSV columns need.
      const bool password = isPasswordField(page, field.field);
      // "register" is null for three reasons: a password, an unknown record, or a field the
      // register did not supply. "password" and "known" tell the first two apart from the third.
      text += std::string(f ? ", " : "") + "{\"field\": " + std::to_string(field.field) +
              ", \"name\": " + jsonString(field.name) + (password ? ", \"password\": true" : "") +
              ", \"register\": " + (password || field.registerMissing || record.unknown ? "null" : jsonRecordText(field.registerValue)) +
              ", \"file\": " + (password ? "null" : jsonRecordText(field.fileValue)) + "}";
    }
    text += "]}";
  }
  return text + "]";
}

std::string tableObject(const OperationRecord& op) {
  const TransferResult& result = op.result;
  // Any other operation name counts as sending. The same count then fills one member and 0 the
  // other: 40 records transferred by a diff give "read": 40 and "sent": 0.
  const bool read = op.operation == "read" || op.operation == "diff";
  const int done = int(result.transferred.size());
  std::string files = "[";
  for (size_t i = 0; i < op.files.size(); ++i) files += (i ? ", " : "") + jsonString(op.files[i]);
  files += "]";
  std::string text = "{\"table\": " + jsonString(tableInfo(op.page).name) +
                     ", \"operation\": " + jsonString(op.operation) +
                     ", \"outcome\": " + jsonString(operationOutcome(op)) +
                     ", \"range\": " + jsonString(op.range) +
                     ", \"only_changed\": " + (op.onlyChanged ? "true" : "false") +
                     ", \"read\": " + std::to_string(read ? done : 0) +
                     ", \"sent\": " + std::to_string(read ? 0 : done) +
                     ", \"unchanged\": " + std::to_string(result.unchanged) +
                     ", \"failed\": " + std::to_string(result.givenUp.size()) +
                     ", \"failed_records\": " + numberList(result.givenUp);
  // The members from here to "differences" appear only when they apply, so a reader of the JSON
  // must allow for their absence.
  if (op.onlyChanged) text += ", \"sent_records\": " + numberList(result.transferred);
  if (result.notKnown > 0) text += ", \"not_known\": " + std::to_string(result.notKnown);
  if (!result.moreFields.empty()) text += ", \"more_fields_records\": " + numberList(result.moreFields);
  // Differences that are present but empty mean that a comparison found none, giving "same": true
  // and an empty array; without a comparison both members are missing. A record marked unknown is
  // also an entry, so it makes "same" false.
  if (op.differences)
    text += std::string(", \"same\": ") + (op.differences->empty() ? "true" : "false") +
            ", \"differences\": " + differencesArray(op.page, *op.differences);
  return text + ", \"files\": " + files + "}";
}

// ", \"file_notes\": [...]", or nothing when there are none.
std::string notesMember(const std::vector<FileNote>& notes) {
  // The text begins with its own comma, so the caller can append it after any member, and an empty
  // result leaves the object valid.
  if (notes.empty()) return {};
  std::string text = ", \"file_notes\": [";
  for (size_t i = 0; i < notes.size(); ++i)
    text += std::string(i ? ", " : "") + "{\"file\": " + jsonString(notes[i].file) + ", \"kind\": " +
            jsonString(notes[i].kind) + ", \"text\": " + jsonString(notes[i].text) + "}";
  return text + "]";
}

}  // namespace

// The bytes C4 E0, "Да" in Windows-1251, fail the check because E0 cannot follow C4, and are
// converted. Text that passes is kept as UTF-8.
std::string jsonString(const std::string& text) { return quotedUtf8(isUtf8(text) ? text : fromCp1251(text).toStdString()); }

// Makes no check, since record bytes are known to be Windows-1251. The pair D0 90 is two letters
// there but also one valid UTF-8 letter, so jsonString would change such a text.
std::string jsonRecordText(const std::string& bytes) { return quotedUtf8(fromCp1251(bytes).toStdString()); }

std::string jsonReport(const std::string& command, const std::string& port, ExitCode exit,
                       const std::vector<RegisterReport>& registers, const std::vector<FileNote>& fileNotes) {
  std::string text = "{\"command\": " + jsonString(command);
  // convert works on files alone: no port, no register.
  if (command == "convert") return text + ", \"exit\": " + std::to_string(exitStatus(exit)) + notesMember(fileNotes) + "}\n";
  text += ", \"port\": " + jsonString(port) + ", \"exit\": " + std::to_string(exitStatus(exit)) + ", \"registers\": [";
  for (size_t r = 0; r < registers.size(); ++r) {
    const RegisterReport& report = registers[r];
    text += std::string(r ? ", " : "") + "{\"register\": " + std::to_string(report.ecr) +
            ", \"answered\": " + (report.answered ? "true" : "false") +
            ", \"exit\": " + std::to_string(exitStatus(report.exit)) +
            ", \"outcome\": " + jsonString(registerOutcome(report)) +
            (report.refusal.empty() ? std::string() : ", \"error\": " + jsonString(report.refusal)) +
            ", \"tables\": [";
    for (size_t t = 0; t < report.operations.size(); ++t)
      text += (t ? ", " : "") + tableObject(report.operations[t]);
    text += "]}";
  }
  // The register array is closed first, because the notes belong to the whole run and not to one
  // register.
  return text + "]" + notesMember(fileNotes) + "}\n";
}

// Has no "command" member, so a script should look at "exit" before it expects the shape of a full
// report.
std::string jsonUsageError(const std::string& message) {
  return "{\"exit\": " + std::to_string(exitStatus(ExitCode::Usage)) + ", \"error\": " + jsonString(message) + "}\n";
}

}  // namespace ks
