/*
 * Turns trace text into runs of bytes and helps tests pick, build and compare byte sequences.
 * parseTrace hands each line to parseRun; joinRuns then flattens the runs of one direction, so a
 * comparison does not depend on where one run ended and the next began. sentDifference joins the
 * expected parts in the same way and leaves the wording to byteDifference.
 */
#include "tests/support/Trace.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ks {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

TraceRun parseRun(std::string_view line, int lineNumber) {
  auto fail = [&] { throw std::runtime_error("trace line " + std::to_string(lineNumber) + " is not a run of bytes"); };
  if (line.empty() || (line[0] != 'T' && line[0] != 'R')) fail();
  TraceRun run{line[0], {}};
  line.remove_prefix(1);
  while (!line.empty()) {
    // Each byte takes three characters, a blank and two hex digits: "T ff 1" fails at " 1", and so
    // does a line with a trailing blank or CR.
    if (line.size() < 3 || line[0] != ' ') fail();
    const int high = hexDigit(line[1]), low = hexDigit(line[2]);
    if (high < 0 || low < 0) fail();
    run.bytes.push_back(uint8_t(high * 16 + low));
    line.remove_prefix(3);
  }
  return run;
}

Bytes joinRuns(const Trace& trace, char dir) {
  Bytes all;
  for (const TraceRun& run : trace)
    if (run.dir == dir) all.insert(all.end(), run.bytes.begin(), run.bytes.end());
  return all;
}

}  // namespace

Trace parseTrace(std::string_view text) {
  Trace trace;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    ++lineNumber;
    trace.push_back(parseRun(text.substr(0, end), lineNumber));
    // Without an LF the rest was the last line. An LF at the very end leaves nothing to parse,
    // while an empty line in between makes parseRun throw.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return trace;
}

Trace readTrace(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return parseTrace(text.str());
}

Bytes sentBytes(const Trace& trace) { return joinRuns(trace, 'T'); }
Bytes receivedBytes(const Trace& trace) { return joinRuns(trace, 'R'); }

std::vector<int> writeRequests(const Trace& trace, int table) {
  const Bytes sent = sentBytes(trace);
  const std::string text(sent.begin(), sent.end());
  // The LF ties the match to the start of a request, and the semicolon keeps table 1 from matching
  // "W10;".
  const std::string head = "\nW" + std::to_string(table) + ";";
  std::vector<int> records;
  // std::stoi stops at the first character after the digits, so "12;..." gives 12; it throws when
  // no number follows the head.
  for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1))
    records.push_back(std::stoi(text.substr(at + head.size())));
  return records;
}

Bytes fill(size_t n) { return Bytes(n, 0xFF); }

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string hexBytes(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 0x0F];
  }
  return text;
}

std::string byteDifference(const Bytes& actual, const Bytes& expected) {
  if (actual == expected) return {};
  // This form of std::mismatch stops at the end of the shorter sequence, so when one is a prefix
  // of the other the offset is the shorter length.
  const size_t at = size_t(std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
                           actual.begin());
  // The excerpt starts up to 8 bytes before the difference and ends 16 after it: for offset 20 it
  // holds bytes 12 to 35.
  const size_t from = at > 8 ? at - 8 : 0;
  auto excerpt = [&](const Bytes& bytes) {
    const size_t begin = std::min(from, bytes.size()), end = std::min(at + 16, bytes.size());
    return (begin > 0 ? "... " : "") + hexBytes(Bytes(bytes.begin() + long(begin), bytes.begin() + long(end))) +
           (end < bytes.size() ? " ..." : "");
  };
  return "bytes differ at offset " + std::to_string(at) + " (actual " + std::to_string(actual.size()) +
         " bytes, expected " + std::to_string(expected.size()) + " bytes)\n  actual:   " + excerpt(actual) +
         "\n  expected: " + excerpt(expected);
}

std::string sentDifference(const Trace& trace, std::initializer_list<Bytes> parts) {
  return byteDifference(sentBytes(trace), join(parts));
}

}  // namespace ks
