#pragma once
// The byte values the line to the register is made of, for the link and for
// whatever stands in for the register.

#include <cstdint>

namespace ks {

inline constexpr uint8_t kFill = 0xFF;  // sent around every control sequence
inline constexpr uint8_t kDc1 = 0x11;   // two select a register
inline constexpr uint8_t kDc3 = 0x13;   // two release it
inline constexpr uint8_t kAck = 0x06;
inline constexpr uint8_t kLf = 0x0A;    // starts every frame and reply line
inline constexpr uint8_t kCr = 0x0D;    // ends the text of every frame and reply

}  // namespace ks
