/*
 * Runs the register's protocol as a state machine, one byte at a time. Bytes outside a frame go
 * through the control scan, which recognises a selection or a release; once selected, an LF opens
 * a frame, a CR closes its text, and two more bytes complete it. The state is back at idle before
 * a frame is answered, so a request needs its own selection. Replies are appended to one output
 * string, and the fault counters are used up in this object's own copy, so the order of the checks
 * decides which fault a request meets.
 */
#include "sim/RegisterMachine.h"

#include <algorithm>
#include <optional>

#include "link/Ecr.h"
#include "link/LineBytes.h"
#include "sim/RegisterTables.h"
#include "sim/ReplyText.h"
#include "sim/SimRequest.h"

namespace ks {

namespace {

// The simulator's own choice for "not ACK".
constexpr uint8_t kNak = 0x15;

// The register's receive buffer: a frame text longer than this is dropped
// unanswered (the tool never sends more than 196 bytes).
constexpr size_t kMaxFrameText = 250;

// A long read reply is padded with "0;" fields to at least this many bytes.
constexpr size_t kLongReplySize = 120;

// Line noise standing in for a selection reply (a fault, or a port at another
// speed): no LF, no CR, a NUL.
const std::string kNoise("\x3F\x00\xA5", 3);

uint16_t crcOf(const std::string& bytes) {
  return EcrCrc(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

// The address is kept as two digits, so 7 becomes "07". The tables are held by reference and must
// outlive this object.
RegisterMachine::RegisterMachine(int ecr, RegisterTables& tables, SimFaults faults, LineCheck hearing)
    : address_{char('0' + ecr / 10 % 10), char('0' + ecr % 10)},
      tables_(tables),
      faults_(std::move(faults)),
      hearing_(std::move(hearing)) {}

std::string RegisterMachine::feed(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // A hang-up can strike in the middle of the input; the remaining bytes are dropped, but
    // replies already collected are still returned.
    if (hungUp_) break;
    take(uint8_t(c), out);
  }
  return out;
}

void RegisterMachine::reset() {
  state_ = State::Idle;
  dc1Run_ = dc3Run_ = 0;
  firstDigit_ = 0;
}

void RegisterMachine::take(uint8_t byte, std::string& out) {
  switch (state_) {
    case State::InFrame:
      if (byte == kCr) {
        state_ = State::FrameCheck;
        frameCheck_.clear();
      } else if (frameText_.size() >= kMaxFrameText) {
        // The 251st text byte without a CR abandons the frame; what follows is scanned as control
        // bytes until a new selection.
        state_ = State::Idle;
      } else {
        frameText_ += char(byte);
      }
      return;
    case State::FrameCheck:
      // The check bytes are counted, not interpreted, because a CRC byte may happen to equal CR,
      // LF or DC1.
      frameCheck_ += char(byte);
      if (frameCheck_.size() == 2) {
        state_ = State::Idle;
        answerFrame(out);
      }
      return;
    case State::Selected:
      if (byte == kLf) {
        state_ = State::InFrame;
        frameText_.clear();
        dc1Run_ = dc3Run_ = 0;
        return;
      }
      break;
    case State::Idle:
      break;
  }
  scanControl(byte, out);
}

// DC1 DC1 and two digits select a register; DC3 DC3 releases it.
void RegisterMachine::scanControl(uint8_t byte, std::string& out) {
  if (byte == kDc3) {
    if (++dc3Run_ == 2) reset();
    dc1Run_ = 0;
    firstDigit_ = 0;
    return;
  }
  dc3Run_ = 0;
  if (byte == kDc1) {
    // Capped at 2, so a longer run of DC1 still introduces an address.
    dc1Run_ = std::min(dc1Run_ + 1, 2);
    firstDigit_ = 0;
    return;
  }
  if (dc1Run_ == 2 && byte >= '0' && byte <= '9') {
    // Zero can mean "no digit yet" because the characters '0' to '9' are 0x30 to 0x39.
    if (firstDigit_ == 0) {
      firstDigit_ = byte;
      return;
    }
    const std::string address{char(firstDigit_), char(byte)};
    dc1Run_ = 0;
    firstDigit_ = 0;
    answerSelection(address, out);
    return;
  }
  dc1Run_ = 0;
  firstDigit_ = 0;
}

void RegisterMachine::answerSelection(const std::string& address, std::string& out) {
  state_ = State::Idle;
  if (address != address_) return;
  // With hangupAfter at 2, the first selection of this number after two frames kills the line; at
  // 0 the very first selection does.
  if (faults_.hangupAfter >= 0 && requests_ >= faults_.hangupAfter) {
    hungUp_ = true;
    return;
  }
  if (faults_.silent) return;
  const Hearing heard = hearing();
  if (heard == Hearing::OtherSpeed) out += kNoise;
  if (heard != Hearing::Clear) return;
  state_ = State::Selected;
  // The register is already selected here, so a frame sent after the noise is still accepted.
  // Returning early leaves noLf untouched.
  if (faults_.garbage > 0) {
    --faults_.garbage;
    out += kNoise;
    return;
  }
  std::string line = replyLine(withFill(address_ + ";"));
  if (faults_.noLf > 0) {
    --faults_.noLf;
    line.erase(0, 1);
  }
  out += line;
}

void RegisterMachine::answerFrame(std::string& out) {
  ++requests_;
  if (faults_.silent || hearing() != Hearing::Clear) return;
  const bool crcMatches = frameCrcMatches();
  const auto request = crcMatches ? parseSimRequest(frameText_) : std::nullopt;
  if (request && faults_.silentRecords.count({request->table, request->record})) return;
  std::string text;
  if (!crcMatches) {
    text = errorReplyText(SimError::BadCheckBytes);
  } else if (faults_.notAck > 0) {
    --faults_.notAck;
    out += char(kNak);
    return;
  } else if (faults_.errorReplies > 0) {
    --faults_.errorReplies;
    text = errorReplyText(SimError::Injected);
  } else {
    text = request ? carryOut(*request) : errorReplyText(SimError::BadRequest);
    // The request has been carried out by now, so a write is stored although its reply is cut. For
    // "3;12;" (5 bytes) only "3;" goes out.
    if (faults_.cutReply > 0) {
      --faults_.cutReply;
      out += std::string{char(kAck), char(kLf)} + text.substr(0, text.size() / 2);
      return;
    }
  }
  out += char(kAck);
  out += replyLine(text);
}

bool RegisterMachine::frameCrcMatches() const {
  // The CRC covers the text and the CR but not the LF, high byte first. The casts keep bytes above
  // 0x7F from comparing as negative where char is signed.
  const uint16_t crc = crcOf(frameText_ + char(kCr));
  return uint8_t(frameCheck_[0]) == (crc >> 8) && uint8_t(frameCheck_[1]) == (crc & 0xFF);
}

std::string RegisterMachine::carryOut(const SimRequest& request) {
  const int records = tables_.recordCount(request.table);
  if (records == 0) return errorReplyText(SimError::NoSuchTable);
  if (request.record < 1 || request.record > records) return errorReplyText(SimError::NoSuchRecord);
  // Comes after the existence checks, so a missing table or record gives E03 or E04 even when
  // listed here.
  if (faults_.errorRecords.count({request.table, request.record}))
    return errorReplyText(SimError::Injected);
  const std::string header = replyHeader(request.table, request.record);

  if (request.write) {
    if (!isStorableText(request.recordText) || !fitsReadReply(request.table, request.record, request.recordText))
      return errorReplyText(SimError::CannotStore);
    if (!tables_.store(request.table, request.record, request.recordText)) {
      if (note_) note_("cannot keep record " + header + " in the state folder; answered an error reply");
      return errorReplyText(SimError::CannotStore);
    }
    return withFill(header);
  }

  std::string text = header + tables_.record(request.table, request.record);
  for (int i = 0; i < faults_.extraFields; ++i) text += "X;";
  // Fields of two bytes are added, so a reply of odd length ends at 121 bytes.
  if (faults_.longReplies > 0) {
    --faults_.longReplies;
    while (text.size() < kLongReplySize) text += "0;";
  }
  return text;
}

// LF, text, CR and the two check bytes.
std::string RegisterMachine::replyLine(const std::string& text) const {
  std::string line(1, char(kLf));
  line += text;
  line += char(kCr);
  if (faults_.checkBytes) {
    line += char((*faults_.checkBytes)[0]);
    line += char((*faults_.checkBytes)[1]);
  } else {
    // Any fill bytes are already in the text, so the CRC covers them too.
    const uint16_t crc = crcOf(text + char(kCr));
    line += char(crc >> 8);
    line += char(crc & 0xFF);
  }
  return line;
}

// A fill byte before every byte of the text, when asked for; only where the
// tool drops fill bytes (selection replies and write replies).
std::string RegisterMachine::withFill(const std::string& text) const {
  if (!faults_.fillInReplies) return text;
  std::string mixed;
  for (char c : text) {
    mixed += char(kFill);
    mixed += c;
  }
  return mixed;
}

}  // namespace ks
