#include "transfer/RecordAttempts.h"

#include <cstring>

#include "link/Ecr.h"

namespace ks {

bool RecordAttempts::read(int table, int record) {
  do {
    for (int call = 0; call < kAttempts; ++call) {
      const int32_t length = EcrReadRecord(state_.ecrNumber, table, record, state_.recordBuffer, 0);
      // A record text holds no NUL: one in a reply is line noise, and read as
      // the end of the text it would cut the record short without a word.
      if (length >= 0 && !std::memchr(state_.recordBuffer, '\0', size_t(length))) return true;
    }
  } while (retryAfterDialog(record, false));
  return false;
}

bool RecordAttempts::write(int table, int record, std::string_view text, bool stopAfterSkip) {
  // The record texts are checked against the request limit before a write
  // starts, far below the buffer's size; refuse rather than cut if one is not.
  if (!placeInBuffer(state_, text)) return false;
  do {
    for (int call = 0; call < kAttempts; ++call)
      if (EcrWriteRecord(state_.ecrNumber, table, record, state_.recordBuffer, 0) >= 0) return true;
  } while (retryAfterDialog(record, stopAfterSkip));
  return false;
}

bool RecordAttempts::placeInBuffer(TransferState& state, std::string_view text) {
  if (text.size() >= sizeof state.recordBuffer) return false;
  std::memcpy(state.recordBuffer, text.data(), text.size());
  state.recordBuffer[text.size()] = '\0';
  return true;
}

bool RecordAttempts::retryAfterDialog(int record, bool stopAfterSkip) {
  frontEnd_.showErrorDialog();
  if (state_.skipRequested) {
    resetPort();
    if (stopAfterSkip) EcrStop();
    state_.skipRequested = false;
  } else if (state_.retryRequested) {
    state_.retryRequested = false;
    resetPort();
    return true;
  }
  // Skipped, ended with "Завершить операцию" (abortRequested stays raised for
  // the loop) or closed: the record is given up.
  givenUp_.push_back(record);
  return false;
}

// Reopening the port puts the line back into a known state after a series of
// failures; the panel's selectors name the port and speed of the connection.
void RecordAttempts::resetPort() {
  const int port = frontEnd_.panelPort();
  EcrClosePort(port);
  EcrOpenPort(port, frontEnd_.panelSpeed());
}

}  // namespace ks
