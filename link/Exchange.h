#pragma once
// The byte runs and reply lines every exchange with the register is made of.
// Used by the port, transaction and probe operations; not for callers outside
// the link.

#include <cstddef>
#include <cstdint>

#include "link/LineBytes.h"
#include "link/SerialLine.h"

namespace ks {

// Fill bytes, DC3 DC3, fill bytes: the end of a conversation. The counts
// differ between the plain release and those closing a read or a write.
struct Release {
  int fillBefore;
  int fillAfter;
};
inline constexpr Release kRelease{8, 8};
inline constexpr Release kReadRelease{5, 5};
inline constexpr Release kWriteRelease{10, 15};

// A reply text that delivers more bytes than this before its CR, dropped fill
// bytes included, is noise: reading stops there instead of for as long as the
// noise lasts.
inline constexpr size_t kReplyReadLimit = 1024;

void sendFill(SerialLine& line, int count);
void sendRelease(SerialLine& line, Release release);
// 3 fill, ACK, 3 fill: after every complete reply line.
void sendAcknowledge(SerialLine& line);
// 10 fill, DC1 DC1, the two address digits, then `fillAfter` fill bytes
// (10 for the handshake, none for the probe).
//
// Whatever waits unread in the input is dropped first. The register only
// ever answers, so before a selection nothing from it can be due: such bytes
// are what is left of an exchange that went wrong (noise, a reply cut short
// or too long, a reply to a try already given up). Left there, they would
// each spoil one try while every new selection adds a whole reply line
// behind them, so the link would never get back in step, and a stale reply
// could be taken for the answer to a later request.
void sendSelection(SerialLine& line, const char address[2], int fillAfter);
// `fill` fill bytes, then the frame, in one write.
void sendFramed(SerialLine& line, int fill, const uint8_t* frame, size_t size);

enum class ReplyRead {
  Complete,  // text and CR read
  Silent,    // nothing arrived at some byte
  TooLong,   // no CR within the area (or within kReplyReadLimit bytes)
};

// Reads a reply text up to and including its CR into `area` (capacity bytes).
// Fill bytes are dropped when `dropFill` is set, kept otherwise. Sets `length`
// to the text length; the CR is stored after the text when `storeCr` is set,
// so the text may take capacity - 1 bytes either way.
ReplyRead readReplyText(SerialLine& line, uint8_t* area, size_t capacity, bool dropFill, bool storeCr,
                        size_t& length);

// The two bytes after a reply's CR, not checked. False when one is missing.
bool readCheckBytes(SerialLine& line);

enum class SelectionReply {
  Complete,  // LF, text, CR and two check bytes
  Silent,    // not a byte arrived
  Broken,    // something arrived, but not a whole reply line
};

// The reply to a selection (handshake or poll): LF, text with fill bytes
// dropped into `replyBuffer` (text and CR), two check bytes.
SelectionReply readSelectionLine(SerialLine& line, uint8_t* replyBuffer, size_t capacity);
// True when all of it arrived.
inline bool readSelectionReply(SerialLine& line, uint8_t* replyBuffer, size_t capacity) {
  return readSelectionLine(line, replyBuffer, capacity) == SelectionReply::Complete;
}

// Reads and drops whatever keeps arriving, until the line is quiet for one
// byte time-out (or kReplyReadLimit bytes have come), so that the rest of a
// burst of noise cannot spoil the next exchange.
void drainUntilQuiet(SerialLine& line);

}  // namespace ks
