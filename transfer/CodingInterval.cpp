#include "transfer/CodingInterval.h"

#include <charconv>

#include "workspace/Catalogue.h"

namespace ks {
namespace {

// The articles table's size: the bounds of every box of the interval.
constexpr int kIntervalLimit = 10000;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

TransferRange wholeTableRange(int page) { return {1, tableInfo(page).records, 1}; }

std::optional<int> parseWholeNumber(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  if (begin < end && text[begin] == '+') ++begin;
  if (begin == end) return std::nullopt;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  auto [stop, error] = std::from_chars(first, last, value);
  if (error != std::errc() || stop != last) return std::nullopt;
  return value;
}

std::variant<TransferRange, CodingIntervalError> checkCodingInterval(const CodingIntervalInput& input) {
  const CodingIntervalError badBounds{CodingIntervalError::Kind::BadBounds, {}, {}};
  // Each box is converted when its own check comes up: a wrong first box is
  // reported before a box after it that is not a number.
  auto boxValue = [](const char* label, const std::string& text) -> std::variant<int, CodingIntervalError> {
    if (auto value = parseWholeNumber(text)) return *value;
    return CodingIntervalError{CodingIntervalError::Kind::NotWholeNumber, label, text};
  };
  auto inBounds = [](int value) { return value >= 1 && value <= kIntervalLimit; };

  auto first = boxValue("Начало", input.first);
  if (auto* error = std::get_if<CodingIntervalError>(&first)) return *error;
  if (!inBounds(std::get<int>(first))) return badBounds;
  auto last = boxValue("Конец", input.last);
  if (auto* error = std::get_if<CodingIntervalError>(&last)) return *error;
  if (!inBounds(std::get<int>(last))) return badBounds;
  auto device = boxValue("Номер первой записи в ЭККА:", input.deviceFirst);
  if (auto* error = std::get_if<CodingIntervalError>(&device)) return *error;
  if (!inBounds(std::get<int>(device))) return badBounds;

  const int rows = std::get<int>(last) - std::get<int>(first);
  // The last device record reached, Edit4 + rows, may not pass the table's end.
  if (rows > kIntervalLimit - std::get<int>(device)) return badBounds;
  if (rows < 0) return badBounds;
  return TransferRange{std::get<int>(first), std::get<int>(last), std::get<int>(device)};
}

}  // namespace ks
