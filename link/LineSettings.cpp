/*
 * Writes the device-control text for a port and speed, and reads such a text back into
 * LineSettings. EcrOpenDevice takes both steps in turn, once isTableSpeed has passed the speed.
 * The parser does not consult the table: it accepts any positive speed.
 */
#include "link/LineSettings.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace ks {

bool isTableSpeed(int32_t baud) {
  return std::find(kSpeedTable.begin(), kSpeedTable.end(), baud) != kSpeedTable.end();
}

std::string deviceControlText(int32_t port, int32_t baud) {
  return "COM" + std::to_string(port) + ":" + std::to_string(baud) + ",N,8,2";
}

namespace {

std::optional<int32_t> decimal(std::string_view digits) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Conversion stops at the first character that is no digit, so "8x" yields 8 but leaves end
  // short and is refused. Overflow shows in ec. A minus sign is accepted here; the caller's range
  // checks refuse it.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<Parity> parityOf(std::string_view letter) {
  if (letter == "N") return Parity::None;
  if (letter == "E") return Parity::Even;
  if (letter == "O") return Parity::Odd;
  return std::nullopt;
}

}  // namespace

std::optional<LineSettings> lineSettingsFromText(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == 0 || colon == std::string::npos) return std::nullopt;
  std::string_view rest(text);
  rest.remove_prefix(colon + 1);

  std::array<std::string_view, 4> parts;  // speed, parity, data bits, stop bits
  for (size_t i = 0; i < parts.size(); ++i) {
    const size_t comma = rest.find(',');
    const bool last = i + 1 == parts.size();
    // A comma must follow each of the first three parts and not the fourth: "19200,N,8" fails at
    // the third part, "19200,N,8,2,X" at the fourth.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    parts[i] = rest.substr(0, comma);
    rest.remove_prefix(last ? rest.size() : comma + 1);
  }

  const auto baud = decimal(parts[0]);
  const auto parity = parityOf(parts[1]);
  const auto dataBits = decimal(parts[2]);
  const auto stopBits = decimal(parts[3]);
  if (!baud || *baud <= 0 || !parity || !dataBits || *dataBits < 5 || *dataBits > 8 || !stopBits ||
      (*stopBits != 1 && *stopBits != 2))
    return std::nullopt;

  LineSettings settings;
  settings.baud = *baud;
  settings.parity = *parity;
  settings.dataBits = *dataBits;
  settings.stopBits = *stopBits;
  return settings;
}

}  // namespace ks
