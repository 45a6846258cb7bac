#pragma once
// One record's transaction with its attempts: up to 10 calls of the record
// read or write in a row, then the read/write error dialog and what its answer
// does (skip or retry reopen the port of the connection; retry starts a fresh
// series of 10). The clear does not come here for its dialog: it never asks.
//
// A device that the system reports gone is not called ten times: the dialog
// comes at once. Unless the operator then skips the record or retries it,
// the transfer ends there, whatever closed the dialog. When the port cannot
// be opened again after the dialog, the connection is lost and the transfer
// ends (lost()).
//
// A Stop (abortRequested) that comes while a try waits on the line ends the
// series after that try: no further tries, no dialog.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/TransferFrontEnd.h"
#include "transfer/TransferState.h"

namespace ks {

// Where and why a transfer lost its connection.
struct LostConnection {
  int record = 0;      // the device record being transferred
  std::string reason;  // the device and the system's text, never empty
};

// The device is gone and the link has no text of its own for it.
inline constexpr const char* kDeviceGoneText = "the system reports the device gone";

// The connection lost at `record`, with the link's text of why.
LostConnection lostAt(int record);

class RecordAttempts {
 public:
  RecordAttempts(TransferState& state, TransferFrontEnd& frontEnd) : state_(state), frontEnd_(frontEnd) {}

  // Reads the record into state.recordBuffer. True when it holds the record
  // text; false when the record was given up (the operator skipped it, chose
  // "Завершить операцию", or closed the dialog) or the connection was lost.
  bool read(int table, int record);
  // Places `text` in state.recordBuffer and writes it. True when stored.
  // `stopAfterSkip`: after a skip, also send the release sequence with EcrStop
  // (the service parameters page).
  bool write(int table, int record, std::string_view text, bool stopAfterSkip);

  // Opens the port of the connection again (after a failed series; after a
  // device was lost, it may be back). False, with lost() set, when it
  // cannot be opened: `record` is where the transfer ends.
  bool reopenPort(int record);

  // Records given up since the last clear(), in order.
  const std::vector<int>& givenUp() const { return givenUp_; }
  // Set once the port could not be opened again; nothing more can be sent.
  const std::optional<LostConnection>& lost() const { return lost_; }
  void clear() {
    givenUp_.clear();
    lost_.reset();
  }

  // Places `text`, NUL-terminated, in state.recordBuffer. False, leaving the
  // buffer alone, when it does not fit.
  static bool placeInBuffer(TransferState& state, std::string_view text);

  // Calls of the record transaction in one series before the error dialog.
  static constexpr int kAttempts = 10;

  // Why a record transaction (or a clear's write) returned `result`.
  static FailureCause causeOf(int32_t result);

 private:
  // One series of calls of `call` for `record`; true at the first that
  // succeeds. Notes the cause of the last failure.
  template <typename Call>
  bool series(int record, Call call);
  // After a failed series: shows the dialog and acts on its answer. True when
  // the operator asked for another series.
  bool retryAfterDialog(int record, bool stopAfterSkip);

  TransferState& state_;
  TransferFrontEnd& frontEnd_;
  std::vector<int> givenUp_;
  std::optional<LostConnection> lost_;
  FailureCause cause_ = FailureCause::NoAnswer;
};

}  // namespace ks
