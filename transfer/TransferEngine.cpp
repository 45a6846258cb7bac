/*
 * Runs a read or clear of a whole table around the single-record steps. An operation first empties
 * its own lists, checks the connection and whatever could refuse it, and only then locks the
 * controls. runRecords moves state_.deviceRecord forward and calls the step, which works on that
 * record; attempts_ tells afterwards which records were given up and whether the port was lost.
 * Grid runs and clears end in finishTransfer, which shows the message and frees the controls, and
 * the result is built from the same lists.
 */
#include "transfer/TransferEngine.h"

#include <cstdio>
#include <thread>

#include "transfer/OperatorPasswordSettings.h"
#include "transfer/TransferMessages.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

// The grid keeps the row just transferred in view five rows below its top.
constexpr int kFollowOffset = 5;

// Edit1's count: at least five digits with leading zeros (00001; 10000).
std::string counterText(int count) {
  // 42 gives "00042" and 123456 stays whole. The longest int, with sign and end mark, takes 12 of
  // the 16 characters.
  char text[16];
  std::snprintf(text, sizeof text, "%.5i", count);
  return text;
}

// Fills in only the outcome and the records given up; callers add whatever else their ending
// knows.
TransferResult ended(TransferOutcome outcome, std::vector<int> givenUp = {}) {
  TransferResult result;
  result.outcome = outcome;
  result.givenUp = std::move(givenUp);
  return result;
}

void setControls(TransferFrontEnd& frontEnd, std::initializer_list<TransferControl> controls, bool enabled) {
  for (TransferControl control : controls) frontEnd.setControlEnabled(control, enabled);
}

}  // namespace

// The state, front end and workspace are held by reference and must outlive the engine. Empty
// options are replaced here because calling an empty std::function throws, so later code can call
// both without a test.
TransferEngine::TransferEngine(TransferState& state, TransferFrontEnd& frontEnd, TableWorkspace& workspace,
                               TransferEngineOptions options)
    : state_(state), frontEnd_(frontEnd), workspace_(workspace), options_(std::move(options)),
      attempts_(state, frontEnd) {
  if (!options_.pause) options_.pause = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
  if (!options_.passwords) options_.passwords = [] { return OperatorPasswordSettings::load(); };
}

TransferResult TransferEngine::read() {
  beginOperation();
  if (!beginReadOrWrite()) return ended(TransferOutcome::NotConnected);
  // An old stop request would end the run on its first pass. The counters start at 0 because
  // runRecords raises them before each step, which makes the first record 1; gridRange moves them
  // when an interval starts later.
  state_.abortRequested = false;
  state_.progressCount = 0;
  state_.deviceRecord = 0;
  const int page = frontEnd_.activePage();
  return isParameterPage(page) ? readParameters(page) : readGrid(page);
}

// Everything that can refuse the clear comes before clearPage: the connection, the operator's
// answer, then the password setting. A refusal therefore leaves the controls as they were and the
// register untouched.
TransferResult TransferEngine::clear() {
  beginOperation();
  attempts_.clear();
  if (!connected()) return ended(TransferOutcome::NotConnected);
  state_.skipRequested = false;
  // The page is noted once: switching pages during the clear changes nothing.
  const int page = frontEnd_.activePage();
  if (!frontEnd_.confirmWithNoDefault(messages::clearConfirmation(page))) return ended(TransferOutcome::Declined);
  if (page == kOperatorsPage) {
    try {
      // Called for its check alone: a bad setting throws here, before the first record is
      // overwritten, and a good one is kept for the steps that follow.
      operatorPasswords();
    } catch (const InvalidOperatorPassword& error) {
      frontEnd_.showMessage(MessageKind::Plain, messages::invalidOperatorPassword(error));
      return ended(TransferOutcome::BadSetting);
    }
  }
  return clearPage(page);
}

void TransferEngine::beginOperation() {
  transferred_.clear();
  moreFields_.clear();
  // No value means that this is not a write of only the changed records. A value of 0 means that
  // it is one and nothing was left out, and runGridTransfer then still adds its line to the
  // message.
  unchanged_.reset();
  notKnown_ = 0;
}

