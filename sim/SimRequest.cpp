/*
 * Parses a request from front to back: the letter, two numbers that takeNumber cuts off with their
 * ';', and the rest, so "W3;12;ab;" gives table 3, record 12, text "ab;".
 */
#include "sim/SimRequest.h"

namespace ks {

namespace {

// Reads a decimal number ending in ';' from the front of `text`.
std::optional<int> takeNumber(std::string_view& text) {
  const size_t end = text.find(';');
  // Six digits at most keep value below 1000000, so it cannot overflow.
  if (end == std::string_view::npos || end == 0 || end > 6) return std::nullopt;
  // "0" passes, "07" does not.
  if (end > 1 && text[0] == '0') return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(end + 1);
  return value;
}

}  // namespace

std::optional<SimRequest> parseSimRequest(std::string_view text) {
  if (text.empty() || (text[0] != 'R' && text[0] != 'W')) return std::nullopt;
  SimRequest request;
  request.write = text[0] == 'W';
  text.remove_prefix(1);
  const auto table = takeNumber(text);
  const auto record = table ? takeNumber(text) : std::nullopt;
  if (!record) return std::nullopt;
  // A read has to end at its second ';'.
  if (!request.write && !text.empty()) return std::nullopt;
  request.table = *table;
  request.record = *record;
  request.recordText = std::string(text);
  return request;
}

}  // namespace ks
