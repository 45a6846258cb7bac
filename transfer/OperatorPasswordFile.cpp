/*
 * Converts between the setting's text and the operators' passwords. The parser goes over the lines
 * once, keeping the current group and, for each operator, the line that set the password, and
 * returns at the first faulty line. Faults that only the whole text can show, a missing group or a
 * missing operator, are looked for after the last line. The writer produces the same group and key
 * spelling that the parser looks for.
 */
#include "transfer/OperatorPasswordFile.h"

#include <array>
#include <cctype>
#include <optional>

#include "transfer/OperatorPasswordSettings.h"

namespace ks {
namespace {

constexpr std::string_view kGroup = "[OperatorPasswords]";
constexpr std::string_view kKey = "Operator";

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// 1 to 20 for "Operator1" to "Operator20", otherwise nullopt.
std::optional<int> operatorOfKey(std::string_view key) {
  if (key.substr(0, kKey.size()) != kKey) return std::nullopt;
  const std::string_view digits = key.substr(kKey.size());
  // Refusing a leading zero leaves one spelling per operator: Operator7 is a key, Operator07 is
  // not.
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > kOperatorCount) return std::nullopt;
  return number;
}

// A group a person meant as the passwords' one: the same name but for letter
// case, spaces or a letter more or less at the end.
bool namedNearly(std::string_view groupLine) {
  std::string name;
  for (char c : groupLine)
    if (c != ' ' && c != '\t') name += char(std::tolower(static_cast<unsigned char>(c)));
  // The prefix stops before the final "s" and the bracket, so both [Operator Password] and
  // [operatorpasswords2] match.
  return name.rfind("[operatorpassword", 0) == 0;
}

}  // namespace

std::variant<OperatorPasswords, PasswordSettingProblem> parseOperatorPasswordText(std::string_view text) {
  using Kind = PasswordSettingProblem::Kind;
  OperatorPasswords passwords;
  std::array<int, kOperatorCount> lineOf{};
  bool inGroup = false;
  bool groupSeen = false;
  int nearGroupLine = 0;
  int lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // A last line without a newline has end at text.size(), so start lands past it and the loop
    // ends.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trimmed(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      inGroup = line == kGroup;
      groupSeen = groupSeen || inGroup;
      if (!inGroup && nearGroupLine == 0 && namedNearly(line)) nearGroupLine = lineNumber;
      continue;
    }
    const size_t equals = line.find('=');
    // Checked before the group test below, so a malformed line is a fault in other groups too.
    if (equals == std::string_view::npos || trimmed(line.substr(0, equals)).empty())
      return PasswordSettingProblem{Kind::MalformedLine, lineNumber, 0};
    if (!inGroup) continue;
    const auto number = operatorOfKey(trimmed(line.substr(0, equals)));
    // An unknown key in the group, such as Operator21, is passed over and not reported.
    if (!number) continue;
    // Line numbers start at 1, so 0 means this operator has no password yet.
    if (lineOf[size_t(*number - 1)] != 0) return PasswordSettingProblem{Kind::Duplicate, lineNumber, *number};
    std::string_view value = trimmed(line.substr(equals + 1));
    // One pair of quotes is dropped; the size test keeps a single quote mark from counting as both
    // ends. Spaces inside the quotes stay and fail the check below.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!OperatorPasswordSettings::isValidPassword(std::string(value)))
      return PasswordSettingProblem{Kind::NotAPassword, lineNumber, *number};
    passwords[size_t(*number - 1)] = std::string(value);
    lineOf[size_t(*number - 1)] = lineNumber;
  }
  // Tested before the missing keys; otherwise a text without the group would be reported as
  // lacking Operator1.
  if (!groupSeen) return PasswordSettingProblem{Kind::NoGroup, nearGroupLine, 0};
  for (int n = 1; n <= kOperatorCount; ++n)
    if (lineOf[size_t(n - 1)] == 0) return PasswordSettingProblem{Kind::Missing, 0, n};
  return passwords;
}

std::string operatorPasswordText(const OperatorPasswords& passwords) {
  std::string text = std::string(kGroup) + "\n";
  for (int n = 1; n <= kOperatorCount; ++n)
    text += std::string(kKey) + std::to_string(n) + "=" + passwords[size_t(n - 1)] + "\n";
  return text;
}

}  // namespace ks