// Not connected: the operator is told and nothing else happens. (Closing the
// window here would throw away every unsaved edit.)
bool TransferEngine::connected() {
  // A register number is above 0 while connected; endLostConnection sets it to -1, so the next
  // operation stops here.
  if (state_.ecrNumber > 0) return true;
  frontEnd_.showMessage(MessageKind::Plain, messages::kNotConnected);
  return false;
}

bool TransferEngine::beginReadOrWrite() {
  attempts_.clear();
  state_.skipRequested = false;
  // The grids scroll back to their first row even when the connection check below then refuses the
  // operation.
  for (int page = 0; page < kFirstParameterPage; ++page) frontEnd_.setTopRow(page, 1);
  return connected();
}

TransferResult TransferEngine::readParameters(int page) {
  if (!readParameterPage(page)) {
    // A failed step has two causes, told apart here: a lost port ends the connection, while a
    // record given up leaves it open. The lost case passes false for the grid, so only its message
    // is shown and finishTransfer is not run.
    if (attempts_.lost()) return endLostConnection(page, TransferKind::Read, false, false);
    return ended(TransferOutcome::GivenUp, attempts_.givenUp());
  }
  // A parameter page has a single record, number 1, so no loop is needed.
  transferred_.push_back(1);
  frontEnd_.repaint();
  frontEnd_.setControlEnabled(TransferControl::Stop, false);
  setControls(frontEnd_,
              {TransferControl::Write, TransferControl::Clear, TransferControl::Read, TransferControl::Close,
               TransferControl::About},
              true);
  state_.progressCount = 0;
  state_.operationEnd = 0;
  frontEnd_.setProgressPosition(0);
  frontEnd_.setControlEnabled(TransferControl::PageControl, true);
  frontEnd_.showMessage(MessageKind::Plain, messages::withMoreFields(messages::kParameterPageDone, moreFields_));
  return outcome(false, {});
}

TransferResult TransferEngine::readGrid(int page) {
  TransferResult refusal;
  const std::optional<TransferRange> range = gridRange(page, refusal);
  if (!range) return refusal;
  return runGridTransfer(page, *range, TransferKind::Read, [this, page](int row) { return forReadTable(page, row); });
}

// With the interval switched off the whole table is taken. Switched on, it is checked before the
// page is looked at, so bad bounds refuse the operation on any grid page, though a good interval
// narrows only the articles page. On nullopt the caller must return `refusal`, which is set only
// then.
std::optional<TransferRange> TransferEngine::gridRange(int page, TransferResult& refusal) {
  const CodingIntervalInput input = frontEnd_.codingInterval();
  if (!input.use) return wholeTableRange(page);
  auto checked = checkCodingInterval(input);
  if (auto* error = std::get_if<CodingIntervalError>(&checked)) {
    const bool bounds = error->kind == CodingIntervalError::Kind::BadBounds;
    frontEnd_.showMessage(MessageKind::Plain, bounds ? messages::kBadBounds : messages::notWholeNumber(*error));
    refusal = ended(TransferOutcome::BadInterval);
    refusal.interval = *error;
    return std::nullopt;
  }
  if (page != kArticlesPage) return wholeTableRange(page);
  const TransferRange range = std::get<TransferRange>(checked);
  // Row firstRow pairs with device record firstDeviceRecord; Edit1 counts
  // device records.
  state_.progressCount = range.firstDeviceRecord - 1;
  // Both counters start one below the first record, as runRecords adds one before its first step:
  // for an interval from device record 101 they start at 100.
  state_.deviceRecord = range.firstDeviceRecord - 1;
  return range;
}

