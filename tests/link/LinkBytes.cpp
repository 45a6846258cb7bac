/*
 * Assembles the byte runs that link tests expect to be sent or queue as replies, each as a new
 * vector. Request frames go through EcrFrame, while replies take their two check bytes from the
 * caller.
 */
#include "tests/link/LinkBytes.h"

#include "link/Ecr.h"

namespace ks::test {

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Reads exactly two characters of the address. For "42" with ten fill bytes after it, the result
// is 10 + 2 + 2 + 10 = 24 bytes.
Bytes selection(const char* address, size_t fillAfter) {
  Bytes bytes = fill(10);
  bytes.insert(bytes.end(), {0x11, 0x11, uint8_t(address[0]), uint8_t(address[1])});
  bytes.insert(bytes.end(), fillAfter, 0xFF);
  return bytes;
}

Bytes acknowledge() { return {0xFF, 0xFF, 0xFF, 0x06, 0xFF, 0xFF, 0xFF}; }

Bytes release(size_t before, size_t after) {
  Bytes bytes = fill(before);
  bytes.insert(bytes.end(), {0x13, 0x13});
  bytes.insert(bytes.end(), after, 0xFF);
  return bytes;
}

Bytes frame(const std::string& requestText) {
  // The four extra bytes are LF, CR and the two CRC bytes, so "R2;1;" needs 9.
  Bytes bytes(requestText.size() + 4);
  EcrFrame(requestText.c_str(), bytes.data());
  return bytes;
}

Bytes selectionReply(const Bytes& text, std::array<uint8_t, 2> check) {
  Bytes bytes{0x0A};
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.insert(bytes.end(), {0x0D, check[0], check[1]});
  return bytes;
}

// With the default check bytes, "OK" becomes 06 0A 4F 4B 0D 12 34.
Bytes requestReply(const Bytes& text, std::array<uint8_t, 2> check) {
  Bytes bytes{0x06};
  const Bytes line = selectionReply(text, check);
  bytes.insert(bytes.end(), line.begin(), line.end());
  return bytes;
}

}  // namespace ks::test
