/*
 * Turns decimal text into a fixed number of decimals by working on digit strings alone, so the
 * length of a number is not bound by an integer or floating type. parseDecimal() splits the text
 * into sign and digits, and formatFixed() rounds and reassembles them.
 */
#include "codec/DecimalFormat.h"

#include <algorithm>

namespace ks {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view takeDigits(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && isDigit(text[n])) ++n;
  const std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

// Adds one unit in the last place of `digits`; true when it carries out of the
// first digit (all nines).
bool incrementDigits(std::string& digits) {
  // Runs from the last digit to the left: "129" becomes "130" and returns false, "99" becomes "00"
  // and returns true. An empty string returns true, passing the unit on to the caller.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

}  // namespace

std::optional<DecimalNumber> parseDecimal(std::string_view text) {
  text = trimBlanks(text);
  DecimalNumber number;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    number.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  number.integerDigits = std::string(takeDigits(text));
  if (!text.empty() && (text.front() == '.' || text.front() == ',')) {
    text.remove_prefix(1);
    number.fractionDigits = std::string(takeDigits(text));
  }
  // Whatever the steps above did not consume, such as a second separator, makes the text invalid.
  if (!text.empty()) return std::nullopt;
  if (number.integerDigits.empty() && number.fractionDigits.empty()) return std::nullopt;
  return number;
}

std::string formatFixed(const DecimalNumber& number, int decimals) {
  const size_t kept = size_t(std::max(decimals, 0));
  std::string integer = number.integerDigits;
  std::string fraction = number.fractionDigits;
  // Must be read before resize() drops the digit; the first dropped digit alone decides.
  const bool roundUp = fraction.size() > kept && fraction[kept] >= '5';
  fraction.resize(kept, '0');
  // 9.995 with 2 decimals: "99" turns to "00" and carries, "9" turns to "0" and carries, and the
  // inserted 1 gives "10.00".
  if (roundUp && incrementDigits(fraction) && incrementDigits(integer)) integer.insert(0, 1, '1');

  // Leading zeros go, one digit stays.
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  if (integer.empty()) integer.push_back('0');

  // Tested after rounding, so that -0.004 loses its sign but -0.005 becomes "-0.01".
  const bool zero = integer == "0" && fraction.find_first_not_of('0') == std::string::npos;
  std::string out;
  out.reserve(integer.size() + fraction.size() + 2);
  if (number.negative && !zero) out += '-';
  out += integer;
  if (kept > 0) {
    out += '.';
    out += fraction;
  }
  return out;
}

std::optional<std::string> formatDecimalText(std::string_view text, int decimals) {
  const auto number = parseDecimal(text);
  if (!number) return std::nullopt;
  return formatFixed(*number, decimals);
}

}  // namespace ks
