#pragma once
// Reading the simulator's trace (see link/TraceFile.h) and comparing the
// bytes on the line with what a test expects, written so that fill bytes,
// DC1/DC3, ACK and CRC bytes stand out:
//
//   auto d = sentDifference(trace, {fill(10), {0x11, 0x11, '0', '1'}, fill(10)});
//
// sentDifference is empty when equal, else it shows the first difference.
// With GoogleTest, tests/support/ExpectSent.h wraps it as an assertion.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

using Bytes = std::vector<uint8_t>;

struct TraceRun {
  char dir;     // 'T' tool to register, 'R' register to tool
  Bytes bytes;
};
using Trace = std::vector<TraceRun>;

// Parses trace text; a last line without LF (a run in progress) counts.
// Throws std::runtime_error for a line that is not "T"/"R" and hex bytes.
Trace parseTrace(std::string_view text);

// Reads and parses the trace file; an empty trace when there is no file.
Trace readTrace(const std::string& path);

// Every byte the tool sent (the T runs joined), or the register sent.
Bytes sentBytes(const Trace& trace);
Bytes receivedBytes(const Trace& trace);

// The device records of `table` for which the tool sent a write request, in
// the order sent.
std::vector<int> writeRequests(const Trace& trace, int table);

// n fill bytes (0xFF).
Bytes fill(size_t n);

// The bytes of a text, e.g. a record text or "R2;1;".
Bytes bytesOf(std::string_view text);

// The parts one after the other.
Bytes join(std::initializer_list<Bytes> parts);

// "ff 11 0a", as in the trace.
std::string hexBytes(const Bytes& bytes);

// Empty when `actual` equals `expected`; else where they first differ, with
// the bytes around it and both lengths.
std::string byteDifference(const Bytes& actual, const Bytes& expected);

// byteDifference of everything the tool sent and the parts joined.
std::string sentDifference(const Trace& trace, std::initializer_list<Bytes> parts);

}  // namespace ks