// Locks the grid and the other controls, leaving Stop on, before the first record. Each way out
// passes through finishTransfer, which undoes this; a new early return after the lock would leave
// the window unusable.
TransferResult TransferEngine::runGridTransfer(int page, const TransferRange& range, TransferKind kind,
                                               const std::function<bool(int row)>& step) {
  frontEnd_.setGridEditable(page, false);
  state_.operationEnd = range.lastRow;
  frontEnd_.setControlEnabled(TransferControl::Stop, true);
  setControls(frontEnd_,
              {TransferControl::Save, TransferControl::Open, TransferControl::Write, TransferControl::Clear,
               TransferControl::Read, TransferControl::PageControl},
              false);
  frontEnd_.setProgressMaximum(range.lastRow - range.firstRow);
  frontEnd_.setProgressPosition(0);
  const int lastDone = runRecords(page, range, true, step);
  // The lost port is looked at before the stop request, as it needs its own message and must end
  // the connection.
  if (attempts_.lost()) {
    TransferResult result = endLostConnection(page, kind, true, true);
    result.lastRecordDone = lastDone;
    return result;
  }
  // Taken before finishTransfer, which lowers the flag; read afterwards, a stopped run would be
  // reported as complete.
  const bool aborted = state_.abortRequested;
  std::string message = messages::withMoreFields(messages::transferEnd(kind, aborted, attempts_.givenUp()), moreFields_);
  if (unchanged_)
    message += "\n" + messages::changedRecordsSent(int(transferred_.size()), *unchanged_, notKnown_);
  finishTransfer(page, message, true);
  TransferResult result = outcome(aborted, attempts_.givenUp());
  result.lastRecordDone = lastDone;
  return result;
}

TransferResult TransferEngine::clearPage(int page) {
  frontEnd_.setControlEnabled(TransferControl::Stop, true);
  setControls(frontEnd_,
              {TransferControl::Clear, TransferControl::Read, TransferControl::Write, TransferControl::Save,
               TransferControl::Open, TransferControl::PageControl},
              false);
  state_.progressCount = 0;
  state_.deviceRecord = 0;
  // A flag left raised by an ended parameter-page transfer must not stop a
  // clear that nobody stopped.
  state_.abortRequested = false;
  const bool grid = isGridPage(page);
  // On a parameter page the last row is 0, so runRecords returns on its first pass and no record
  // is cleared.
  const TransferRange range{1, grid ? tableInfo(page).records : 0, 1};
  if (grid) frontEnd_.setGridEditable(page, false);
  state_.operationEnd = range.lastRow;
  frontEnd_.setProgressMaximum(range.lastRow);
  frontEnd_.setProgressPosition(0);
  std::vector<int> refused;
  const int lastDone = runRecords(page, range, false, [&](int) {
    if (forClear(page)) return true;
    // forClear gives a record up without a dialog, so the refused ones are collected here. The
    // record at which the port was lost is not one of them; it is reported through the result's
    // `lost`.
    if (!attempts_.lost()) refused.push_back(state_.deviceRecord);
    return false;
  });
  TransferResult result;
  if (attempts_.lost()) {
    result = endLostConnection(page, TransferKind::Clear, true, true);
    // Replaces the list endLostConnection took from attempts_ with the records this clear
    // collected.
    result.givenUp = refused;
  } else {
    const bool aborted = state_.abortRequested;
    finishTransfer(page, messages::transferEnd(TransferKind::Clear, aborted, refused), true);
    result = outcome(aborted, refused);
  }
  result.lastRecordDone = lastDone;
  return result;
}

// One pass per record and one more at the end; the pending messages are
// handled at the top of each pass, so Stop takes effect between records.
// A connection that is lost ends the run at once: there is no port left.
int TransferEngine::runRecords(int page, const TransferRange& range, bool followTopRow,
                               const std::function<bool(int row)>& step) {
  int lastDone = 0;
  for (int row = range.firstRow;; ++row) {
    frontEnd_.processPendingMessages();
    // The counters rise before the end test, so a full run leaves them one past the last record:
    // three rows from record 1 end with deviceRecord at 4. The return value is therefore kept
    // apart, and it moves only when a step succeeds.
    ++state_.deviceRecord;
    ++state_.progressCount;
    if (row > range.lastRow || state_.abortRequested) return lastDone;
    if (step(row)) lastDone = state_.deviceRecord;
    // Returns before the counter and progress bar move, so the record that lost the port is not
    // shown as done.
    if (attempts_.lost()) return lastDone;
    frontEnd_.setCounterText(counterText(state_.progressCount));
    frontEnd_.advanceProgress();
    // Scrolling starts at row 6, which puts row 1 on top; row 12 puts row 7 there.
    if (followTopRow && row > kFollowOffset) frontEnd_.setTopRow(page, row - kFollowOffset);
  }
}

