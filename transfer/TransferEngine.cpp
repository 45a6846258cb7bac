#include "transfer/TransferEngine.h"

#include <cstdio>
#include <thread>

#include "codec/RecordDecoding.h"
#include "link/Ecr.h"
#include "transfer/OperatorPasswordSettings.h"
#include "transfer/TransferMessages.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

constexpr int kOperatorsPage = 1;
// The grid keeps the row just transferred in view five rows below its top.
constexpr int kFollowOffset = 5;
// A refused record of a clear is tried again after a second, ten times.
constexpr int kClearAttempts = 10;
constexpr std::chrono::milliseconds kClearPause{1000};
constexpr std::chrono::milliseconds kRepaintInterval{50};

// Edit1's count: at least five digits with leading zeros (00001; 10000).
std::string counterText(int count) {
  char text[16];
  std::snprintf(text, sizeof text, "%.5i", count);
  return text;
}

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

TransferEngine::TransferEngine(TransferState& state, TransferFrontEnd& frontEnd, TableWorkspace& workspace,
                               TransferEngineOptions options)
    : state_(state), frontEnd_(frontEnd), workspace_(workspace), options_(std::move(options)),
      attempts_(state, frontEnd) {
  if (!options_.pause) options_.pause = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
  if (!options_.passwords) options_.passwords = [] { return OperatorPasswordSettings::load(); };
}

// ---- Operations -----------------------------------------------------------

TransferResult TransferEngine::read() {
  if (!beginReadOrWrite()) return ended(TransferOutcome::NotConnected);
  state_.abortRequested = false;
  state_.progressCount = 0;
  state_.deviceRecord = 0;
  const int page = frontEnd_.activePage();
  return isParameterPage(page) ? readParameters(page) : readGrid(page);
}

TransferResult TransferEngine::write() {
  if (!beginReadOrWrite()) return ended(TransferOutcome::NotConnected);
  const int page = frontEnd_.activePage();
  return isParameterPage(page) ? writeParameters(page) : writeGrid(page);
}

TransferResult TransferEngine::clear() {
  attempts_.clearGivenUp();
  if (!connected()) return ended(TransferOutcome::NotConnected);
  state_.skipRequested = false;
  // The page is noted once: switching pages during the clear changes nothing.
  const int page = frontEnd_.activePage();
  if (!frontEnd_.confirm(messages::overwriteConfirmation(page))) return ended(TransferOutcome::Declined);
  if (page == kOperatorsPage) {
    try {
      operatorPasswords();
    } catch (const InvalidOperatorPassword& error) {
      frontEnd_.showMessage(MessageKind::Plain, messages::invalidOperatorPassword(error));
      return ended(TransferOutcome::BadSetting);
    }
  }
  return clearPage(page);
}

// Not connected: the operator is told and nothing else happens. (Closing the
// window here would throw away every unsaved edit.)
bool TransferEngine::connected() {
  if (state_.ecrNumber > 0) return true;
  frontEnd_.showMessage(MessageKind::Plain, messages::kNotConnected);
  return false;
}

bool TransferEngine::beginReadOrWrite() {
  attempts_.clearGivenUp();
  state_.skipRequested = false;
  for (int page = 0; page < kFirstParameterPage; ++page) frontEnd_.setTopRow(page, 1);
  return connected();
}

TransferResult TransferEngine::readParameters(int page) {
  if (!readParameterPage(page)) return ended(TransferOutcome::GivenUp, attempts_.givenUp());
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
  frontEnd_.showMessage(MessageKind::Plain, messages::kParameterPageDone);
  return ended(TransferOutcome::Completed);
}

TransferResult TransferEngine::writeParameters(int page) {
  if (auto problem = findUnencodableParameters(workspace_, page)) return refuseUnencodable(*problem);
  if (!writeParameterPage(page)) return ended(TransferOutcome::GivenUp, attempts_.givenUp());
  frontEnd_.showMessage(MessageKind::Plain, messages::kParameterPageDone);
  return ended(TransferOutcome::Completed);
}

TransferResult TransferEngine::readGrid(int page) {
  TransferResult refusal;
  const std::optional<TransferRange> range = gridRange(page, refusal);
  if (!range) return refusal;
  return runGridTransfer(page, *range, [this, page](int row) { forReadTable(page, row); });
}

