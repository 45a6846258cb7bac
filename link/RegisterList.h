#pragma once
// A list of register numbers as a command line gives it: numbers and ranges
// separated by commas, "1,3,5-7". Several registers share one line, each
// selected by its own two-digit number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// The numbers in ascending order, each once; nullopt when the text is not
// such a list or names a number outside 1 to 99 (or a range that runs
// backwards).
std::optional<std::vector<int>> parseRegisterList(std::string_view text);

// The numbers (ascending) in that form, runs of three or more as ranges:
// {1, 3, 5, 6, 7} gives "1,3,5-7"; empty for none.
std::string registerListText(const std::vector<int>& numbers);

}  // namespace ks
