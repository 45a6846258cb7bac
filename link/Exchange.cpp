/*
 * Builds the byte runs sent to the register and takes its reply lines apart. Each run is laid out
 * in a stack buffer, with putFill returning the next free position, and goes out in a single
 * write. Replies are read byte by byte, and a read that times out ends them.
 */
#include "link/Exchange.h"

#include <array>
#include <cstring>

namespace ks {

namespace {

// Long enough for the longest single write: 11 fill bytes and a 200-byte frame.
using Run = std::array<uint8_t, 256>;

size_t putFill(Run& run, size_t at, int count) {
  std::memset(run.data() + at, kFill, size_t(count));
  return at + size_t(count);
}

}  // namespace

void sendFill(SerialLine& line, int count) {
  Run run;
  line.write(run.data(), putFill(run, 0, count));
}

// With kWriteRelease, fill takes places 0 to 9, DC3 places 10 and 11, and fill places 12 to 26: 27
// bytes in all.
void sendRelease(SerialLine& line, Release release) {
  Run run;
  size_t n = putFill(run, 0, release.fillBefore);
  run[n++] = kDc3;
  run[n++] = kDc3;
  line.write(run.data(), putFill(run, n, release.fillAfter));
}

void sendAcknowledge(SerialLine& line) {
  Run run;
  size_t n = putFill(run, 0, 3);
  run[n++] = kAck;
  line.write(run.data(), putFill(run, n, 3));
}

void sendSelection(SerialLine& line, const char address[2], int fillAfter) {
  line.discardInput();
  Run run;
  size_t n = putFill(run, 0, 10);
  run[n++] = kDc1;
  run[n++] = kDc1;
  run[n++] = uint8_t(address[0]);
  run[n++] = uint8_t(address[1]);
  line.write(run.data(), putFill(run, n, fillAfter));
}

// The caller must keep `fill` plus `size` within the 256 bytes of Run.
void sendFramed(SerialLine& line, int fill, const uint8_t* frame, size_t size) {
  Run run;
  const size_t n = putFill(run, 0, fill);
  std::memcpy(run.data() + n, frame, size);
  line.write(run.data(), n + size);
}

// The CR is tested before the room, so with a capacity of 100 a text of 99 bytes still completes,
// its CR going to area[99], while a 100th text byte gives TooLong. After a failure `area` may
// already hold part of a text.
ReplyRead readReplyText(SerialLine& line, uint8_t* area, size_t capacity, bool dropFill, bool storeCr,
                        size_t& length) {
  length = 0;
  for (size_t read = 0; read < kReplyReadLimit; ++read) {
    uint8_t byte = 0;
    if (!line.readByte(byte)) return ReplyRead::Silent;
    if (byte == kCr) {
      if (storeCr) area[length] = kCr;
      return ReplyRead::Complete;
    }
    if (dropFill && byte == kFill) continue;
    // One place stays free for the CR (or the caller's NUL).
    if (length + 1 >= capacity) return ReplyRead::TooLong;
    area[length++] = byte;
  }
  return ReplyRead::TooLong;
}

bool readCheckBytes(SerialLine& line) {
  uint8_t ignored = 0;
  // When the first byte is missing, the second is not waited for, which saves a time-out.
  return line.readByte(ignored) && line.readByte(ignored);
}

SelectionReply readSelectionLine(SerialLine& line, uint8_t* replyBuffer, size_t capacity) {
  uint8_t first = 0;
  // Only this first read can report Silent; a time-out later in the line means Broken. Unread
  // bytes of a broken line stay in the input until drained or discarded by the next sendSelection.
  if (!line.readByte(first)) return SelectionReply::Silent;
  if (first != kLf) return SelectionReply::Broken;
  size_t length = 0;
  if (readReplyText(line, replyBuffer, capacity, true, true, length) != ReplyRead::Complete) return SelectionReply::Broken;
  return readCheckBytes(line) ? SelectionReply::Complete : SelectionReply::Broken;
}

void drainUntilQuiet(SerialLine& line) {
  uint8_t ignored = 0;
  for (size_t read = 0; read < kReplyReadLimit && line.readByte(ignored); ++read) {
  }
}

}  // namespace ks
