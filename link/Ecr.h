#pragma once
// The device link: plain functions over one process-wide LinkState, as the
// register's protocol is specified. Every function returns a 32-bit signed
// result: 0 or more (or exactly 1) for success, a small negative code for
// failure. Callers outside the link test only the sign.
//
// Codes: -1 no port open / no answer to the selection handshake / port number
// outside 1..9 (open); -2 register number outside 1..99 / speed outside the
// speed table (open); -3 port cannot be opened / register did not answer
// (probe); -4 line settings rejected; -5 settings or time-outs cannot be
// applied; -10 mode not 0 or 1; -12 reply missing or incomplete; -15 error
// reply from the register.

#include <cstdint>
#include <string>

namespace ks {

// Opens port COMn (n = 1..9, mapped to a device by the port list) at a speed
// of the speed table, N,8,2, no flow control, DTR on. 1, or -1/-2/-3/-4/-5.
int32_t EcrOpenPort(int32_t port, int32_t baud);

// Sends the release sequence, drains and closes the open port when `port` is
// its number. 1, or -1 (not the open port, nothing open, or close failed).
int32_t EcrClosePort(int32_t port);

// Builds the request frame of `text` (at most 196 bytes) into `out` (at least
// strlen(text) + 4 bytes): LF, text, CR, CRC high, CRC low. Returns out.
uint8_t* EcrFrame(const char* text, uint8_t* out);

// The frame CRC over `size` bytes (text and CR), polynomial 0x8001, initial 0.
uint16_t EcrCrc(const uint8_t* data, size_t size);

// Selection handshake of the register in the device address: 0, or -1.
int32_t EcrSync();

// Reads record `record` of device table `table` from register `ecr` into
// `buffer` (at least 100 bytes), NUL-terminated. Text length, or -10/-2/-1/-12/-15.
int32_t EcrReadRecord(int32_t ecr, int32_t table, int32_t record, char* buffer, int32_t mode);

// Writes the NUL-terminated record text `text`. Frame length, or -10/-2/-1/-12/-15.
int32_t EcrWriteRecord(int32_t ecr, int32_t table, int32_t record, const char* text, int32_t mode);

// Release sequence, then a wait of just over one second. 1, or -1 with no port open.
int32_t EcrStop();

// Is register n (1..99) there? 1, or -2/-1/-3.
int32_t EcrProbe(int32_t n);

// The probe's own selection exchange: 0, or -1 after 16 tries.
int32_t EcrPoll();

// The text of the last system error seen by the link (for the connection panel).
std::string EcrLastErrorText();

}  // namespace ks
