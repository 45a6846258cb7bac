#pragma once
// The text of the operators' password setting, read whole: an INI text with
// the group [OperatorPasswords] and the keys Operator1 to Operator20, each a
// number of one or two digits. Blank lines, comments (";" or "#" first) and
// other groups are allowed; any other line, a key given twice, a value that
// is not such a number, an operator without a key, or a text without the
// group itself (a group named nearly so, [operatorpasswords] or
// [OperatorPassword], is not it) is a fault of the setting, named by its line. Problems name lines and keys, never a value:
// the values are passwords.

#include <string>
#include <string_view>
#include <variant>

#include "codec/DefaultRecords.h"

namespace ks {

struct PasswordSettingProblem {
  enum class Kind { MalformedLine, NotAPassword, Duplicate, Missing, NoGroup };
  Kind kind = Kind::MalformedLine;
  int line = 0;            // from 1; 0 for Missing; for NoGroup the group named nearly so, or 0
  int operatorNumber = 0;  // NotAPassword, Duplicate, Missing
};

std::variant<OperatorPasswords, PasswordSettingProblem> parseOperatorPasswordText(std::string_view text);

// The setting's text as the tool writes it for `passwords`.
std::string operatorPasswordText(const OperatorPasswords& passwords);

}  // namespace ks
