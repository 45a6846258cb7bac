#pragma once
// What may stand inside a field that is sent to the register. One rule for
// every way a text reaches the line: typed, pasted, imported, loaded from a
// table file or read from the register. Texts that break it may still be
// kept and saved; they are refused when a write would send them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// Refused inside a field: bytes below 0x20 (CR ends a request frame, LF
// starts one, DC1 and DC3 select and release the register, the others are
// control characters the register cannot print), DEL 0x7F, ";" (it ends the
// field) and 0x98 (no character in Windows-1251).
bool isSendableByte(unsigned char byte);

struct UnsendableByte {
  size_t position;  // 0-based, in the field
  unsigned char byte;
  bool operator==(const UnsendableByte&) const = default;
};

// The first byte of `field` that may not be sent, or nullopt.
std::optional<UnsendableByte> findUnsendableByte(std::string_view field);

// The byte as the operator reads it: «;» for the separator, 0x09 for the others.
std::string byteName(unsigned char byte);

}  // namespace ks