TransferResult TransferEngine::writeGrid(int page) {
  if (!frontEnd_.confirm(messages::overwriteConfirmation(page))) return ended(TransferOutcome::Declined);
  state_.abortRequested = false;
  state_.progressCount = 0;
  state_.deviceRecord = 0;
  TransferResult refusal;
  const std::optional<TransferRange> range = gridRange(page, refusal);
  if (!range) return refusal;
  // Every row is encoded before the first is sent: a bad price in row 9000
  // must not leave the register with half a table.
  if (auto problem = findUnencodableRecord(workspace_, page, *range)) {
    state_.progressCount = 0;
    state_.deviceRecord = 0;
    return refuseUnencodable(*problem);
  }
  return runGridTransfer(page, *range, [this, page](int row) { forProgram(page, row); });
}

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
  state_.deviceRecord = range.firstDeviceRecord - 1;
  return range;
}

TransferResult TransferEngine::runGridTransfer(int page, const TransferRange& range,
                                               const std::function<void(int row)>& step) {
  frontEnd_.setGridEditable(page, false);
  state_.operationEnd = range.lastRow;
  frontEnd_.setControlEnabled(TransferControl::Stop, true);
  setControls(frontEnd_,
              {TransferControl::Save, TransferControl::Open, TransferControl::Write, TransferControl::Clear,
               TransferControl::Read, TransferControl::PageControl},
              false);
  frontEnd_.setProgressMaximum(range.lastRow - range.firstRow);
  frontEnd_.setProgressPosition(0);
  runRecords(page, range, true, step);
  const bool aborted = state_.abortRequested;
  finishTransfer(page, aborted ? messages::kAborted : messages::kDone, true);
  return outcome(aborted, attempts_.givenUp());
}

TransferResult TransferEngine::clearPage(int page) {
  frontEnd_.setControlEnabled(TransferControl::Stop, true);
  setControls(frontEnd_,
              {TransferControl::Clear, TransferControl::Read, TransferControl::Write, TransferControl::Save,
               TransferControl::Open},
              false);
  state_.progressCount = 0;
  state_.deviceRecord = 0;
  // A flag left raised by an ended parameter-page transfer must not stop a
  // clear that nobody stopped.
  state_.abortRequested = false;
  const bool grid = isGridPage(page);
  const TransferRange range{1, grid ? tableInfo(page).records : 0, 1};
  if (grid) frontEnd_.setGridEditable(page, false);
  state_.operationEnd = range.lastRow;
  frontEnd_.setProgressMaximum(range.lastRow);
  frontEnd_.setProgressPosition(0);
  std::vector<int> refused;
  runRecords(page, range, false, [&](int) {
    if (!forClear(page)) refused.push_back(state_.deviceRecord);
  });
  const bool aborted = state_.abortRequested;
  std::string message = aborted ? messages::kAborted : messages::kDone;
  if (!refused.empty()) message = messages::clearGaps(aborted, refused);
  finishTransfer(page, message, false);
  return outcome(aborted, refused);
}

// One pass per record and one more at the end; the pending messages are
// handled at the top of each pass, so Stop takes effect between records.
void TransferEngine::runRecords(int page, const TransferRange& range, bool followTopRow,
                                const std::function<void(int row)>& step) {
  for (int row = range.firstRow;; ++row) {
    frontEnd_.processPendingMessages();
    ++state_.deviceRecord;
    ++state_.progressCount;
    if (row > range.lastRow || state_.abortRequested) return;
    step(row);
    frontEnd_.setCounterText(counterText(state_.progressCount));
    frontEnd_.advanceProgress();
    if (followTopRow && row > kFollowOffset) frontEnd_.setTopRow(page, row - kFollowOffset);
  }
}

// The end of every grid transfer and clear: the message first, then the
// controls back to idle, whatever the connection state is by now.
void TransferEngine::finishTransfer(int page, const std::string& message, bool unlockPageControl) {
  frontEnd_.showMessage(MessageKind::Captioned, message);
  frontEnd_.setCounterText("");
  state_.abortRequested = false;
  const bool grid = isGridPage(page);
  if (grid) frontEnd_.setGridEditable(page, true);
  if (unlockPageControl) frontEnd_.setControlEnabled(TransferControl::PageControl, true);
  frontEnd_.setControlEnabled(TransferControl::Stop, false);
  setControls(frontEnd_,
              {TransferControl::Write, TransferControl::Clear, TransferControl::Read, TransferControl::Close,
               TransferControl::Save, TransferControl::Open, TransferControl::About},
              true);
  state_.progressCount = 0;
  state_.operationEnd = 0;
  frontEnd_.setProgressPosition(0);
  if (grid) frontEnd_.setTopRow(page, 1);
}

