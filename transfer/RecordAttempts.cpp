#include "transfer/RecordAttempts.h"

#include <cstring>

#include "link/Ecr.h"

namespace ks {

LostConnection lostAt(int record) {
  std::string reason = EcrLastErrorText();
  return {record, reason.empty() ? kDeviceGoneText : std::move(reason)};
}

FailureCause RecordAttempts::causeOf(int32_t result) {
  if (EcrDeviceLost()) return FailureCause::PortGone;
  switch (result) {
    case -15: return FailureCause::ErrorReply;
    case -12: return EcrReplySilent() ? FailureCause::NoAnswer : FailureCause::DamagedReply;
    default: return FailureCause::NoAnswer;
  }
}

template <typename Call>
bool RecordAttempts::series(int record, Call call) {
  bool done = false;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    const int32_t result = call();
    if (result >= 0) {
      done = true;
      break;
    }
    cause_ = causeOf(result);
    // Every further call on a device that is gone fails at once as well;
    // the operator decides now. A Stop that came while this try waited on
    // a silent line is heard now, not nine tries (some 13 s) later.
    if (cause_ == FailureCause::PortGone || state_.abortRequested) break;
    if (attempt == kAttempts) break;
    // The front end may hear a Stop while it shows the retry (a terminal's
    // Ctrl-C is looked at here): no further try then.
    frontEnd_.showRetry({record, cause_}, attempt + 1);
    if (state_.abortRequested) break;
  }
  frontEnd_.clearRetry();
  return done;
}

bool RecordAttempts::read(int table, int record) {
  do {
    const auto readOnce = [&]() -> int32_t {
      const int32_t length = EcrReadRecord(state_.ecrNumber, table, record, state_.recordBuffer, 0);
      // A record text holds no NUL: one in a reply is line noise, and read as
      // the end of the text it would cut the record short without a word.
      if (length >= 0 && std::memchr(state_.recordBuffer, '\0', size_t(length))) return -12;
      return length;
    };
    if (series(record, readOnce)) return true;
  } while (retryAfterDialog(record, false));
  return false;
}

bool RecordAttempts::write(int table, int record, std::string_view text, bool stopAfterSkip) {
  // The record texts are checked against the request limit before a write
  // starts, far below the buffer's size; refuse rather than cut if one is not.
  if (!placeInBuffer(state_, text)) return false;
  do {
    if (series(record, [&] { return EcrWriteRecord(state_.ecrNumber, table, record, state_.recordBuffer, 0); }))
      return true;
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
  // Stopped during the series: the record is left as it is, with nothing
  // to ask; it was not given up to go on without it.
  if (state_.abortRequested) return false;
  frontEnd_.showErrorDialog({record, cause_});
  // Closed on a device that is gone: every record after this one would
  // bring the dialog back at once, so the transfer ends here, as one whose
  // line was lost (not as one the operator stopped).
  if (cause_ == FailureCause::PortGone && !state_.skipRequested && !state_.retryRequested) {
    state_.abortRequested = true;
    lost_ = lostAt(record);
  }
  if (state_.skipRequested) {
    state_.skipRequested = false;
    if (reopenPort(record) && stopAfterSkip) EcrStop();
  } else if (state_.retryRequested) {
    state_.retryRequested = false;
    if (reopenPort(record)) return true;
  }
  // Skipped, ended with "Завершить операцию" (abortRequested stays raised for
  // the loop), closed, or the port is gone: the record is given up.
  givenUp_.push_back(record);
  return false;
}

// Reopening the port puts the line back into a known state after a series of
// failures. It is the device the connection was made on, whatever the port
// list says by now.
bool RecordAttempts::reopenPort(int record) {
  if (EcrReopenPort() >= 0) return true;
  lost_ = lostAt(record);
  return false;
}

}  // namespace ks
