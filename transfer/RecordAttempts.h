#pragma once
// One record's transaction with its attempts: up to 10 calls of the record
// read or write in a row, then the read/write error dialog and what its answer
// does (skip or retry reset the port with the panel's port and speed; retry
// starts a fresh series of 10). The clear does not come here: it never asks.

#include <string_view>
#include <vector>

#include "transfer/TransferFrontEnd.h"
#include "transfer/TransferState.h"

namespace ks {

class RecordAttempts {
 public:
  RecordAttempts(TransferState& state, TransferFrontEnd& frontEnd) : state_(state), frontEnd_(frontEnd) {}

  // Reads the record into state.recordBuffer. True when it holds the record
  // text; false when the record was given up (the operator skipped it, chose
  // "Завершить операцию", or closed the dialog).
  bool read(int table, int record);
  // Places `text` in state.recordBuffer and writes it. True when stored.
  // `stopAfterSkip`: after a skip, also send the release sequence with EcrStop
  // (the service parameters page).
  bool write(int table, int record, std::string_view text, bool stopAfterSkip);

  // Records given up since the last clearGivenUp(), in order.
  const std::vector<int>& givenUp() const { return givenUp_; }
  void clearGivenUp() { givenUp_.clear(); }

  // Places `text`, NUL-terminated, in state.recordBuffer. False, leaving the
  // buffer alone, when it does not fit.
  static bool placeInBuffer(TransferState& state, std::string_view text);

  // Calls of the record transaction in one series before the error dialog.
  static constexpr int kAttempts = 10;

 private:
  // After a failed series: shows the dialog and acts on its answer. True when
  // the operator asked for another series.
  bool retryAfterDialog(int record, bool stopAfterSkip);
  void resetPort();

  TransferState& state_;
  TransferFrontEnd& frontEnd_;
  std::vector<int> givenUp_;
};

}  // namespace ks
