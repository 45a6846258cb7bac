/*
 * Decides byte by byte what a field may carry, and names a refused byte for display; the search
 * and the record encoders share isSendableByte, so changing it changes all their checks.
 */
#include "codec/SendableText.h"

#include <cstdio>

namespace ks {

bool isSendableByte(unsigned char byte) { return byte >= 0x20 && byte != 0x7F && byte != ';' && byte != 0x98; }

std::optional<UnsendableByte> findUnsendableByte(std::string_view field) {
  for (size_t i = 0; i < field.size(); ++i)
    if (!isSendableByte(static_cast<unsigned char>(field[i]))) return UnsendableByte{i, static_cast<unsigned char>(field[i])};
  return std::nullopt;
}

std::string byteName(unsigned char byte) {
  if (byte == ';') return "«;»";
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", unsigned(byte));
  return code;
}

}  // namespace ks
