#pragma once
// Prices and quantities as the register takes them: a decimal number with a
// fixed count of decimals, rounded on the decimal digits themselves (never on
// a binary double, which would turn 2.675 into 2.67).

#include <optional>
#include <string>
#include <string_view>

namespace ks {

// A decimal number as written: sign and digit strings, no value conversion.
struct DecimalNumber {
  bool negative = false;
  std::string integerDigits;   // may be empty (".5") or hold leading zeros
  std::string fractionDigits;  // may be empty ("5" or "5.")
};

// Reads a decimal number: optional blanks, an optional "+" or "-", digits with
// at most one decimal separator ("." or ","), optional blanks. At least one
// digit is required; no thousands separator, no exponent. nullopt otherwise
// (empty text, a lone blank, letters, "1.2.3", "1 000").
std::optional<DecimalNumber> parseDecimal(std::string_view text);

// Writes `number` with exactly `decimals` digits after ".", at least one digit
// before it, no leading zeros, halves rounded away from zero, and "-" in front
// only when the written value is not zero ("-0.001" gives "0.00").
std::string formatFixed(const DecimalNumber& number, int decimals);

// parseDecimal and formatFixed together: "12,5" with 2 decimals gives "12.50".
std::optional<std::string> formatDecimalText(std::string_view text, int decimals);

}  // namespace ks
