// The single-record steps of the transfer engine: one record read into a grid
// row or a parameter page, one row or page written, one default record of a
// clear written, each with its attempts.

#include <algorithm>

#include "codec/RecordDecoding.h"
#include "codec/RecordEncoding.h"
#include "link/Ecr.h"
#include "transfer/RecordRead.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferMessages.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

// A refused record of a clear is tried again after a second, ten times.
constexpr int kClearAttempts = 10;
constexpr std::chrono::milliseconds kClearPause{1000};
constexpr std::chrono::milliseconds kRepaintInterval{50};
constexpr int kRepaintShare = 100;

}  // namespace

void TransferEngine::repaintPaced() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  if (start < nextRepaint_) return;
  frontEnd_.repaint();
  // At most about 20 a second, and never more than about 1% of the time: a
  // whole window can take milliseconds to paint, and at the line's own pace
  // 20 such repaints a second would slow the transfer by several percent.
  const Clock::duration took = Clock::now() - start;
  nextRepaint_ = start + std::max<Clock::duration>(kRepaintInterval, took * kRepaintShare);
}

bool TransferEngine::forReadTable(int page, int row) {
  if (!attempts_.read(tableInfo(page).deviceTable, state_.deviceRecord)) {
    noteInCopy(page, false, {});
    return false;
  }
  const GridDecode decoded = decodeGridRecord(page, state_.recordBuffer);
  if (decoded.incorrectData) {
    // The columns before the surplus field keep what was just stored.
    for (size_t k = 0; k < decoded.fields.size(); ++k) workspace_.setText(page, row, int(k) + 1, decoded.fields[k]);
    noteInCopy(page, false, {});
    frontEnd_.showMessage(MessageKind::Plain, messages::kIncorrectData);
    state_.abortRequested = true;
    return false;
  }
  if (decoded.moreFields) moreFields_.push_back(state_.deviceRecord);
  replaceRecordWithRead(workspace_, page, row, decoded.fields);
  workspace_.markRecordUnchanged(page, row);
  // The copy holds the register's own bytes: a short record, or one whose
  // fields are written otherwise than a write would send them, counts as
  // changed.
  noteInCopy(page, true, std::string(replyRecordData(state_.recordBuffer)));
  repaintPaced();
  return true;
}

bool TransferEngine::readParameterPage(int page) {
  if (!attempts_.read(tableInfo(page).deviceTable, 1)) return false;
  const ParameterDecode decoded = decodeParameterRecord(page, state_.recordBuffer);
  if (decoded.moreFields) moreFields_.push_back(1);
  replaceRecordWithRead(workspace_, page, 1, decoded.values);
  workspace_.markRecordUnchanged(page, 1);
  return true;
}

bool TransferEngine::forProgram(int page, int row) {
  auto encoded = encodeGridRow(workspace_, page, row, state_.deviceRecord);
  if (auto* problem = std::get_if<RecordEncodingProblem>(&encoded)) {
    refuseUnencodable(*problem);
    state_.abortRequested = true;
    return false;
  }
  const std::string& text = std::get<std::string>(encoded);
  const bool written = attempts_.write(tableInfo(page).deviceTable, state_.deviceRecord, text, false);
  noteInCopy(page, written, text);
  if (written) workspace_.markRecordUnchanged(page, row);
  return written;
}

// A record that was not transferred may hold anything now: its copy goes.
void TransferEngine::noteInCopy(int page, bool done, const std::string& text) {
  if (done) transferred_.push_back(state_.deviceRecord);
  if (!options_.copy) return;
  if (done)
    options_.copy->set(page, state_.deviceRecord, text);
  else
    options_.copy->forget(page, state_.deviceRecord);
}

bool TransferEngine::writeParameterPage(int page) {
  auto encoded = encodeParameterPage(workspace_, page);
  if (auto* problem = std::get_if<RecordEncodingProblem>(&encoded)) {
    refuseUnencodable(*problem);
    return false;
  }
  // On the service parameters page a skipped record is followed by a release.
  if (!attempts_.write(tableInfo(page).deviceTable, 1, std::get<std::string>(encoded), page == kServicePage))
    return false;
  workspace_.markRecordUnchanged(page, 1);
  return true;
}

bool TransferEngine::forClear(int page) {
  // Only the operators' records take the password setting; the other tables
  // leave it alone.
  static const OperatorPasswords unused{};
  const OperatorPasswords& passwords = page == kOperatorsPage ? operatorPasswords() : unused;
  const std::string text = defaultRecordText(page, state_.deviceRecord, passwords);
  const int table = tableInfo(page).deviceTable;
  bool done = false;
  for (int attempt = 1;; ++attempt) {
    if (!RecordAttempts::placeInBuffer(state_, text)) break;
    const int32_t result = EcrWriteRecord(state_.ecrNumber, table, state_.deviceRecord, state_.recordBuffer, 0);
    if (result >= 0) {
      done = true;
      break;
    }
    // A device that is gone fails every call at once; the clear has no one
    // to ask, so it opens the port again (the adapter may be back) and ends
    // when it cannot.
    if (EcrDeviceLost() && !attempts_.reopenPort(state_.deviceRecord)) break;
    // A Stop that came during the try or the pause ends the tries here.
    if (attempt == kClearAttempts || state_.abortRequested) break;
    frontEnd_.showRetry({state_.deviceRecord, RecordAttempts::causeOf(result)}, attempt + 1);
    options_.pause(kClearPause);
    if (state_.abortRequested) break;
  }
  frontEnd_.clearRetry();
  noteInCopy(page, done, text);
  return done;
}

}  // namespace ks
