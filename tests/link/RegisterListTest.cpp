// Register lists as --ecr takes them, and back in the same form.

#include <gtest/gtest.h>

#include "link/RegisterList.h"

namespace ks {
namespace {

TEST(RegisterList, ListsComeBackInTheFormTheyAreTakenIn) {
  struct Case {
    std::vector<int> numbers;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{7}, "7"},
      {{3, 4}, "3,4"},
      {{1, 3, 5, 6, 7}, "1,3,5-7"},
      {{1, 2, 3, 10, 11, 99}, "1-3,10,11,99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(registerListText(c.numbers), c.text);
    if (!c.numbers.empty()) {
      EXPECT_EQ(parseRegisterList(c.text), c.numbers) << c.text;
    }
  }
}

}  // namespace
}  // namespace ks
