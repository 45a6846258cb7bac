#pragma once
// What a parameter box may hold. Every field of the register, receipt and
// service parameter records is a whole number in decimal, within the values
// its box's hint lists (the record layouts give the same). Blanks around the
// number are removed when it is sent. An empty box is within no box's values:
// the encoder sends it as an empty field, but the check before a write
// refuses it, as the register would store the parameter empty. One rule for
// the boxes as typed, the check before a write, and ks740ctl.

#include <optional>
#include <string>
#include <string_view>

namespace ks {

struct ParameterProblem {
  enum class Kind {
    NotANumber,  // something other than decimal digits (after trimming)
    OutOfRange,  // a number the box's values do not include
    Empty,       // nothing but blanks
  };
  Kind kind;
  std::string allowed;  // the values, as the operator reads them: "0 - 250", "0, 1, 4, 5"
  bool operator==(const ParameterProblem&) const = default;
};

// Why `text` (Windows-1251) cannot stand in box `field` (1 and up) of
// parameter page `page` (5 to 7), or nullopt when it can. Throws
// std::out_of_range for another page or box.
std::optional<ParameterProblem> checkParameterBox(int page, int field, std::string_view text);

}  // namespace ks
