#include "codec/ParameterRule.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <vector>

#include "codec/RecordEncoding.h"

namespace ks {
namespace {

// The values of one box: low to high, or only those listed.
struct BoxValues {
  int low;
  int high;
  std::vector<int> only;  // empty: every value from low to high
};

// Register parameters: register number 1 - 99; type 0 - 2; drawer 0 - 1;
// drawer time 0 - 250; the 0/1 switches; PC mode 0, 1, 4, 5; PC speed code
// 0 - 8; internal articles 0 - 10000.
const std::array<BoxValues, 10> kRegister{{{1, 99, {}},
                                           {0, 2, {}},
                                           {0, 1, {}},
                                           {0, 250, {}},
                                           {0, 1, {}},
                                           {0, 1, {}},
                                           {0, 1, {}},
                                           {0, 5, {0, 1, 4, 5}},
                                           {0, 8, {}},
                                           {0, 10000, {}}}};
// Receipt parameters: logo 0 - 3; logo lines 0 - 200; advertising lines
// 0 - 4; a switch; barcode height 0 - 99; a switch; copies 0 - 3; service
// receipts 0 - 3.
const std::array<BoxValues, 8> kReceipt{
    {{0, 3, {}}, {0, 200, {}}, {0, 4, {}}, {0, 1, {}}, {0, 99, {}}, {0, 1, {}}, {0, 3, {}}, {0, 3, {}}}};
// Service parameters: switches, contrast 0 - 3, scanner speed 0 - 1, scales
// 0 - 2, brightness 0 - 7.
const std::array<BoxValues, 10> kService{{{0, 1, {}},
                                          {0, 1, {}},
                                          {0, 3, {}},
                                          {0, 1, {}},
                                          {0, 1, {}},
                                          {0, 1, {}},
                                          {0, 1, {}},
                                          {0, 1, {}},
                                          {0, 2, {}},
                                          {0, 7, {}}}};

const BoxValues& boxValues(int page, int field) {
  std::span<const BoxValues> boxes;
  switch (page) {
    case 5: boxes = kRegister; break;
    case 6: boxes = kReceipt; break;
    case 7: boxes = kService; break;
    default: throw std::out_of_range("not a parameter page");
  }
  if (field < 1 || size_t(field) > boxes.size()) throw std::out_of_range("no such box");
  return boxes[size_t(field - 1)];
}

std::string allowedText(const BoxValues& values) {
  if (values.only.empty()) return std::to_string(values.low) + " - " + std::to_string(values.high);
  std::string text;
  for (int value : values.only) text += (text.empty() ? "" : ", ") + std::to_string(value);
  return text;
}

}  // namespace

std::optional<ParameterProblem> checkParameterBox(int page, int field, std::string_view text) {
  const BoxValues& values = boxValues(page, field);
  const std::string_view number = trimControls(text);  // as it is sent
  if (number.empty()) return ParameterProblem{ParameterProblem::Kind::Empty, allowedText(values)};
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return ParameterProblem{ParameterProblem::Kind::NotANumber, allowedText(values)};
  // Leading zeros are digits like any other; a long run of them is still a
  // small number, so the value is read without overflowing.
  const size_t start = std::min(number.find_first_not_of('0'), number.size());
  const std::string_view digits = number.substr(start);
  int value = 0;
  bool inRange = digits.size() <= 6;
  if (inRange)
    for (char c : digits) value = value * 10 + (c - '0');
  if (inRange) {
    inRange = value >= values.low && value <= values.high;
    if (!values.only.empty())
      inRange = std::find(values.only.begin(), values.only.end(), value) != values.only.end();
  }
  if (!inRange) return ParameterProblem{ParameterProblem::Kind::OutOfRange, allowedText(values)};
  return std::nullopt;
}

}  // namespace ks
