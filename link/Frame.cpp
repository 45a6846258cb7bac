#include <cstring>

#include "link/Ecr.h"
#include "link/LineBytes.h"

namespace ks {

// The register's CRC, byte-pair form: the 16-bit register is held as two bytes
// H and L; each covered byte shifts in through L, and two zero bytes complete
// the division at the end. Equal to the direct MSB-first form with 0x8001.
uint16_t EcrCrc(const uint8_t* data, size_t size) {
  uint8_t high = 0, low = 0;
  auto step = [&](uint8_t d) {
    uint8_t a = high;
    for (int i = 0; i < 7; ++i) a = uint8_t((a >> 1) ^ high);
    const uint8_t newLow = uint8_t(d ^ a);
    high = uint8_t(low ^ ((a & 1u) << 7));
    low = newLow;
  };
  for (size_t i = 0; i < size; ++i) step(data[i]);
  step(0);
  step(0);
  return uint16_t((high << 8) | low);
}

uint8_t* EcrFrame(const char* text, uint8_t* out) {
  const size_t n = std::strlen(text);
  out[0] = kLf;
  std::memcpy(out + 1, text, n);
  out[n + 1] = kCr;
  const uint16_t crc = EcrCrc(out + 1, n + 1);
  out[n + 2] = uint8_t(crc >> 8);
  out[n + 3] = uint8_t(crc & 0xFF);
  return out;
}

}  // namespace ks
