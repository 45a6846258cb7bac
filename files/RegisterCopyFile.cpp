/*
 * Writes a table's remembered records as text and reads them back under the same strict rules.
 * Both directions share one test of which bytes are escaped, so TAB and LF inside a record text
 * cannot be taken for the marks that divide the file. Parsing checks the heading, then each line's
 * number and text, and gives up the whole result at the first departure.
 */
#include "files/RegisterCopyFile.h"

#include <charconv>

namespace ks {
namespace {

constexpr std::string_view kHeading = "ks740cfg register copy 1 table ";

bool escaped(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

// Lower-case digits are refused, as composing writes upper case.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six digits fit an int, and a leading zero is refused so that each number has one spelling. A
// minus sign gets through here; the order check in parseRegisterCopyFile turns it away.
std::optional<int> wholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 6 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      // Both digits must be present: "%0" has size 2 and fails at i = 0, "%0A" has size 3 and
      // passes.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%25" gives 2 * 16 + 5 = 37, the percent sign itself.
      const auto byte = static_cast<unsigned char>(high * 16 + low);
      // Only what composing escapes may be escaped: one text, one form.
      if (!escaped(byte)) return std::nullopt;
      bytes += char(byte);
      i += 2;
    } else if (escaped(c)) {
      return std::nullopt;
    } else {
      bytes += char(c);
    }
  }
  return bytes;
}

}  // namespace

std::string composeRegisterCopyFile(int deviceTable, const RememberedRecords& records) {
  static const char hex[] = "0123456789ABCDEF";
  std::string text(kHeading);
  text += std::to_string(deviceTable) + "\n";
  for (const auto& [record, recordText] : records) {
    text += std::to_string(record) + "\t";
    // Taken as unsigned, so that bytes from 0x80 up are not negative in the comparison and the
    // shift.
    for (unsigned char c : recordText) {
      if (escaped(c)) {
        text += '%';
        text += hex[c >> 4];
        text += hex[c & 0xF];
      } else {
        text += char(c);
      }
    }
    text += '\n';
  }
  return text;
}

std::optional<RememberedRecords> parseRegisterCopyFile(std::string_view text, int deviceTable, int lastRecord) {
  // The LF is part of the comparison, so a file of table 10 does not pass for table 1.
  const std::string heading = std::string(kHeading) + std::to_string(deviceTable) + "\n";
  if (text.substr(0, heading.size()) != heading) return std::nullopt;
  text.remove_prefix(heading.size());
  RememberedRecords records;
  int previous = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const auto record = wholeNumber(line.substr(0, tab));
    // Starting from 0, this demands numbers from 1 up in rising order, which also excludes
    // repeats.
    if (!record || *record <= previous || *record > lastRecord) return std::nullopt;
    auto recordText = unescaped(line.substr(tab + 1));
    if (!recordText) return std::nullopt;
    // Numbers only rise, so the end is the right hint and no search is needed.
    records.emplace_hint(records.end(), *record, std::move(*recordText));
    previous = *record;
  }
  return records;
}

}  // namespace ks
