/*
 * Converts register lists between text and numbers; one malformed item fails the whole list, so no
 * partial result comes out.
 */
#include "link/RegisterList.h"

#include <algorithm>
#include <charconv>

namespace ks {
namespace {

std::optional<int> registerNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so the end check is what refuses "5x".
  // "07" passes as 7, while "007" is too long.
  if (text.empty() || text.size() > 2 || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > 99) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::vector<int>> parseRegisterList(std::string_view text) {
  std::vector<int> numbers;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const size_t dash = item.find('-');
    const auto first = registerNumber(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : registerNumber(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    for (int n = *first; n <= *last; ++n) numbers.push_back(n);
    // After a trailing comma the loop runs once more on an empty text, which registerNumber
    // refuses, so "1," fails.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  std::sort(numbers.begin(), numbers.end());
  // unique drops only neighbouring repeats, hence the sort first: "5-7,6" ends as 5, 6, 7.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::string registerListText(const std::vector<int>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size();) {
    size_t end = i + 1;
    while (end < numbers.size() && numbers[end] == numbers[end - 1] + 1) ++end;
    text += (text.empty() ? "" : ",") + std::to_string(numbers[i]);
    // A run of two stays a pair: {5, 6} gives "5,6".
    if (end - i >= 3)
      text += "-" + std::to_string(numbers[end - 1]);
    else if (end - i == 2)
      text += "," + std::to_string(numbers[i + 1]);
    i = end;
  }
  return text;
}

}  // namespace ks
