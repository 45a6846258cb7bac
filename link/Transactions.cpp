#include <cstring>
#include <optional>

#include "link/Ecr.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "link/PriorityRaise.h"
#include "link/RequestText.h"

namespace ks {

namespace {

constexpr int kSyncTries = 5;
constexpr int kAttempts = 10;  // the register repeats an error reply; so do we
constexpr uint8_t kErrorReply = 'E';
// A read reply is collected in a private 100-byte area: at most 99 text bytes.
constexpr size_t kReadReplyArea = kReadReplyLimit + 1;

// What one request-and-reply exchange (after the handshake) came to.
// Silent: not one byte came after the request.
enum class Outcome { Done, ErrorReply, NotAcknowledged, Broken, Silent };

// Checks shared by both transactions: -10, -2 or 0.
int32_t checkArguments(int32_t ecr, int32_t mode) {
  if (mode != 0 && mode != 1) return -10;
  if (ecr < 1 || ecr > 99) return -2;
  return 0;
}

// ACK, then the one byte the register sends before its text (LF).
Outcome readAcknowledgement(SerialLine& line) {
  uint8_t byte = 0;
  if (!line.readByte(byte)) return Outcome::Silent;
  if (byte != kAck) return Outcome::NotAcknowledged;
  return line.readByte(byte) ? Outcome::Done : Outcome::Broken;
}

// Reply text, CR, check bytes, then the acknowledgement of the line.
Outcome readReplyLine(SerialLine& line, uint8_t* area, size_t capacity, bool dropFill, bool storeCr,
                      size_t& length) {
  if (readReplyText(line, area, capacity, dropFill, storeCr, length) != ReplyRead::Complete ||
      !readCheckBytes(line))
    return Outcome::Broken;
  sendAcknowledge(line);
  return length > 0 && area[0] == kErrorReply ? Outcome::ErrorReply : Outcome::Done;
}

}  // namespace

int32_t EcrSync() {
  LinkState& state = linkState();
  if (!state.handle) return -1;
  SerialLine& line = *state.handle;
  for (int attempt = 0; attempt < kSyncTries; ++attempt) {
    sendSelection(line, state.deviceAddress, 10);
    if (readSelectionReply(line, state.replyBuffer, kReplyBufferSize)) {
      sendAcknowledge(line);
      return 0;
    }
  }
  sendRelease(line, kRelease);
  return -1;
}

int32_t EcrReadRecord(int32_t ecr, int32_t table, int32_t record, char* buffer, int32_t mode) {
  if (const int32_t refused = checkArguments(ecr, mode)) return refused;
  char request[kReadRequestMax + 1];
  const size_t requestLength = requestText('R', table, record, nullptr, request, kReadRequestMax);
  if (requestLength == 0 || !buffer) return -2;

  LinkState& state = linkState();
  setDeviceAddress(state, ecr);
  if (!state.handle) return -1;
  SerialLine& line = *state.handle;
  PriorityRaise raise;

  uint8_t reply[kReadReplyArea];
  size_t replyLength = 0;
  state.replySilent = false;
  sendFill(line, 11);
  for (int errorReplies = 0; errorReplies < kAttempts;) {
    if (EcrSync() != 0) return -1;
    uint8_t frame[kFrameMax];
    EcrFrame(request, frame);
    sendFramed(line, 11, frame, requestLength + 4);
    // Anything but a complete acknowledged reply ends a read at once, with
    // nothing more sent.
    if (const Outcome acknowledged = readAcknowledgement(line); acknowledged != Outcome::Done) {
      state.replySilent = acknowledged == Outcome::Silent;
      return -12;
    }
    const Outcome outcome = readReplyLine(line, reply, kReadReplyArea, false, false, replyLength);
    if (outcome == Outcome::Broken) return -12;
    if (outcome == Outcome::Done) {
      // 0xFF is the letter я here, so a read keeps every byte.
      sendRelease(line, kReadRelease);
      std::memcpy(buffer, reply, replyLength);
      buffer[replyLength] = '\0';
      return int32_t(replyLength);
    }
    ++errorReplies;
  }
  sendRelease(line, kReadRelease);
  return -15;
}

int32_t EcrWriteRecord(int32_t ecr, int32_t table, int32_t record, const char* text, int32_t mode) {
  if (const int32_t refused = checkArguments(ecr, mode)) return refused;
  char request[kRequestMax + 1];
  const size_t requestLength = text ? requestText('W', table, record, text, request, kRequestMax) : 0;
  if (requestLength == 0) return -2;

  LinkState& state = linkState();
  setDeviceAddress(state, ecr);
  if (!state.handle) return -1;
  SerialLine& line = *state.handle;
  std::optional<PriorityRaise> raise(std::in_place);

  state.replySilent = false;
  sendFill(line, 11);
  Outcome outcome = Outcome::NotAcknowledged;
  for (int attempt = 0; attempt < kAttempts && outcome != Outcome::Done; ++attempt) {
    uint8_t frame[kFrameMax];
    EcrFrame(request, frame);
    if (EcrSync() != 0) return -1;
    sendFramed(line, 11, frame, requestLength + 4);
    // A write takes a first byte other than ACK as a failed attempt and tries
    // again, handshake included.
    outcome = readAcknowledgement(line);
    if (outcome == Outcome::Silent) {
      state.replySilent = true;
      outcome = Outcome::Broken;
    }
    if (outcome == Outcome::Done) {
      size_t length = 0;
      outcome = readReplyLine(line, state.replyBuffer, kReplyBufferSize, true, true, length);
    }
    if (outcome == Outcome::Broken) {
      sendRelease(line, kRelease);
      return -12;
    }
  }
  raise.reset();
  sendRelease(line, kWriteRelease);
  if (outcome == Outcome::ErrorReply) {
    sendRelease(line, kRelease);
    return -15;
  }
  // Ten attempts without an ACK are a failure: the reply buffer then holds a
  // handshake reply, which says nothing about the record.
  if (outcome == Outcome::NotAcknowledged) return -12;
  return int32_t(requestLength + 4);
}

}  // namespace ks