TransferResult TransferEngine::outcome(bool aborted, const std::vector<int>& givenUp) const {
  if (aborted) return ended(TransferOutcome::Aborted, givenUp);
  return ended(givenUp.empty() ? TransferOutcome::Completed : TransferOutcome::CompletedWithGaps, givenUp);
}

TransferResult TransferEngine::refuseUnencodable(const RecordEncodingProblem& problem) {
  frontEnd_.showMessage(MessageKind::Plain, messages::unencodableRecord(problem));
  TransferResult result = ended(TransferOutcome::UnencodableRecord);
  result.problem = problem;
  return result;
}

const OperatorPasswords& TransferEngine::operatorPasswords() {
  if (!passwords_) passwords_ = options_.passwords();
  return *passwords_;
}

void TransferEngine::repaintPaced() {
  const auto now = std::chrono::steady_clock::now();
  if (lastRepaint_ && now - *lastRepaint_ < kRepaintInterval) return;
  lastRepaint_ = now;
  frontEnd_.repaint();
}

// ---- Single-record steps --------------------------------------------------

bool TransferEngine::forReadTable(int page, int row) {
  if (!attempts_.read(tableInfo(page).deviceTable, state_.deviceRecord)) return false;
  const GridDecode decoded = decodeGridRecord(page, state_.recordBuffer);
  for (size_t k = 0; k < decoded.fields.size(); ++k) workspace_.setText(page, row, int(k) + 1, decoded.fields[k]);
  if (decoded.incorrectData) {
    // The columns before the surplus field keep what was just stored.
    frontEnd_.showMessage(MessageKind::Plain, messages::kIncorrectData);
    state_.abortRequested = true;
    return false;
  }
  repaintPaced();
  return true;
}

bool TransferEngine::readParameterPage(int page) {
  if (!attempts_.read(tableInfo(page).deviceTable, 1)) return false;
  const std::vector<std::string> values = decodeParameterRecord(page, state_.recordBuffer);
  for (size_t k = 0; k < values.size(); ++k) workspace_.setText(page, 1, int(k) + 1, values[k]);
  return true;
}

bool TransferEngine::forProgram(int page, int row) {
  auto encoded = encodeGridRow(workspace_, page, row, state_.deviceRecord);
  if (auto* problem = std::get_if<RecordEncodingProblem>(&encoded)) {
    refuseUnencodable(*problem);
    state_.abortRequested = true;
    return false;
  }
  return attempts_.write(tableInfo(page).deviceTable, state_.deviceRecord, std::get<std::string>(encoded), false);
}

bool TransferEngine::writeParameterPage(int page) {
  auto encoded = encodeParameterPage(workspace_, page);
  if (auto* problem = std::get_if<RecordEncodingProblem>(&encoded)) {
    refuseUnencodable(*problem);
    return false;
  }
  // On the service parameters page a skipped record is followed by a release.
  return attempts_.write(tableInfo(page).deviceTable, 1, std::get<std::string>(encoded), page == kServicePage);
}

bool TransferEngine::forClear(int page) {
  // Only the operators' records take the password setting; the other tables
  // leave it alone.
  static const OperatorPasswords unused{};
  const OperatorPasswords& passwords = page == kOperatorsPage ? operatorPasswords() : unused;
  const std::string text = defaultRecordText(page, state_.deviceRecord, passwords);
  const int table = tableInfo(page).deviceTable;
  for (int attempt = 1;; ++attempt) {
    if (!RecordAttempts::placeInBuffer(state_, text)) return false;
    if (EcrWriteRecord(state_.ecrNumber, table, state_.deviceRecord, state_.recordBuffer, 0) >= 0) return true;
    if (attempt == kClearAttempts) return false;
    options_.pause(kClearPause);
  }
}

}  // namespace ks
