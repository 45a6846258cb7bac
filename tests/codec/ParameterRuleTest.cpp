// What a parameter box may hold: digits only, within the values of its hint.

#include <gtest/gtest.h>

#include "codec/ParameterRule.h"

namespace ks {
namespace {

// Page numbers as checkParameterBox takes them; the fields in the cases count from 1.
constexpr int kRegister = 5, kReceipt = 6, kService = 7;

// Leading zeros do not count towards the value: "0010000" passes in field 10 just as "10000" does.
// Twenty nines exceed any 64-bit integer, yet must come out as OutOfRange, not as NotANumber or a
// wrapped value.
TEST(ParameterRule, DigitsWithinTheValuesOfTheBox) {
  using Kind = ParameterProblem::Kind;
  const struct {
    int page, field;
    const char* text;
    // No value means the text is accepted.
    std::optional<Kind> problem;
  } cases[] = {
      {kRegister, 1, "12", std::nullopt},
      {kRegister, 1, " 5 ", std::nullopt},     // blanks are trimmed when sent
      {kRegister, 1, "", Kind::Empty},         // the register would store it empty
      {kRegister, 9, " ", Kind::Empty},
      {kReceipt, 1, "", Kind::Empty},
      {kRegister, 1, "12a", Kind::NotANumber},
      {kRegister, 1, "-1", Kind::NotANumber},
      {kRegister, 1, "1.0", Kind::NotANumber},
      {kRegister, 1, "0", Kind::OutOfRange},   // register numbers start at 1
      {kRegister, 1, "100", Kind::OutOfRange},
      {kRegister, 4, "250", std::nullopt},
      {kRegister, 4, "251", Kind::OutOfRange},
      {kRegister, 8, "4", std::nullopt},       // PC mode: 0, 1, 4, 5
      {kRegister, 8, "3", Kind::OutOfRange},
      {kRegister, 8, "9", Kind::OutOfRange},
      {kRegister, 10, "10000", std::nullopt},
      {kRegister, 10, "0010000", std::nullopt},
      {kRegister, 10, "99999999999999999999", Kind::OutOfRange},
      {kReceipt, 2, "200", std::nullopt},
      {kReceipt, 2, "201", Kind::OutOfRange},
      {kService, 10, "7", std::nullopt},
      {kService, 10, "8", Kind::OutOfRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.field) + " '" + c.text + "'");
    const auto problem = checkParameterBox(c.page, c.field, c.text);
    // Compared before the kinds, so a text wrongly accepted or refused fails here, and the kinds
    // are read only when both exist.
    EXPECT_EQ(problem.has_value(), c.problem.has_value());
    if (problem && c.problem) {
      EXPECT_EQ(problem->kind, *c.problem);
    }
  }
  // A refusal also carries the allowed values as text: a range for field 1, a list for field 8,
  // whose values have gaps.
  EXPECT_EQ(checkParameterBox(kRegister, 1, "x")->allowed, "1 - 99");
  EXPECT_EQ(checkParameterBox(kRegister, 8, "x")->allowed, "0, 1, 4, 5");
}

}  // namespace
}  // namespace ks