// The end of every grid transfer and clear: the message first, then the
// controls back to idle, whatever the connection state is by now.
void TransferEngine::finishTransfer(int page, const std::string& message, bool unlockPageControl) {
  frontEnd_.showMessage(MessageKind::Captioned, message);
  frontEnd_.setCounterText("");
  // Lowered here so that a stop of this run does not carry over to the next.
  state_.abortRequested = false;
  const bool grid = isGridPage(page);
  if (grid) frontEnd_.setGridEditable(page, true);
  if (unlockPageControl) frontEnd_.setControlEnabled(TransferControl::PageControl, true);
  frontEnd_.setControlEnabled(TransferControl::Stop, false);
  setControls(frontEnd_, {TransferControl::Close, TransferControl::Save, TransferControl::Open, TransferControl::About},
              true);
  // Read, write and clear only while a register is connected: not after a
  // disconnection or a lost connection during the run.
  if (state_.ecrNumber > 0)
    setControls(frontEnd_, {TransferControl::Write, TransferControl::Clear, TransferControl::Read}, true);
  state_.progressCount = 0;
  state_.operationEnd = 0;
  frontEnd_.setProgressPosition(0);
  if (grid) frontEnd_.setTopRow(page, 1);
}

TransferResult TransferEngine::endLostConnection(int page, TransferKind kind, bool unlockPageControl, bool grid) {
  // Copied, so the record and reason stay at hand for the message and the result whatever happens
  // to attempts_ meanwhile.
  const LostConnection lost = *attempts_.lost();
  // Must come before finishTransfer, which turns Read, Write and Clear on again only for a number
  // above 0.
  state_.ecrNumber = -1;
  state_.abortRequested = false;
  frontEnd_.connectionLost(lost.reason);
  const std::string message = messages::connectionLost(kind, lost.record, int(transferred_.size()), lost.reason);
  if (grid)
    finishTransfer(page, message, unlockPageControl);
  else
    frontEnd_.showMessage(MessageKind::Plain, message);
  TransferResult result = ended(TransferOutcome::DeviceLost, attempts_.givenUp());
  result.lost = lost;
  result.transferred = transferred_;
  return result;
}

// A stop outranks gaps: a run that was stopped after giving up records is Aborted, with those
// records still listed in givenUp.
TransferResult TransferEngine::outcome(bool aborted, const std::vector<int>& givenUp) const {
  TransferResult result = ended(aborted           ? TransferOutcome::Aborted
                                : givenUp.empty() ? TransferOutcome::Completed
                                                  : TransferOutcome::CompletedWithGaps,
                                givenUp);
  result.transferred = transferred_;
  result.unchanged = unchanged_.value_or(0);
  result.notKnown = notKnown_;
  result.moreFields = moreFields_;
  return result;
}

// Shows the problem and also puts it in the result, for front ends that report more than the
// message.
TransferResult TransferEngine::refuseUnencodable(const RecordEncodingProblem& problem) {
  frontEnd_.showMessage(MessageKind::Plain, messages::unencodableRecord(problem));
  TransferResult result = ended(TransferOutcome::UnencodableRecord);
  result.problem = problem;
  return result;
}

const OperatorPasswords& TransferEngine::operatorPasswords() {
  // Loaded at first use and kept for the life of the engine, so a setting changed after a good
  // load is not seen by it. When the source throws, nothing is kept and the next clear asks again.
  if (!passwords_) passwords_ = options_.passwords();
  return *passwords_;
}

}  // namespace ks
