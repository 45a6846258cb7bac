/*
 * Builds a request left to right in the caller's buffer; a return of 0 may leave an unterminated
 * beginning there.
 */
#include "link/RequestText.h"

#include <charconv>
#include <cstring>

namespace ks {

namespace {

// Appends `value` in plain decimal and a ';'. False when it does not fit.
bool putNumber(int32_t value, char*& at, char* end) {
  const auto [next, ec] = std::to_chars(at, end, value);
  // A number that exactly fills the area is refused too, as its ';' would have no room.
  if (ec != std::errc() || next == end) return false;
  *next = ';';
  at = next + 1;
  return true;
}

}  // namespace

size_t requestText(char letter, int32_t table, int32_t record, const char* recordText, char* out,
                   size_t capacity) {
  if (table < 0 || record < 0 || capacity == 0) return 0;
  char* at = out;
  char* const end = out + capacity;
  *at++ = letter;
  if (!putNumber(table, at, end) || !putNumber(record, at, end)) return 0;
  const size_t textLength = recordText ? std::strlen(recordText) : 0;
  // The text may use all the room left: the NUL then lands in out[capacity], the caller's extra
  // byte.
  if (textLength > size_t(end - at)) return 0;
  std::memcpy(at, recordText ? recordText : "", textLength);
  at += textLength;
  *at = '\0';
  return size_t(at - out);
}

}  // namespace ks
