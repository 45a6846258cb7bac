#pragma once
// Request texts: R<table>;<record>; and W<table>;<record>;<record text>.

#include <cstddef>
#include <cstdint>

#include "codec/RecordEncoding.h"

namespace ks {

// A read request is built in a 20-byte area; every request must fit the
// 200-byte frame area together with LF, CR and the two CRC bytes.
inline constexpr size_t kReadRequestMax = 19;
inline constexpr size_t kRequestMax = kWriteRequestLimit;
inline constexpr size_t kFrameMax = kRequestMax + 4;

// Writes the NUL-terminated request text into `out` (capacity + 1 bytes) and
// returns its length, or 0 when it would be longer than `capacity` or a
// number is negative. `recordText` is appended as it is (nullptr: nothing).
size_t requestText(char letter, int32_t table, int32_t record, const char* recordText, char* out,
                   size_t capacity);

}  // namespace ks
