#pragma once
// The byte runs of the line written so that a reader of a test sees fill
// bytes, DC1/DC3, ACK and the frames at a glance.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ks::test {

using Bytes = std::vector<uint8_t>;

inline Bytes fill(size_t n) { return Bytes(n, 0xFF); }
inline Bytes repeat(uint8_t byte, size_t n) { return Bytes(n, byte); }
Bytes join(std::initializer_list<Bytes> parts);
inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// 10 fill, DC1 DC1, the address, then `fillAfter` fill (10 handshake, 0 poll).
Bytes selection(const char* address, size_t fillAfter);
inline Bytes handshake(const char* address) { return selection(address, 10); }
inline Bytes poll(const char* address) { return selection(address, 0); }
// 3 fill, ACK, 3 fill.
Bytes acknowledge();
// fill, DC3 DC3, fill.
Bytes release(size_t before, size_t after);
inline Bytes plainRelease() { return release(8, 8); }
inline Bytes readRelease() { return release(5, 5); }
inline Bytes writeRelease() { return release(10, 15); }
// LF, text, CR, CRC high, CRC low (built by EcrFrame, whose output the frame
// tests check against literal frames).
Bytes frame(const std::string& requestText);

// What the register sends: selection reply LF text CR c c; request reply
// ACK LF text CR c c. The check bytes are not checked by the tool.
Bytes selectionReply(const Bytes& text, std::array<uint8_t, 2> check = {0x12, 0x34});
Bytes requestReply(const Bytes& text, std::array<uint8_t, 2> check = {0x12, 0x34});

}  // namespace ks::test
